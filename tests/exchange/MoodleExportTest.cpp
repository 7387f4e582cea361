/*
 * Checks the export of quizzes to the GIFT and Aiken formats by reading the written text back.
 * Topics go through drawExportQuestions, which picks the wrong answers, and the draw then goes to
 * writeGift or writeAiken. Two small readers parse the text into ReadQuestion records for
 * comparison with the source topics. They throw on anything outside the narrow form they expect,
 * so a badly written line fails the test instead of being skipped. Items that cannot be exported
 * are collected in leftOut lists, which are checked as well.
 */
#include "exchange/MoodleExport.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace trainer {
namespace {

// A question as a system reads it back: its text, the right answer, the
// others in the order written.
struct ReadQuestion {
    // Filled by readGift only; readAiken leaves the category and the name empty.
    std::string category;
    std::string name;
    std::string text;
    // While readGift is inside a question, an empty string here means that no "=" line has been
    // seen yet.
    std::string right;
    std::vector<std::string> wrong;
};

// Undoes GIFT's escapes; a special character that is not escaped is an
// error of the writer.
std::string unescapeGift(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\') {
            // The end of the text is tested first, so text[i + 1] is never read past it. Only the
            // seven listed characters may follow a backslash, so "\n" is refused as well.
            if (i + 1 == text.size() || std::string_view("~=#{}:\\").find(text[i + 1]) == std::string_view::npos)
                throw std::runtime_error("a lone backslash in: " + std::string(text));
            // Steps over the backslash and copies the character after it, which therefore is not
            // tested as a bare special one. For example, "C\:\\Windows\\" gives "C:\Windows\".
            out += text[++i];
        } else if (std::string_view("~=#{}:").find(text[i]) != std::string_view::npos) {
            throw std::runtime_error("an unescaped special character in: " + std::string(text));
        } else {
            out += text[i];
        }
    }
    return out;
}

// The position of the first "::" not escaped in `line` from `from`.
std::size_t nameEnd(const std::string& line, std::size_t from)
{
    // The bound i + 1 keeps the look at the second colon inside the line.
    for (std::size_t i = from; i + 1 < line.size(); ++i) {
        if (line[i] == '\\') {
            // Together with the loop's own step this passes the whole escaped pair. In "x\:::text"
            // the colon at 2 belongs to the escape, so the name ends at 3, not at 2.
            ++i;
            continue;
        }
        if (line[i] == ':' && line[i + 1] == ':')
            return i;
    }
    throw std::runtime_error("no end of the question name: " + line);
}

// A small strict GIFT reader for what the writer makes: "$CATEGORY:" lines,
// "::NAME::TEXT {" questions, one "=" and "~" lines, "}"; comments and
// empty lines between questions.
std::vector<ReadQuestion> readGift(const std::string& gift)
{
    std::vector<ReadQuestion> questions;
    std::istringstream lines(gift);
    std::string line;
    std::string category;
    // Points into `questions`, where a push_back may move the elements. It stays valid because a
    // question is added only while `open` is null.
    ReadQuestion* open = nullptr;
    while (std::getline(lines, line)) {
        // Inside a question each line must be an answer or the closing brace; an empty line or a
        // comment there is an error.
        if (open) {
            if (line == "}") {
                if (open->right.empty())
                    throw std::runtime_error("a question without its right answer");
                open = nullptr;
            } else if (line.starts_with("\t=")) {
                if (!open->right.empty())
                    throw std::runtime_error("two right answers");
                open->right = unescapeGift(line.substr(2));
            } else if (line.starts_with("\t~")) {
                open->wrong.push_back(unescapeGift(line.substr(2)));
            } else {
                throw std::runtime_error("not an answer: " + line);
            }
            continue;
        }
        if (line.empty() || line.starts_with("//"))
            continue;
        if (line.starts_with("$CATEGORY: $course$/")) {
            // 20 is the length of "$CATEGORY: $course$/". The category holds for all questions
            // that follow, until the next such line.
            category = line.substr(20);
            continue;
        }
        if (!line.starts_with("::") || !line.ends_with(" {"))
            throw std::runtime_error("not a question: " + line);
        // The search starts at 2, behind the opening "::", which would otherwise be found as the
        // end.
        const std::size_t end = nameEnd(line, 2);
        // The 4 in the text's length stands for the "::" after the name and the " {" at the end.
        // In "::1. a::b {" the size is 11 and `end` is 6, so the name is the 4 characters from 2
        // and the text the 1 character from 8.
        questions.push_back({category, unescapeGift(line.substr(2, end - 2)),
                             unescapeGift(line.substr(end + 2, line.size() - end - 4)), {}, {}});
        open = &questions.back();
    }
    // The input ended before a "}" line, so the last question may lack answers.
    if (open)
        throw std::runtime_error("a question not closed");
    return questions;
}

// A small strict Aiken reader: a question line, five "X. " lines A to E in
// order, "ANSWER: X", an empty line.
std::vector<ReadQuestion> readAiken(const std::string& aiken)
{
    std::vector<ReadQuestion> questions;
    std::istringstream lines(aiken);
    std::string line;
    while (std::getline(lines, line)) {
        ReadQuestion question;
        question.text = line;
        std::vector<std::string> answers;
        // Exactly five answers are accepted: a missing one fails on its letter, and a sixth is
        // taken for the ANSWER line and fails there.
        for (char letter = 'A'; letter <= 'E'; ++letter) {
            if (!std::getline(lines, line) || !line.starts_with(std::string(1, letter) + ". "))
                throw std::runtime_error("answer " + std::string(1, letter) + " missing after " + question.text);
            answers.push_back(line.substr(3));
        }
        // The size is compared with 9, "ANSWER: " plus one letter, before line[8] is looked at.
        if (!std::getline(lines, line) || !line.starts_with("ANSWER: ") || line.size() != 9 || line[8] < 'A'
            || line[8] > 'E')
            throw std::runtime_error("no ANSWER line after " + question.text);
        // Turns the letter into an index: C gives 2, the third answer.
        const std::size_t right = static_cast<std::size_t>(line[8] - 'A');
        question.right = answers[right];
        for (std::size_t i = 0; i < answers.size(); ++i)
            if (i != right)
                question.wrong.push_back(answers[i]);
        // The empty line is required after the last question too, so the text must end with two
        // line breaks.
        if (!std::getline(lines, line) || !line.empty())
            throw std::runtime_error("no empty line after " + question.text);
        questions.push_back(question);
    }
    return questions;
}

DocumentTopic topicOf(const std::string& name, const std::vector<std::pair<std::string, std::string>>& items)
{
    DocumentTopic topic;
    topic.name = name;
    for (const auto& [question, answer] : items)
        topic.items.emplace_back(question, answer);
    return topic;
}

// Texts with every GIFT special character, Cyrillic and a long one.
const std::vector<std::pair<std::string, std::string>> kHardTexts = {
    {"2 + 2 = ?", "4 {четыре}"},
    {"a ~ b", "~тильда"},
    {"Что такое #1?", "C:\\Windows\\"},
    {"Столица: Франция", "Париж: столица"},
    {"{скобки}", "=равно"},
    {"обратная \\ черта", "\\n не перевод строки"},
    {std::string(300, 'x') + " длинный вопрос", std::string(200, 'y') + "ё"},
};

TEST(MoodleExportTest, GiftReadsBackToTheQuestionsWithEverySpecialCharacter)
{
    const std::vector<DocumentTopic> topics{topicOf("Знаки / символы", kHardTexts),
                                            topicOf("Столицы", {{"Франция", "Париж"},
                                                                {"Италия", "Рим"},
                                                                {"Испания", "Мадрид"},
                                                                {"Германия", "Берлин"},
                                                                {"Австрия", "Вена"}})};
    const ExportDraw draw = drawExportQuestions(topics);
    const std::vector<ReadQuestion> read = readGift(writeGift("Моя викторина", draw));
    // Seven hard texts and five capitals. The count must hold before read[at] is used below.
    ASSERT_EQ(read.size(), 12u);
    std::size_t at = 0;
    for (const DocumentTopic& topic : topics) {
        std::set<std::string> answersOfTopic;
        for (const DocumentItem& item : topic.items)
            answersOfTopic.insert(item.answer());
        // `at` runs on through both topics while `i` starts again in each, as do the numbers in
        // the question names.
        for (std::size_t i = 0; i < topic.items.size(); ++i, ++at) {
            const ReadQuestion& question = read[at];
            SCOPED_TRACE(question.text);
            // A single slash separates category levels, so the one inside the topic's name is
            // expected doubled.
            EXPECT_EQ(question.category, topic.name == "Столицы" ? "Моя викторина/Столицы"
                                                                  : "Моя викторина/Знаки // символы");
            // The name carries the whole question, even the one of more than 300 characters.
            EXPECT_EQ(question.name, std::to_string(i + 1) + ". " + topic.items[i].question());
            EXPECT_EQ(question.text, topic.items[i].question());
            EXPECT_EQ(question.right, topic.items[i].answer());
            ASSERT_EQ(question.wrong.size(), 4u);
            std::set<std::string> five(question.wrong.begin(), question.wrong.end());
            five.insert(question.right);
            // Five distinct texts mean that no wrong answer repeats and none equals the right one.
            EXPECT_EQ(five.size(), 5u);
            // Wrong answers must come from the question's own topic. The capitals have just five
            // answers, so each question there gets all four others.
            for (const std::string& wrong : question.wrong)
                EXPECT_TRUE(answersOfTopic.contains(wrong)) << wrong;
        }
    }
}

TEST(MoodleExportTest, AikenFilesPerTopicReadBackWithTheRightLetterNeverE)
{
    const std::vector<DocumentTopic> topics{topicOf("Знаки: и / символы", kHardTexts),
                                            topicOf("Мало", {{"один", "1"}, {"два", "2"}})};
    ExportDraw draw = drawExportQuestions(topics);
    // Starts with what the draw left out and is then handed to writeAiken, so the count below
    // covers both steps.
    std::vector<std::string> leftOut = draw.leftOut;
    const std::vector<AikenFile> files = writeAiken(draw, leftOut);
    ASSERT_EQ(files.size(), 1u);
    // The colon and the slash each become "_", while the spaces stay; the file's number comes
    // first.
    EXPECT_EQ(files[0].name, "01 Знаки_ и _ символы.txt");
    const std::vector<ReadQuestion> read = readAiken(files[0].bytes);
    ASSERT_EQ(read.size(), kHardTexts.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].text, kHardTexts[i].first);
        // The right text was found through the ANSWER letter, so this also proves that the letter
        // points at the correct line.
        EXPECT_EQ(read[i].right, kHardTexts[i].second);
    }
    // The right answer is never the fifth, E.
    EXPECT_EQ(files[0].bytes.find("ANSWER: E"), std::string::npos);
    // The topic of two items is reported, not written.
    ASSERT_EQ(leftOut.size(), 1u);
    EXPECT_NE(leftOut[0].find("«Мало»"), std::string::npos);
}

TEST(MoodleExportTest, TwoExportsOfOneQuizAreTheSameAndOtherSeedsDrawOtherwise)
{
    // With 30 items each question has 29 others to draw four wrong answers from, so two seeds
    // giving the same text by chance is practically ruled out.
    std::vector<std::pair<std::string, std::string>> many;
    for (int i = 0; i < 30; ++i)
        many.push_back({"вопрос " + std::to_string(i), "ответ " + std::to_string(i)});
    const std::vector<DocumentTopic> topics{topicOf("Тема", many)};
    // Each side makes its own draw, so the result may depend only on the topics and the seed.
    EXPECT_EQ(writeGift("В", drawExportQuestions(topics)), writeGift("В", drawExportQuestions(topics)));
    EXPECT_NE(writeGift("В", drawExportQuestions(topics, 2)), writeGift("В", drawExportQuestions(topics, 3)));
}

TEST(MoodleExportTest, ItemsThatCannotBeAskedAreLeftOutWithTheirReason)
{
    const std::vector<DocumentTopic> topics{topicOf("Т", {{"", "пусто"},
                                                          {"без ответа", " "},
                                                          {"A. вопрос", "а"},
                                                          {"в", "б"},
                                                          {"г", "д"},
                                                          {"е", "ж"},
                                                          {"з", "и"}})};
    ExportDraw draw = drawExportQuestions(topics);
    ASSERT_EQ(draw.topics.size(), 1u);
    // Two of the seven items drop out. The remaining five are just enough to give a question five
    // answers.
    EXPECT_EQ(draw.topics[0].questions.size(), 5u);
    ASSERT_EQ(draw.leftOut.size(), 2u);
    // The numbers count the items of the topic from one. An answer of a single space is treated as
    // empty.
    EXPECT_NE(draw.leftOut[0].find("вопрос 1: пустой вопрос"), std::string::npos) << draw.leftOut[0];
    EXPECT_NE(draw.leftOut[1].find("вопрос 2: пустой ответ"), std::string::npos) << draw.leftOut[1];
    // A fresh list, so that it holds only what writeAiken itself reports.
    std::vector<std::string> leftOut;
    const std::vector<AikenFile> files = writeAiken(draw, leftOut);
    ASSERT_EQ(leftOut.size(), 1u);
    // "A. вопрос" looks like an answer line in Aiken, so it is dropped there though the draw keeps
    // it. It is reported as 3, its place in the topic, although it is the first question of the
    // draw.
    EXPECT_NE(leftOut[0].find("вопрос 3"), std::string::npos);
    // at(0) throws when no file was written, which fails the test instead of reading out of
    // bounds.
    EXPECT_EQ(readAiken(files.at(0).bytes).size(), 4u);
}

}  // namespace
}  // namespace trainer
