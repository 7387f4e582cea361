/*
 * Checks quiz tables in both directions: writeQuizTable turns topics into CSV or TSV, and
 * readTableImport turns table text into topics. The first test joins the two and expects the same
 * quiz back; the others compare fixed text with fixed results. Two helpers convert between nested
 * pairs and the document types, so expected values can be written as literals. Rows and topics
 * that cannot be carried over must show up in leftOut.
 */
#include "exchange/QuizTable.h"
#include "exchange/TableImport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace trainer {
namespace {

using Items = std::vector<std::pair<std::string, std::string>>;
using Topics = std::vector<std::pair<std::string, Items>>;

// Builds the writer's input, and topicsOf below turns the reader's result back into the same
// shape, so the two sides can be compared directly.
std::vector<DocumentTopic> documentOf(const Topics& topics)
{
    std::vector<DocumentTopic> document;
    for (const auto& [name, items] : topics) {
        // The reference is used only until the next topic is added, which could move the elements.
        DocumentTopic& topic = document.emplace_back();
        topic.name = name;
        for (const auto& [question, answer] : items)
            topic.items.emplace_back(question, answer);
    }
    return document;
}

Topics topicsOf(const ImportedTopics& imported)
{
    Topics topics;
    for (const DocumentTopic& topic : imported.topics) {
        Items items;
        for (const DocumentItem& item : topic.items)
            items.emplace_back(item.question(), item.answer());
        topics.emplace_back(topic.name, items);
    }
    return topics;
}

TEST(QuizTableTest, AQuizWrittenAsCsvOrTsvReadsBackToTheSameQuiz)
{
    // Separators of every kind, quotes, a tab, Cyrillic and spaces at the ends.
    const Topics quiz{
        {"Столицы; Европа", {{"Франция", "Париж"}, {"Италия, юг", "Рим; Ватикан"}, {" пробел ", "\"кавычки\""}}},
        {"Знаки\tтаб", {{"a\tb", "c,d;e"}, {"", ""}, {"ё", "\"начало"}}},
        {"Тема", {{"Тема", "Вопрос"}}},
    };
    for (const TableKind kind : {TableKind::Csv, TableKind::Tsv}) {
        std::vector<std::string> leftOut;
        const std::string table = writeQuizTable(documentOf(quiz), kind, leftOut);
        EXPECT_TRUE(leftOut.empty());
        const ImportedTopics read = readTableImport(table, "файл");
        // Spaces at the ends and the item with two empty texts must survive. The row "Тема",
        // "Тема", "Вопрос" resembles a header but has to come back as data.
        EXPECT_EQ(topicsOf(read), quiz) << table;
        EXPECT_TRUE(read.leftOut.empty());
    }
    std::vector<std::string> leftOut;
    // The CSV opens with the UTF-8 byte order mark, and even its plain header cells are quoted.
    EXPECT_TRUE(writeQuizTable(documentOf(quiz), TableKind::Csv, leftOut).starts_with("\xEF\xBB\xBF\"Тема\",\"Вопрос\",\"Ответ\"\r\n"));
}

TEST(QuizTableTest, ATopicWithoutItemsIsReportedNotWritten)
{
    std::vector<std::string> leftOut;
    const std::string table = writeQuizTable(documentOf({{"Пустая", {}}, {"Т", {{"в", "о"}}}}), TableKind::Tsv, leftOut);
    // An exact comparison: the TSV has no byte order mark, leaves plain cells unquoted and ends
    // its lines with CR LF.
    EXPECT_EQ(table, "Тема\tВопрос\tОтвет\r\nТ\tв\tо\r\n");
    ASSERT_EQ(leftOut.size(), 1u);
    EXPECT_NE(leftOut[0].find("«Пустая»"), std::string::npos);
}

TEST(QuizTableTest, TablesOfTwoOrThreeColumnsMakeTheirTopics)
{
    struct Case {
        const char* what;
        std::string bytes;
        Topics topics;
    };
    // Topics appear in the order of their first row, and later rows join them: A gets q1 and q3
    // though B stands between. A header is recognised by its words and dropped, also in a table of
    // two columns. The last case is not valid UTF-8, so the encoding has to be worked out from the
    // bytes.
    const std::vector<Case> cases{
        {"three columns, no header, topics in any order", "A;q1;a1\nB;q2;a2\nA;q3;a3\n",
         {{"A", {{"q1", "a1"}, {"q3", "a3"}}}, {"B", {{"q2", "a2"}}}}},
        {"an English header", "topic,question,answer\nA,q,a\n", {{"A", {{"q", "a"}}}}},
        {"an empty topic cell is the topic above", "Тема\tВопрос\tОтвет\nA\tq1\ta1\n\tq2\ta2\nB\tq3\ta3\n",
         {{"A", {{"q1", "a1"}, {"q2", "a2"}}}, {"B", {{"q3", "a3"}}}}},
        {"two columns go into the file's topic", "word\ttranslation\ncat\tкошка\ndog\tсобака\n",
         {{"файл", {{"cat", "кошка"}, {"dog", "собака"}}}}},
        {"Windows-1251", "\xD2\xE5\xEC\xE0;\xE2;\xEE\n", {{"Тема", {{"в", "о"}}}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(topicsOf(readTableImport(c.bytes, "файл")), c.topics) << c.what;
}

TEST(QuizTableTest, TextsATaskFileCannotHoldAreLeftOutAndReported)
{
    // A hyphen in a question, a line break in a question and one in an answer each cost their row;
    // the fourth row is kept.
    const ImportedTopics read = readTableImport("T;q-1;a\nT;\"q\n2\";a\nT;q3;\"a\nb\"\nT;ok;fine\n", "файл");
    EXPECT_EQ(topicsOf(read), (Topics{{"T", {{"ok", "fine"}}}}));
    ASSERT_EQ(read.leftOut.size(), 3u);
    EXPECT_NE(read.leftOut[0].find("строка 1 (в вопросе)"), std::string::npos) << read.leftOut[0];
    EXPECT_NE(read.leftOut[1].find("строка 2 (в вопросе)"), std::string::npos) << read.leftOut[1];
    // Rows are counted, not lines of text. The quoted break in row 2 makes row 3 begin on the
    // fourth line, yet it is reported as 3.
    EXPECT_NE(read.leftOut[2].find("строка 3 (в ответе)"), std::string::npos) << read.leftOut[2];
    // One column gives no answers, so it is an error and not an empty result.
    EXPECT_THROW(readTableImport("one\ntwo\n", "файл"), ImportError);
    EXPECT_THROW(readTableImport("", "файл"), ImportError);
}

TEST(QuizTableTest, AnkiTextExportIsReadWithItsHeaders)
{
    // The headers claim columns 1, 2, 3 and 6, which leaves 4 and 5 for the question and the
    // answer.
    const std::string anki =
        "#separator:tab\n"
        "#html:true\n"
        "#guid column:1\n"
        "#notetype column:2\n"
        "#deck column:3\n"
        "#tags column:6\n"
        "abc\tBasic\tЯзыки::Английский\t<b>cat</b>&nbsp;&amp; dog\tкошка <img src=\"c.jpg\"> и собака\tanimals\n"
        "abd\tBasic\tЯзыки::Английский\t\"a;\"\"b\"\"\"\t&#1103;&#x44F;[sound:ya.mp3]\t\n"
        "abe\tBasic\tДругое\tline<br>break\tx\t\n";
    const ImportedTopics read = readTableImport(anki, "файл");
    // "::" in a deck name becomes " / ". Tags are removed, and the gap left by the picture closes
    // to one space. Decimal 1103 and hexadecimal 44F are the same letter, hence "яя".
    EXPECT_EQ(topicsOf(read), (Topics{{"Языки / Английский", {{"cat & dog", "кошка и собака"}, {"a;\"b\"", "яя"}}}}));
    ASSERT_EQ(read.leftOut.size(), 1u);
    // The <br> turns into a line break, which a task file cannot hold. That was the only note of
    // its deck, so the deck makes no topic.
    EXPECT_NE(read.leftOut[0].find("запись 3"), std::string::npos);
    ASSERT_EQ(read.notes.size(), 1u);
    // The 2 is one <img> and one [sound:] mark.
    EXPECT_EQ(read.notes[0], "картинок и звуков не перенесено: 2");

    // Without a deck column or a separator named: the file's topic, the
    // separator guessed, HTML kept as text.
    EXPECT_EQ(topicsOf(readTableImport("#html:false\nq,<i>a</i>\n", "файл")), (Topics{{"файл", {{"q", "<i>a</i>"}}}}));
}

}  // namespace
}  // namespace trainer
