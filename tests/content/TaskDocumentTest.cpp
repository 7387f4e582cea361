#include "content/TaskDocument.h"
#include "content/TaskFileReader.h"
#include "content/TextCodec.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace trainer {
namespace {

using namespace std::string_literals;

const std::string k40(40, 'a');
const std::string k31 = std::string(30, 'b') + "c";

// "Тема" in Windows-1251.
const std::string kTopic1251 = "\xD2\xE5\xEC\xE0";

DocumentTopic topicOf(std::string name, std::string picture, std::vector<DocumentItem> items)
{
    DocumentTopic topic;
    topic.name = std::move(name);
    topic.picture = std::move(picture);
    topic.items = std::move(items);
    return topic;
}

TaskDocument newQuiz(std::vector<DocumentItem> items, std::string name = "T")
{
    TaskDocument document;
    document.topics.push_back(topicOf(std::move(name), "t.bmp", std::move(items)));
    return document;
}

// The lines of `bytes`, each without its LF.
std::vector<std::string> linesOf(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(bytes.substr(start, end - start));
    if (start < bytes.size())
        lines.push_back(bytes.substr(start));
    return lines;
}

// An item as typed in the editor: the line the writer gives it, the texts
// the program reads from that line, and the whole texts read for editing.
struct ItemCase {
    const char* name;
    std::string question;
    std::string answer;
    std::string line;
    std::string readQuestion;
    std::string readAnswer;
};

void PrintTo(const ItemCase& c, std::ostream* out)
{
    *out << c.name;
}

class WrittenItemTest : public ::testing::TestWithParam<ItemCase> {};

TEST_P(WrittenItemTest, isWrittenInTheFormTheGrammarNeedsAndReadsBack)
{
    const ItemCase& c = GetParam();
    const TaskDocument document = newQuiz({{c.question, c.answer}});
    const WrittenTaskFile written = writeTaskDocument(document);
    EXPECT_EQ(written.bytes, "T\r\nt.bmp\r\n" + c.line + "\r\n#\r\n");

    const TaskFile file = parseTaskFile(written.bytes, ReadDetail::ForAuthors);
    ASSERT_EQ(file.topics.size(), 1u);
    ASSERT_EQ(file.topics[0].items().size(), 1u);
    EXPECT_EQ(file.topics[0].items()[0].question, c.readQuestion);
    EXPECT_EQ(file.topics[0].items()[0].answer, c.readAnswer);

    const TaskDocument again = readTaskDocument(written.bytes);
    ASSERT_EQ(again.topics.size(), 1u);
    ASSERT_EQ(again.topics[0].items.size(), 1u);
    EXPECT_EQ(again.topics[0].items[0].question(), c.question);
    EXPECT_EQ(again.topics[0].items[0].answer(), c.answer);
    EXPECT_TRUE(again.notesOnSave.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Writer, WrittenItemTest,
    ::testing::Values(ItemCase{"dashesInTheAnswer", "a", "b-c", "a-b-c", "a", "b-c"},
                      ItemCase{"emptyQuestion", "", "x", "-x", "", "x"},
                      ItemCase{"emptyAnswer", "x", "", "x-", "x", ""},
                      ItemCase{"hashAnswerOfAnEmptyQuestion", "", "#", "-#", "", "#"},
                      ItemCase{"emptyItem", "", "", "-", "", ""},
                      ItemCase{"longTextsStayWhole", k31, k40, k31 + "-" + k40, k31.substr(0, 30), k40.substr(0, 30)},
                      ItemCase{"spacesKept", " q ", " # ", " q - # ", " q ", " # "}),
    [](const auto& info) { return std::string(info.param.name); });

// Files that a save writes back byte for byte, odd shapes among them, also
// after one item is changed, when only that item's line changes.
struct FileCase {
    const char* name;
    std::string bytes;
    TaskFileFormat format;
    std::size_t changedLine;  // 1-based, the line of the first topic's first item
};

void PrintTo(const FileCase& c, std::ostream* out)
{
    *out << c.name;
}

class UnchangedFileTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(UnchangedFileTest, isWrittenBackByteForByte)
{
    const TaskDocument document = readTaskDocument(GetParam().bytes);
    EXPECT_TRUE(document.notesOnSave.empty());
    EXPECT_TRUE(uneditedChanges(document).none());
    EXPECT_EQ(document.format, GetParam().format);
    const WrittenTaskFile written = writeTaskDocument(document);
    EXPECT_EQ(written.bytes, GetParam().bytes);
    EXPECT_EQ(written.format, GetParam().format);
    EXPECT_TRUE(written.formatNotes.empty());
}

TEST_P(UnchangedFileTest, changesOnlyTheLineOfTheItemEdited)
{
    TaskDocument document = readTaskDocument(GetParam().bytes);
    ASSERT_FALSE(document.topics.empty());
    ASSERT_FALSE(document.topics[0].items.empty());
    document.topics[0].items[0].setAnswer("new");
    const WrittenTaskFile written = writeTaskDocument(document);

    const std::vector<std::string> before = linesOf(GetParam().bytes);
    const std::vector<std::string> after = linesOf(written.bytes);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (i + 1 != GetParam().changedLine) {
            EXPECT_EQ(after[i], before[i]) << "line " << i + 1;
        }
    }
    const std::string& line = after[GetParam().changedLine - 1];
    EXPECT_TRUE(line.ends_with("-new") || line.ends_with("-new\r")) << line;
    EXPECT_EQ(written.bytes.ends_with('\n'), GetParam().bytes.ends_with('\n'));
    EXPECT_EQ(readTaskDocument(written.bytes).topics[0].items[0].answer(), "new");
}

TEST(TaskDocumentTest, anItemKeepsTheBytesOfItsLineWhileItsTextsReadAsThem)
{
    const std::string bytes = "T\nt.bmp\nno dash\nx\x98y-z\n#\n";
    std::optional<DocumentItem> copied;
    {
        TaskDocument document = readTaskDocument(bytes);
        ASSERT_EQ(document.topics.at(0).items.size(), 2u);
        DocumentItem& item = document.topics[0].items[0];
        item.setAnswer("other");
        EXPECT_EQ(writeTaskDocument(document).bytes, "T\nt.bmp\n-other\nx\x98y-z\n#\n");
        item.setAnswer("no dash");
        EXPECT_EQ(writeTaskDocument(document).bytes, bytes);
        copied = document.topics[0].items[1];
    }
    // The copy outlives the document it was read into, as an item taken
    // into the history of edits does.
    EXPECT_EQ(copied->question(), "x\xEF\xBF\xBDy");
    EXPECT_EQ(writeTaskDocument(newQuiz({*copied})).bytes, "T\r\nt.bmp\r\nx\x98y-z\r\n#\r\n");
}

TEST(TaskDocumentTest, anItemGivesTheStartOfItsTextsHoweverItHoldsThem)
{
    TaskDocument utf8 = readTaskDocument("T\nt.bmp\nёжик-ёлка\n#\n");
    TaskDocument windows1251 = readTaskDocument("T\nt.bmp\n\xB8\xE6\xE8\xEA-\xB8\xEB\xEA\xE0\n#\n");
    DocumentItem set = utf8.topics.at(0).items.at(0);
    set.setAnswer("ёлка");
    for (const DocumentItem& item : {utf8.topics[0].items.at(0), windows1251.topics.at(0).items.at(0), set}) {
        EXPECT_EQ(item.question(), "ёжик");
        EXPECT_EQ(item.questionStart(2), "ёж");
        EXPECT_EQ(item.answerStart(3), "ёлк");
        EXPECT_EQ(item.answerStart(10), "ёлка");
        EXPECT_EQ(item.answerStart(0), "");
    }
}

// Each text set goes where it belongs, in an item read or made anew.
TEST(TaskDocumentTest, settingAQuestionOrAnAnswerChangesThatTextAlone)
{
    struct Edit {
        bool setQuestion;
        const char* question;
        const char* answer;
        const char* line;
    };
    for (const bool read : {true, false}) {
        for (const Edit& edit : {Edit{true, "new", "1", "new-1"}, Edit{false, "a", "new", "a-new"}}) {
            TaskDocument document = read ? readTaskDocument("T\nt.bmp\na-1\nb-2\n#\n") : newQuiz({{"a", "1"}, {"b", "2"}});
            DocumentItem& item = document.topics[0].items[0];
            if (edit.setQuestion)
                item.setQuestion("new");
            else
                item.setAnswer("new");
            SCOPED_TRACE(std::string(read ? "read, " : "new, ") + (edit.setQuestion ? "question set" : "answer set"));
            EXPECT_EQ(item.question(), edit.question);
            EXPECT_EQ(item.answer(), edit.answer);
            EXPECT_EQ(linesOf(writeTaskDocument(document).bytes).at(2), std::string(edit.line) + (read ? "" : "\r"));
        }
    }
}

TEST(TaskDocumentTest, aNewEmptyItemIsWrittenAsADash)
{
    EXPECT_EQ(writeTaskDocument(newQuiz({DocumentItem{}})).bytes, "T\r\nt.bmp\r\n-\r\n#\r\n");
}

const std::string kFive = "a-1\nb-2\nc-3\nd-4\ne-5\n";

INSTANTIATE_TEST_SUITE_P(
    Writer, UnchangedFileTest,
    ::testing::Values(
        FileCase{"lf", "T\nt.bmp\n" + kFive + "#\n", {TaskFileEncoding::Windows1251, false, LineEnd::Lf, true}, 3},
        FileCase{"crlf", "T\r\nt.bmp\r\nq-a\r\n#\r\n", {TaskFileEncoding::Windows1251, false, LineEnd::CrLf, true}, 3},
        FileCase{"noFinalLineEnd", "T\nt.bmp\nq-a\n#", {TaskFileEncoding::Windows1251, false, LineEnd::Lf, false}, 3},
        FileCase{"noFinalLineEndCrlf", "T\r\nt.bmp\r\nq-a\r\nr-b\r\n#",
                 {TaskFileEncoding::Windows1251, false, LineEnd::CrLf, false}, 3},
        FileCase{"windows1251", kTopic1251 + "\n\xF2.bmp\n\xE2\xEE\xEF\xF0\xEE\xF1-\xEE\xF2\xE2\xE5\xF2\n#\n",
                 {TaskFileEncoding::Windows1251, false, LineEnd::Lf, true}, 3},
        FileCase{"utf8", "Тема\nт.bmp\nвопрос-ответ\n#\n", {TaskFileEncoding::Utf8, false, LineEnd::Lf, true}, 3},
        FileCase{"utf8WithByteOrderMark", "\xEF\xBB\xBFТема\r\nт.bmp\r\nвопрос-ответ\r\n#\r\n",
                 {TaskFileEncoding::Utf8, true, LineEnd::CrLf, true}, 3},
        FileCase{"byteOrderMarkThenWindows1251", "\xEF\xBB\xBF" + kTopic1251 + "\nt.bmp\nq-a\n#\n",
                 {TaskFileEncoding::Windows1251, true, LineEnd::Lf, true}, 3},
        // A CR that ends a line's text is kept by a CR LF line end in a
        // file of LF line ends.
        FileCase{"crEndsATextAmongLfLines", "T\nt.bmp\nq-a\r\r\nr-b\n#\n",
                 {TaskFileEncoding::Windows1251, false, LineEnd::Lf, true}, 3},
        // Lines in forms the writer would not choose keep them: no dash, an
        // empty line, long texts, a byte Windows-1251 leaves undefined, a
        // block with no items, and empty name and picture lines.
        FileCase{"oddLines",
                 "T\nt.bmp\nno dash\n\n" + k40 + "-" + k31 + "\nx\x98y-z\n# \n#\nE\ne.bmp\n#\n\n\nq-a\n#\n",
                 {TaskFileEncoding::Windows1251, false, LineEnd::Lf, true}, 3},
        // Every line keeps its own line end; the most common one is the
        // format's, for lines written anew.
        FileCase{"mixedLineEnds", "T\r\nt.bmp\nq-a\r\nr-b\n#\r\nU\nu.bmp\r\n#\n",
                 {TaskFileEncoding::Windows1251, false, LineEnd::CrLf, true}, 3},
        // What the program never reads stays: a Ctrl-Z ends the text, and
        // the lines after it, blocks or not, are kept as bytes.
        FileCase{"ctrlZInside", "T\nt.bmp\nq-a\n#\n\x1AU\r\nu.bmp\nr-b\n#\n\xFF\x00"s,
                 {TaskFileEncoding::Windows1251, false, LineEnd::Lf, true}, 3},
        FileCase{"ctrlZRightAfterTheLastHash", "T\r\nt.bmp\r\nq-a\r\n#\x1A\x1A",
                 {TaskFileEncoding::Windows1251, false, LineEnd::CrLf, false}, 3},
        FileCase{"emptyLinesAfterTheLastHash", "T\nt.bmp\nq-a\n#\n\r\n\n\n",
                 {TaskFileEncoding::Windows1251, false, LineEnd::Lf, true}, 3},
        FileCase{"emptyLinesThenCtrlZAfterUtf8", "\xEF\xBB\xBFТ\nт.bmp\nв-о\n#\n\n\x1Aхвост\xE0",
                 {TaskFileEncoding::Utf8, true, LineEnd::Lf, true}, 3},
        FileCase{"nulBytes", "T\0\nt.bmp\nq\0-\0a\n#\n"s,
                 {TaskFileEncoding::Windows1251, false, LineEnd::Lf, true}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TaskDocumentTest, readsTheProgramsTopicsWithTextsWhole)
{
    const TaskDocument document = readTaskDocument("Name\npic.bmp\nno dash\n" + k40 + "-a-b\n\n#\n\n\n#\n");
    ASSERT_EQ(document.topics.size(), 2u);
    const DocumentTopic& topic = document.topics[0];
    EXPECT_EQ(topic.name, "Name");
    EXPECT_EQ(topic.picture, "pic.bmp");
    ASSERT_EQ(topic.items.size(), 3u);
    EXPECT_EQ(topic.items[0].question(), "");
    EXPECT_EQ(topic.items[0].answer(), "no dash");
    EXPECT_EQ(topic.items[1].question(), k40);
    EXPECT_EQ(topic.items[1].answer(), "a-b");
    EXPECT_EQ(topic.items[2].answer(), "");
    // Empty lines before a "#" are the next block's name and picture.
    EXPECT_EQ(document.topics[1].name, "");
    EXPECT_EQ(document.topics[1].picture, "");
    EXPECT_TRUE(document.topics[1].items.empty());
}

TEST(TaskDocumentTest, writesANewQuizInWindows1251WithCrLfWhenEveryTextFits)
{
    const WrittenTaskFile written = writeTaskDocument(newQuiz({{"Ёж", "ёжик №1 — «да»"}}, "Тема"));
    EXPECT_EQ(written.format, (TaskFileFormat{TaskFileEncoding::Windows1251, false, LineEnd::CrLf, true}));
    EXPECT_EQ(written.bytes, kTopic1251 + "\r\nt.bmp\r\n\xA8\xE6-\xB8\xE6\xE8\xEA \xB9" "1 \x97 \xAB\xE4\xE0\xBB\r\n#\r\n");
    EXPECT_EQ(parseTaskFile(written.bytes).topics[0].items()[0].answer, "ёжик №1 — «да»");
}

TEST(TaskDocumentTest, writesUtf8WhenATextLacksFromWindows1251)
{
    for (const bool opened : {false, true}) {
        TaskDocument document = opened ? readTaskDocument(kTopic1251 + "\r\nt.bmp\r\nno dash\r\n#\r\n")
                                       : newQuiz({{"q", "a"}}, "Тема");
        document.topics[0].items.push_back({"π", "3,14"});
        const WrittenTaskFile written = writeTaskDocument(document);
        EXPECT_EQ(written.format, (TaskFileFormat{TaskFileEncoding::Utf8, false, LineEnd::CrLf, true}));
        const std::string first = opened ? "no dash" : "q-a";
        EXPECT_EQ(written.bytes, "Тема\r\nt.bmp\r\n" + first + "\r\nπ-3,14\r\n#\r\n");
        // Only a quiz that had a format of its own is told of the move.
        ASSERT_EQ(written.formatNotes.size(), opened ? 1u : 0u);
        if (opened) {
            EXPECT_NE(written.formatNotes[0].find("UTF-8"), std::string::npos);
        }
    }
}

TEST(TaskDocumentTest, keepsTheFormatAskedForAndConvertsUnchangedLines)
{
    TaskDocument document = readTaskDocument("Тема\nт.bmp\nбез тире\r\nв-о\n#\n\n\x1A\n");
    chooseFormat(document, {TaskFileEncoding::Windows1251, false, LineEnd::CrLf, false});
    const WrittenTaskFile written = writeTaskDocument(document);
    EXPECT_EQ(written.format, document.format);
    // Every line takes the line end chosen; the unread bytes stay as they
    // were, and the empty line among them ends the last "#" line.
    EXPECT_EQ(written.bytes,
              kTopic1251 + "\r\n\xF2.bmp\r\n\xE1\xE5\xE7 \xF2\xE8\xF0\xE5\r\n\xE2-\xEE\r\n#\r\n\n\x1A\n");
}

// Windows-1251 bytes that happen to be valid UTF-8 would read as UTF-8:
// "Р°" is the UTF-8 of "а". Here only the undefined byte 0x98 kept the
// file from reading so; once its line is edited the file moves to UTF-8.
TEST(TaskDocumentTest, movesToUtf8WhenItsWindows1251BytesWouldReadAsUtf8)
{
    TaskDocument document = readTaskDocument("T\nt.bmp\n\xD0\xB0-x\ny-\x98\n#\n");
    ASSERT_EQ(document.format.encoding, TaskFileEncoding::Windows1251);
    ASSERT_EQ(document.topics[0].items[0].question(), "Р°");
    document.topics[0].items[1].setAnswer("z");
    // Told before the save, with no character to replace.
    const UneditedChanges changes = uneditedChanges(document);
    ASSERT_TRUE(changes.format);
    EXPECT_EQ(changes.format->encoding, TaskFileEncoding::Utf8);
    EXPECT_TRUE(changes.lackingCharacters.empty());
    const WrittenTaskFile written = writeTaskDocument(document);
    EXPECT_EQ(written.format.encoding, TaskFileEncoding::Utf8);
    EXPECT_EQ(written.formatNotes.size(), 1u);
    const TaskFile file = parseTaskFile(written.bytes);
    EXPECT_EQ(file.topics[0].items()[0].question, "Р°");
    EXPECT_EQ(file.topics[0].items()[1].answer, "z");
}

TEST(TaskDocumentTest, keepsAByteOrderMarkThatBeginsTheFirstName)
{
    const std::string name = "\xEF\xBB\xBFName";
    TaskDocument document = readTaskDocument("Тема\nt.bmp\nq-a\n#\n");
    ASSERT_FALSE(document.format.byteOrderMark);
    document.topics[0].name = name;
    const UneditedChanges changes = uneditedChanges(document);
    ASSERT_TRUE(changes.format);
    EXPECT_TRUE(changes.format->byteOrderMark);
    const WrittenTaskFile written = writeTaskDocument(document);
    EXPECT_EQ(written.bytes, "\xEF\xBB\xBF" + name + "\nt.bmp\nq-a\n#\n");
    EXPECT_EQ(parseTaskFile(written.bytes).topics[0].name, name);
    EXPECT_TRUE(written.format.byteOrderMark);
    EXPECT_EQ(written.formatNotes.size(), 1u);
}

TEST(TaskDocumentTest, writesTheTextOfAnUndefinedByteAsThatByte)
{
    TaskDocument document = readTaskDocument("T\nt.bmp\nx\x98y-z\n#\n");
    ASSERT_EQ(document.topics[0].items[0].question(), "x\xEF\xBF\xBDy");
    document.topics[0].items[0].setAnswer("w");
    EXPECT_EQ(writeTaskDocument(document).bytes, "T\nt.bmp\nx\x98y-w\n#\n");
}

// Lines read keep their line ends; an edited line, a new one, and a line
// read last without one that is no longer last take the most common.
TEST(TaskDocumentTest, linesNotEditedKeepTheirLineEndsAndOthersTakeTheMostCommon)
{
    TaskDocument document = readTaskDocument("T\r\nt.bmp\nq-a\r\nr-b\n#\r\nU\nu.bmp\r\n#");
    EXPECT_TRUE(document.mixedLineEnds);
    EXPECT_EQ(document.format.lineEnd, LineEnd::CrLf);
    EXPECT_TRUE(document.notesOnSave.empty());
    document.topics[0].items[1].setAnswer("c");
    document.topics[0].items.push_back({"s", "d"});
    document.topics.push_back(topicOf("V", "v.bmp", {}));
    EXPECT_EQ(writeTaskDocument(document).bytes,
              "T\r\nt.bmp\nq-a\r\nr-c\r\ns-d\r\n#\r\nU\nu.bmp\r\n#\r\nV\r\nv.bmp\r\n#");
    // A topic moved keeps its lines' ends.
    std::swap(document.topics[0], document.topics[1]);
    EXPECT_EQ(writeTaskDocument(document).bytes,
              "U\nu.bmp\r\n#\r\nT\r\nt.bmp\nq-a\r\nr-c\r\ns-d\r\n#\r\nV\r\nv.bmp\r\n#");
}

// An edit with a letter Windows-1251 lacks moves the file to UTF-8: told
// before the save, with the letter; every line keeps its text and line
// end, and the unread bytes stay.
TEST(TaskDocumentTest, aLetterWindows1251LacksIsToldBeforeTheMoveToUtf8)
{
    const std::string read = kTopic1251 + "\r\nt.bmp\nq-\xE0\r\nr-b\r\n#\r\n\x1A\xE0\xFF";
    TaskDocument document = readTaskDocument(read);
    ASSERT_EQ(document.format.encoding, TaskFileEncoding::Windows1251);
    EXPECT_TRUE(uneditedChanges(document).none());
    document.topics[0].items[1].setAnswer("π≈3,14");
    document.topics[0].picture = "π.bmp";

    const UneditedChanges changes = uneditedChanges(document);
    ASSERT_TRUE(changes.format);
    EXPECT_EQ(changes.format->encoding, TaskFileEncoding::Utf8);
    EXPECT_EQ(changes.lackingCharacters, (std::vector<std::string>{"π", "≈"}));
    EXPECT_TRUE(changes.lackingInPictureName);
    EXPECT_TRUE(changes.closedTopics.empty());

    const WrittenTaskFile written = writeTaskDocument(document);
    EXPECT_EQ(written.format, *changes.format);
    EXPECT_EQ(written.bytes, "Тема\r\nπ.bmp\r\nq-а\r\nr-π≈3,14\r\n#\r\n\x1A\xE0\xFF");
}

TEST(TaskDocumentTest, listsTheCharactersWindows1251LacksEachOnce)
{
    EXPECT_EQ(lackingFromWindows1251("Tête-à-tête, ёж № «π»"), (std::vector<std::string>{"ê", "à", "π"}));
    EXPECT_EQ(lackingFromWindows1251("Tête-à-tête, ёж № «π»", 2), (std::vector<std::string>{"ê", "à"}));
    EXPECT_TRUE(lackingFromWindows1251("ёжик — «да» №1 \xEF\xBF\xBD").empty());

    // Told before a save: the first few, and that there are more.
    TaskDocument document = readTaskDocument("T\nt.bmp\nq-a\n#\n");
    document.topics[0].items[0].setAnswer("αβγδεζηθικλμ");
    document.topics[0].items.push_back({"ν", "α"});
    const UneditedChanges changes = uneditedChanges(document);
    EXPECT_EQ(changes.lackingCharacters,
              (std::vector<std::string>{"α", "β", "γ", "δ", "ε", "ζ", "η", "θ", "ι", "κ"}));
    EXPECT_TRUE(changes.moreLacking);
    EXPECT_FALSE(changes.lackingInPictureName);
}

// A block the file left open is closed by a save, which says so before.
struct NoteCase {
    const char* name;
    std::string bytes;
    std::string written;
    std::string note;  // a part of the one note
};

void PrintTo(const NoteCase& c, std::ostream* out)
{
    *out << c.name;
}

class NoteOnSaveTest : public ::testing::TestWithParam<NoteCase> {};

TEST_P(NoteOnSaveTest, isToldBeforeTheSaveAndWritten)
{
    TaskDocument document = readTaskDocument(GetParam().bytes);
    ASSERT_EQ(document.notesOnSave.size(), 1u);
    EXPECT_NE(document.notesOnSave[0].find(GetParam().note), std::string::npos) << document.notesOnSave[0];
    const UneditedChanges changes = uneditedChanges(document);
    EXPECT_EQ(changes.closedTopics, std::vector<std::string>{document.topics.back().name});
    EXPECT_FALSE(changes.format);
    const WrittenTaskFile written = writeTaskDocument(document);
    EXPECT_EQ(written.bytes, GetParam().written);

    // Once saved, the file has the line, and nothing is left to tell.
    markSaved(document, written);
    EXPECT_TRUE(document.notesOnSave.empty());
    EXPECT_TRUE(uneditedChanges(document).none());
    EXPECT_EQ(writeTaskDocument(document).bytes, GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Reader, NoteOnSaveTest,
    ::testing::Values(NoteCase{"lastTopicUnclosed", "T\nt.bmp\nq-a\n", "T\nt.bmp\nq-a\n#\n", "«T» не закрыта"},
                      NoteCase{"pictureLineMissing", "T", "T\r\n\r\n#", "«T» не закрыта"},
                      NoteCase{"unclosedBeforeCtrlZ", "A\r\na.bmp\r\n#\r\nT\nt.bmp\nq-a\x1Ax-y\n",
                               "A\r\na.bmp\r\n#\r\nT\nt.bmp\nq-a\r\n#\x1Ax-y\n", "«T» не закрыта"},
                      // The CR kept in the last line's text stays with it.
                      NoteCase{"lastLineEndsInCr", "T\nt.bmp\nq-a\r", "T\nt.bmp\nq-a\r\r\n#", "не закрыта"}),
    [](const auto& info) { return std::string(info.param.name); });

// Files without a topic: what they hold is written back as it was.
TEST(TaskDocumentTest, aFileWithoutTopicsKeepsItsBytes)
{
    for (const std::string bytes : {"", "\r\n\n\r\n", "\xEF\xBB\xBF", "\xEF\xBB\xBF\n\x1A\xFF", "\x1A#\n"}) {
        const TaskDocument document = readTaskDocument(bytes);
        EXPECT_TRUE(document.topics.empty());
        EXPECT_TRUE(uneditedChanges(document).none());
        EXPECT_EQ(writeTaskDocument(document).bytes, bytes);
    }
    // A topic added goes before the empty lines, which stay after it.
    TaskDocument document = readTaskDocument("\n\n\x1A" "end");
    document.topics.push_back(topicOf("T", "t.bmp", {{"q", "a"}}));
    EXPECT_EQ(writeTaskDocument(document).bytes, "T\r\nt.bmp\r\nq-a\r\n#\r\n\n\n\x1A" "end");
}

TEST(TaskDocumentTest, tellsWhereEachTopicsLinesStandInTheWrittenFile)
{
    TaskDocument document = newQuiz({{"a", "1"}, {"b", "2"}});
    document.topics.push_back(topicOf("U", "u.bmp", {{"c", "3"}}));
    const WrittenTaskFile written = writeTaskDocument(document);
    const TaskFile file = parseTaskFile(written.bytes);
    ASSERT_EQ(written.lines.size(), 2u);
    ASSERT_EQ(file.lines.size(), 2u);
    for (std::size_t t = 0; t < 2; ++t) {
        EXPECT_EQ(written.lines[t].name, file.lines[t].name);
        EXPECT_EQ(written.lines[t].picture, file.lines[t].picture);
        EXPECT_EQ(written.lines[t].items, file.lines[t].items);
    }
    EXPECT_EQ(written.lines[1].items, std::vector<std::size_t>{8});
}

TEST(TaskDocumentTest, placesEachLineOfAWrittenFileOnItsTopicAndItem)
{
    TaskDocument document = newQuiz({{"a", "1"}, {"b", "2"}});
    document.topics.push_back(topicOf("Empty", "e.bmp", {}));
    document.topics.push_back(topicOf("U", "u.bmp", {{"c", "3"}}));
    const std::vector<TopicLines> lines = writeTaskDocument(document).lines;
    // T, t.bmp, a-1, b-2, #, Empty, e.bmp, #, U, u.bmp, c-3, #
    const std::vector<std::optional<DocumentPlace>> expected = {
        std::nullopt,
        DocumentPlace{0, std::nullopt}, DocumentPlace{0, std::nullopt}, DocumentPlace{0, 0}, DocumentPlace{0, 1},
        DocumentPlace{0, std::nullopt}, DocumentPlace{1, std::nullopt}, DocumentPlace{1, std::nullopt},
        DocumentPlace{1, std::nullopt}, DocumentPlace{2, std::nullopt}, DocumentPlace{2, std::nullopt},
        DocumentPlace{2, 0}, DocumentPlace{2, std::nullopt}};
    for (std::size_t line = 0; line < expected.size(); ++line)
        EXPECT_EQ(placeOfLine(lines, line), expected[line]) << "line " << line;
}

struct RefusalCase {
    const char* name;
    std::string text;
    bool refusedAsQuestion;
    bool refusedAsText;
};

void PrintTo(const RefusalCase& c, std::ostream* out)
{
    *out << c.name;
}

class RefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalTest, refusesWhatTheFileCannotHold)
{
    const auto question = refusedQuestion(GetParam().text);
    const auto other = refusedText(GetParam().text);
    EXPECT_EQ(question.has_value(), GetParam().refusedAsQuestion);
    EXPECT_EQ(other.has_value(), GetParam().refusedAsText);
    if (question) {
        EXPECT_TRUE(text::isValidUtf8(*question) && !question->empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Editor, RefusalTest,
    ::testing::Values(RefusalCase{"plain", "Столица Франции", false, false},
                      RefusalCase{"empty", "", false, false},
                      RefusalCase{"hash", "#", false, false},
                      RefusalCase{"dash", "a-b", true, false},
                      RefusalCase{"lineFeed", "a\nb", true, true},
                      RefusalCase{"carriageReturn", "a\r", true, true},
                      RefusalCase{"ctrlZ", std::string("a\x1A"), true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TaskDocumentTest, refusalsSayWhy)
{
    EXPECT_NE(refusedQuestion("a-b")->find("«-»"), std::string::npos);
    EXPECT_NE(refusedText("a\nb")->find("перевод"), std::string::npos);
    EXPECT_NE(refusedText("\x1A")->find("Ctrl-Z"), std::string::npos);
}

}  // namespace
}  // namespace trainer
