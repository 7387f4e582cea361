/*
 * Checks a quiz held in memory, as the editor has it, and verifies which problems are found and
 * where they are placed. A task text goes through readTaskDocument and the result to
 * DocumentCheck, whose folder serves for looking up pictures. Problems come back with a topic and
 * row instead of a line number, both counted from 0. One DocumentCheck can be asked again and
 * again, and its answers must follow changes on disk in between.
 */
#include "checker/DocumentCheck.h"
#include "tests/checker/TaskFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace trainer {
namespace {

using testing::block;
using testing::fiveItems;
using testing::TaskFolder;

using Kind = CheckProblem::Kind;

// Joins the problems into one text for failure messages, so that a wrong count also shows what was
// found.
std::string describe(const std::vector<DocumentProblem>& problems)
{
    std::string text;
    for (const DocumentProblem& problem : problems)
        text += std::string(kindName(problem.kind)) + ": " + problem.message + "\n";
    return text;
}

// `count` item lines, each with an answer of its own.
std::string items(int count)
{
    std::string lines;
    for (int i = 1; i <= count; ++i)
        lines += "q" + std::to_string(i) + "-" + std::to_string(i) + "\n";
    return lines;
}

// A text with exactly one problem. A place without a row means the topic as a whole; inMessage is
// a part of the message, not all of it.
struct PlacedCase {
    const char* name;
    std::string taskFile;
    Kind kind;
    std::optional<DocumentPlace> place;
    std::string inMessage;
};

void PrintTo(const PlacedCase& c, std::ostream* os)
{
    *os << c.name;
}

class DocumentCheckPlaceTest : public ::testing::TestWithParam<PlacedCase> {};

// Each problem is found on the topic and row the editor shows, whatever
// line the file gives it.
TEST_P(DocumentCheckPlaceTest, placesTheProblemOnItsTopicAndRow)
{
    const PlacedCase& c = GetParam();
    const TaskFolder folder;
    DocumentCheck check(folder.path());

    const std::vector<DocumentProblem> problems = check.check(readTaskDocument(c.taskFile));

    ASSERT_EQ(problems.size(), 1u) << describe(problems);
    EXPECT_EQ(problems[0].kind, c.kind) << kindName(problems[0].kind);
    EXPECT_EQ(problems[0].place, c.place);
    EXPECT_NE(problems[0].message.find(c.inMessage), std::string::npos) << problems[0].message;
}

// Places count from 0 but messages from 1: in B, "d-1" at row 3 repeats the answer of row 0, which
// the message calls row 1. The 256 items are one more than allowed and have different answers, as
// repeated ones would add problems of their own and break the expected count of one. The good
// topic A in front shows that the topic index is not simply 0.
INSTANTIATE_TEST_SUITE_P(
    Editor, DocumentCheckPlaceTest,
    ::testing::Values(
        PlacedCase{"duplicateAnswerNamesTheRowOfTheFirst",
                   block("A", "t.bmp", fiveItems()) + block("B", "t.bmp", "a-1\nb-2\nc-3\nd-1\ne-5\n"),
                   Kind::DuplicateAnswer, DocumentPlace{1, 3}, "уже есть в строке 1:"},
        PlacedCase{"tooManyItemsOnTheTopic", block("A", "t.bmp", fiveItems()) + block("B", "t.bmp", items(256)),
                   Kind::TooManyItems, DocumentPlace{1, std::nullopt}, "вопросов: 256, больше 255"},
        PlacedCase{"tooFewItemsOnTheTopic", block("A", "t.bmp", fiveItems()) + block("B", "t.bmp", "a-1\n"),
                   Kind::TooFewItems, DocumentPlace{1, std::nullopt}, "вопросов: 1"},
        PlacedCase{"longAnswerCutOnItsRow", block("A", "t.bmp", fiveItems() + "f-" + std::string(40, 'z') + "\n"),
                   Kind::TextCut, DocumentPlace{0, 5}, "«" + std::string(10, 'z') + "»"},
        PlacedCase{"missingTopicPictureOnTheTopic", block("A", "nope.png", fiveItems()), Kind::PictureMissing,
                   DocumentPlace{0, std::nullopt}, "nope.png"},
        PlacedCase{"emptyAnswerOnItsRow", block("A", "t.bmp", "x-\n" + fiveItems()), Kind::EmptyAnswer,
                   DocumentPlace{0, 0}, "пустой ответ"}),
    [](const ::testing::TestParamInfo<PlacedCase>& info) { return info.param.name; });

// With no folder there is nowhere to look, so neither the topic's picture nor those of the quiz
// window are reported.
TEST(DocumentCheck, quizWithoutAFolderHasItsPicturesLeftUnchecked)
{
    DocumentCheck check(std::nullopt);
    const auto problems = check.check(readTaskDocument(block("A", "nowhere.bmp", fiveItems())));
    EXPECT_TRUE(problems.empty()) << describe(problems);
}

// The same object and the same document are used three times while only the file changes: missing,
// then valid, then overwritten with text. A result remembered from an earlier check without
// noticing the change would fail here.
TEST(DocumentCheck, pictureAddedOrBrokenBetweenChecksIsSeen)
{
    const TaskFolder folder;
    DocumentCheck check(folder.path());
    const TaskDocument document = readTaskDocument(block("A", "later.bmp", fiveItems()));
    ASSERT_EQ(check.check(document).size(), 1u);

    folder.writePicture("basa/later.bmp");
    EXPECT_TRUE(check.check(document).empty());

    folder.write("basa/later.bmp", "not a picture at all");
    const auto problems = check.check(document);
    ASSERT_EQ(problems.size(), 1u) << describe(problems);
    EXPECT_EQ(problems[0].kind, Kind::PictureInvalid);
}

// A problem of the quiz window has no place at all, unlike one of a topic, which has a place
// without a row. The short topic provides another problem to show the order.
TEST(DocumentCheck, quizWindowPictureProblemsComeLastWithoutAPlace)
{
    const TaskFolder folder;
    folder.remove("basa/x.bmp");
    DocumentCheck check(folder.path());
    const auto problems = check.check(readTaskDocument(block("A", "t.bmp", "a-1\n")));
    ASSERT_EQ(problems.size(), 2u) << describe(problems);
    EXPECT_EQ(problems[0].kind, Kind::TooFewItems);
    EXPECT_EQ(problems[1].kind, Kind::FeedbackPictureMissing);
    EXPECT_EQ(problems[1].place, std::nullopt);
}

}  // namespace
}  // namespace trainer
