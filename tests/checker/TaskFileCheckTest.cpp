/*
 * Checks what checkQuiz() reports, on real files in a fresh temporary folder for each test. A
 * table covers one problem at a time: a row gives the text of 1.txt and perhaps a change to the
 * pictures, and one shared test body compares the only problem found with the row. The tests after
 * the table cover what a row cannot show: how pictures are found, the order of several problems,
 * the topic count and the error for a missing task file. Expected line numbers follow from
 * block(), which puts the name first, the picture second and the items from the third line.
 */
#include "checker/TaskFileCheck.h"
#include "tests/checker/TaskFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace trainer {
namespace {

using testing::block;
using testing::fiveItems;
using testing::TaskFolder;

using Kind = CheckProblem::Kind;

// One row of the table: the input, and everything expected of the single problem it must cause.
struct ProblemCase {
    const char* name;
    std::string taskFile;
    std::function<void(const TaskFolder&)> setUp;  // changes to the pictures, if any
    Kind kind;
    std::optional<std::size_t> line;
    // Counted from 0, so the second block is topic 1. Empty in the same rows as `line`.
    std::optional<std::size_t> topic;
    // Only a part of the message, so the wording around it may change without breaking the row.
    std::string inMessage;
    // 0 for problems such as a cut text or a repeated answer, 1 for those such as a missing
    // picture or too few items.
    int exitStatus;
};

// The kinds and messages of `problems`, for failure output.
std::string describe(const std::vector<CheckProblem>& problems)
{
    std::string text;
    for (const CheckProblem& problem : problems)
        text += std::string(kindName(problem.kind)) + ": " + problem.message + "\n";
    return text;
}

// GoogleTest finds this function through the type of its argument, so it has to stay in the
// namespace of ProblemCase. Without it a failing case would be printed as the raw bytes of the
// struct.
void PrintTo(const ProblemCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProblemKindTest : public ::testing::TestWithParam<ProblemCase> {};

TEST_P(ProblemKindTest, isTheOnlyProblemReportedWithItsLineTopicAndStatus)
{
    const ProblemCase& c = GetParam();
    const TaskFolder folder;
    folder.writeTaskFile(c.taskFile);
    // A row without changes holds an empty function, and calling one would throw
    // std::bad_function_call.
    if (c.setUp)
        c.setUp(folder);

    const TaskFileCheck check = checkQuiz(quizInFolder(folder.path()));

    // Has to be an ASSERT, because the next line takes the first element. The exact count also
    // catches an input that sets off a second problem besides the intended one.
    ASSERT_EQ(check.problems.size(), 1u) << describe(check.problems);
    const CheckProblem& problem = check.problems[0];
    EXPECT_EQ(problem.kind, c.kind) << kindName(problem.kind);
    EXPECT_EQ(problem.line, c.line);
    EXPECT_EQ(problem.topic, c.topic);
    EXPECT_NE(problem.message.find(c.inMessage), std::string::npos) << problem.message;
    EXPECT_EQ(check.exitStatus(), c.exitStatus);
}

// Has no target, so it tests as false in the shared body and the folder keeps its default
// pictures.
const auto noChange = std::function<void(const TaskFolder&)>();

// `count` item lines, each with an answer of its own.
std::string items(int count)
{
    std::string lines;
    // Question and answer both carry the number, so no two answers are equal and a long topic
    // raises no DuplicateAnswer beside the problem under test.
    for (int i = 1; i <= count; ++i)
        lines += "q" + std::to_string(i) + "-" + std::to_string(i) + "\n";
    return lines;
}

// Texts are kept up to 30 characters, so exactly what follows the thirty filler letters must be
// named as lost. Four items are too few while the five of fiveItems() pass. A count held in one
// byte wraps at 256, hence 305 - 256 = 49. The last argument makes the row's name the test's name,
// so names must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Checker, ProblemKindTest,
    ::testing::Values(
        ProblemCase{"textCutNamesTheLostPart", block("T", "t.bmp", fiveItems() + "q-" + std::string(30, 'a') + "LOST\n"),
                    noChange, Kind::TextCut, 8, 0, "«LOST»", 0},
        ProblemCase{"cyrillicCutCountsCharacters",
                    block("T", "t.bmp", fiveItems() + std::string(30, 'x') + "\xFD\xFE\xFF-6\n"), noChange,
                    Kind::TextCut, 8, 0, "«эюя»", 0},
        ProblemCase{"blockClosedByTheEndOfTheFile", "T\nt.bmp\n" + fiveItems(), noChange, Kind::BlockClosedByEnd, 7,
                    0, "«T»", 0},
        ProblemCase{"undecodableByte", block("T", "t.bmp", fiveItems() + "q-\x98\n"), noChange,
                    Kind::UndecodableByte, 8, 0, "Windows-1251", 0},
        ProblemCase{"noTopicsInAnEmptyFile", "", noChange, Kind::NoTopics, std::nullopt, std::nullopt, "нет ни одной темы",
                    1},
        ProblemCase{"tooFewItemsIsReportedOnTheTopicName",
                    block("A", "t.bmp", fiveItems()) + block("B", "t.bmp", "a-1\nb-2\nc-3\nd-4\n"), noChange,
                    Kind::TooFewItems, 9, 1, "вопросов: 4", 1},
        ProblemCase{"topicWithoutItems", block("T", "t.bmp", ""), noChange, Kind::TooFewItems, 1, 0, "вопросов: 0", 1},
        ProblemCase{"tooManyItemsSaysWhatThePlayersAsk", block("A", "t.bmp", fiveItems()) + block("B", "t.bmp", items(305)),
                    noChange, Kind::TooManyItems, 9, 1, "вопросов: 305, больше 255: эта программа задаст все 305, "
                    "а программы, которые считают вопросы одним байтом, — только 49", 0},
        ProblemCase{"topicPictureMissing", block("T", "nope.bmp", fiveItems()), noChange, Kind::PictureMissing, 2, 0,
                    "«Cannot open file basa/nope.bmp»", 1},
        ProblemCase{"emptyPictureLine", block("T", "", fiveItems()), noChange, Kind::PictureMissing, 2, 0,
                    "не указана картинка", 1},
        ProblemCase{"topicPictureNotAPicture", block("T", "t.bmp", fiveItems()),
                    [](const TaskFolder& f) { f.write("basa/t.bmp", "not a picture"); }, Kind::PictureInvalid, 2, 0,
                    "«Bitmap image is not valid»", 1},
        ProblemCase{"startPictureMissing", block("T", "t.bmp", fiveItems()),
                    [](const TaskFolder& f) { f.remove("basa/уд.bmp"); }, Kind::FeedbackPictureMissing, std::nullopt,
                    std::nullopt, "basa/уд.bmp", 1},
        ProblemCase{"rightPictureMissing", block("T", "t.bmp", fiveItems()),
                    [](const TaskFolder& f) { f.remove("basa/x.bmp"); }, Kind::FeedbackPictureMissing, std::nullopt,
                    std::nullopt, "«Cannot open file basa/x.bmp»", 1},
        ProblemCase{"wrongPictureNotAPicture", block("T", "t.bmp", fiveItems()),
                    [](const TaskFolder& f) { f.write("basa/p.bmp", "BM broken"); }, Kind::FeedbackPictureInvalid,
                    std::nullopt, std::nullopt, "basa/p.bmp", 1},
        ProblemCase{"duplicateAnswerPointsToTheFirst", block("T", "t.bmp", "a-1\nb-2\nc-1\nd-4\ne-5\n"), noChange,
                    Kind::DuplicateAnswer, 5, 0, "строке 3", 0},
        ProblemCase{"emptyQuestionBeforeTheDash", block("T", "t.bmp", fiveItems() + "-6\n"), noChange,
                    Kind::EmptyQuestion, 8, 0, "вопрос", 0},
        ProblemCase{"emptyQuestionWithoutADash", block("T", "t.bmp", fiveItems() + "six\n"), noChange,
                    Kind::EmptyQuestion, 8, 0, "вопрос", 0},
        ProblemCase{"emptyAnswer", block("T", "t.bmp", fiveItems() + "f-\n"), noChange, Kind::EmptyAnswer, 8, 0,
                    "ответ", 0},
        ProblemCase{"emptyLineInsideATopic", block("T", "t.bmp", fiveItems() + "\n"), noChange, Kind::EmptyItem, 8, 0,
                    "пустая строка", 0}),
    [](const ::testing::TestParamInfo<ProblemCase>& info) { return info.param.name; });

TEST(TaskFileCheck, cleanFileFindsPicturesTheWayTheProgramDoes)
{
    const TaskFolder folder;
    // Names in Windows-1251, in another case and with "\" between folders.
    folder.writeTaskFile(block("\xC7\xE2\xE5\xF0\xE8", "\xCA\xEE\xF2.BMP", fiveItems())
                         + block("B", "Sub\\Pic.bmp", fiveItems()));
    // On disk the name is in small letters, while the task file spells it with a capital first
    // letter and ".BMP". Both are Windows-1251 bytes, so the lookup has to fold the case of
    // Cyrillic letters too.
    folder.writePicture("basa/\xEA\xEE\xF2.bmp");  // "кот.bmp" as written on Windows
    folder.writePicture("basa/sub/pic.bmp");

    const TaskFileCheck check = checkQuiz(quizInFolder(folder.path()));

    EXPECT_TRUE(check.problems.empty()) << describe(check.problems);
    // The bytes of the first topic name are not valid UTF-8, which leaves Windows-1251 as the
    // reading.
    EXPECT_EQ(check.file.encoding, TaskFileEncoding::Windows1251);
    EXPECT_EQ(check.topicsWithoutErrors(), 2u);
    EXPECT_EQ(check.exitStatus(), 0);
}

TEST(TaskFileCheck, sharedMissingPictureIsReportedForEveryTopic)
{
    const TaskFolder folder;
    folder.writeTaskFile(block("A", "gone.bmp", fiveItems()) + block("B", "gone.bmp", fiveItems()));

    const TaskFileCheck check = checkQuiz(quizInFolder(folder.path()));

    ASSERT_EQ(check.problems.size(), 2u);
    EXPECT_EQ(check.problems[0].line, 2u);
    EXPECT_EQ(check.problems[1].line, 10u);
    EXPECT_EQ(check.problems[1].topic, 1u);
    EXPECT_EQ(check.problems[1].kind, Kind::PictureMissing);
}

TEST(TaskFileCheck, problemsStandByLineWithFileWideOnesLast)
{
    const TaskFolder folder;
    folder.writeTaskFile(block("A", "t.bmp", "a-1\na-1\n") + block("B", "nope.bmp", fiveItems() + "-\n"));
    folder.remove("basa/p.bmp");

    const TaskFileCheck check = checkQuiz(quizInFolder(folder.path()));

    ASSERT_EQ(check.problems.size(), 5u);
    const Kind expected[] = {Kind::TooFewItems, Kind::DuplicateAnswer, Kind::PictureMissing, Kind::EmptyItem,
                             Kind::FeedbackPictureMissing};
    for (std::size_t i = 0; i < check.problems.size(); ++i)
        EXPECT_EQ(check.problems[i].kind, expected[i]) << i;
    EXPECT_EQ(check.problems[3].line, 13u);
}

TEST(TaskFileCheck, mostItemsATopicHoldsAndEmptyAnswersAreNoDuplicates)
{
    const TaskFolder folder;
    // 255 items: as many as a topic may hold. Two empty answers are each
    // an empty answer, not the same answer twice.
    folder.writeTaskFile(block("T", "t.bmp", items(253) + "x-\ny-\n"));

    const TaskFileCheck check = checkQuiz(quizInFolder(folder.path()));

    ASSERT_EQ(check.problems.size(), 2u) << describe(check.problems);
    EXPECT_EQ(check.problems[0].kind, Kind::EmptyAnswer);
    EXPECT_EQ(check.problems[1].kind, Kind::EmptyAnswer);
    EXPECT_EQ(check.problems[1].line, 257u);
}

TEST(TaskFileCheck, topicsWithoutErrorsLeaveOutTopicsWithErrorsAndAllWhenAQuizPictureFails)
{
    const TaskFolder folder;
    folder.writeTaskFile(block("A", "t.bmp", fiveItems()) + block("B", "t.bmp", "a-1\n")
                         + block("C", "t.bmp", fiveItems() + "f-\n"));

    // B fails with its single item. C still counts, since an empty answer is a problem but not an
    // error.
    EXPECT_EQ(checkQuiz(quizInFolder(folder.path())).topicsWithoutErrors(), 2u);

    folder.remove("basa/x.bmp");
    // x.bmp serves the whole quiz rather than one topic, so losing it leaves no topic usable.
    EXPECT_EQ(checkQuiz(quizInFolder(folder.path())).topicsWithoutErrors(), 0u);
}

TEST(TaskFileCheck, unreadableTaskFileThrowsTheProgramsError)
{
    const TaskFolder folder;
    // TaskFolder makes no 1.txt, so the call must throw. FAIL() is reached only when nothing is
    // thrown, and an exception of another type passes the catch and fails the test as well.
    try {
        checkQuiz(quizInFolder(folder.path()));
        FAIL() << "no error for a missing 1.txt";
    } catch (const TaskFileError& error) {
        EXPECT_EQ(error.what(), (folder.path() / "1.txt").string() + ": File not found");
    }
}

}  // namespace
}  // namespace trainer
