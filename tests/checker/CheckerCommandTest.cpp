/*
 * Drives the checker's entry point, runChecker, inside the test process and judges it by its exit
 * status and the text it puts on its two streams. Each test lays out a quiz in a TaskFolder of its
 * own, writes the task file, runs the check in text form, in JSON or in both, then compares lines
 * or parsed JSON. The folder has to be complete before the run, since the checker reads the task
 * file and the pictures from disk. Expected line numbers follow from the layout of block(): a name
 * line, a picture line, the items and a closing "#".
 */
#include "checker/CheckerCommand.h"
#include "content/Records.h"
#include "content/TaskFileReader.h"
#include "quiz/Zadanie.h"
#include "tests/checker/TaskFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace trainer {
namespace {

using testing::block;
using testing::fiveItems;
using testing::TaskFolder;

// What one in-process run left behind. The order of the fields matters, because check() fills them
// by position.
struct CommandRun {
    int status;
    std::string out;
    std::string err;
};

// Takes the arguments without a program name, as a shell would pass them after it. String streams
// stand in for stdout and stderr, so a test can tell which of the two a text went to.
CommandRun check(const std::vector<std::string>& arguments)
{
    std::ostringstream out;
    std::ostringstream err;
    const int status = runChecker(arguments, out, err);
    return {status, out.str(), err.str()};
}

// Splits at line feeds and drops them. A final line feed adds no empty line, so "a\nb\n" gives two
// lines and the size of the result is the number of lines printed.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// One task file with the status it must give. Because an empty taskFile means that none is
// written, a task file of zero bytes cannot be expressed here.
struct StatusCase {
    const char* name;
    std::string taskFile;  // empty: no 1.txt at all
    int status;
};

// GoogleTest finds this through argument-dependent lookup and prints the case by its name instead
// of dumping the bytes of the object.
void PrintTo(const StatusCase& c, std::ostream* os)
{
    *os << c.name;
}

class ExitStatusTest : public ::testing::TestWithParam<StatusCase> {};

// The status must not depend on the output format, so both forms run on the same folder.
TEST_P(ExitStatusTest, tellsWhetherEveryTopicCanBePlayed)
{
    const TaskFolder folder;
    if (!GetParam().taskFile.empty())
        folder.writeTaskFile(GetParam().taskFile);

    const CommandRun text = check({folder.path().string()});
    const CommandRun json = check({"--json", folder.path().string()});

    EXPECT_EQ(text.status, GetParam().status) << text.out << text.err;
    EXPECT_EQ(json.status, GetParam().status);
}

// Remarks alone leave the status at playable: "f-" has no answer, and the forty z's have no dash
// and are too long. A single stopped topic decides the status of the whole file: U has one item,
// and the playable T before it does not make up for that. The last argument turns each case name
// into part of a test name, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Checker, ExitStatusTest,
    ::testing::Values(StatusCase{"playable", block("T", "t.bmp", fiveItems()), kCheckPlayable},
                      StatusCase{"onlyRemarks", block("T", "t.bmp", fiveItems() + "f-\n" + std::string(40, 'z') + "\n"),
                                 kCheckPlayable},
                      StatusCase{"aTopicStopped", block("T", "t.bmp", fiveItems()) + block("U", "t.bmp", "a-1\n"),
                                 kCheckStopped},
                      StatusCase{"missingTaskFile", "", kCheckUnreadable}),
    [](const ::testing::TestParamInfo<StatusCase>& info) { return info.param.name; });

// Even with --json an unreadable file leaves stdout empty, so a reader of the JSON gets no
// half-written document; the reason goes to stderr with the full path.
TEST(CheckerCommand, unreadableTaskFileGivesTheProgramsTextOnStderr)
{
    const TaskFolder folder;
    const CommandRun run = check({"--json", folder.path().string()});

    EXPECT_EQ(run.status, kCheckUnreadable);
    EXPECT_TRUE(run.out.empty());
    EXPECT_EQ(run.err, std::string(kCheckerName) + ": " + (folder.path() / "1.txt").string() + ": File not found\n");
}

// Given just a folder, the checker finds the file by name regardless of case, and the first line
// of the report shows the name as it is on disk, not "1.txt".
TEST(CheckerCommand, taskFileIsFoundWhateverTheCaseOfItsName)
{
    const TaskFolder folder;
    folder.write("1.TXT", block("T", "t.bmp", fiveItems()));

    const CommandRun run = check({folder.path().string()});

    EXPECT_EQ(run.status, kCheckPlayable) << run.err;
    EXPECT_EQ(linesOf(run.out).front(), "Файл: " + (folder.path() / "1.TXT").string());
}

// A folder, a file, and a file after "--", which ends the options, must all lead to the same quiz.
// The pictures are written under quiz/basa because they are looked up beside the task file; the
// ones TaskFolder puts in its own basa would not count.
TEST(CheckerCommand, quizIsTakenAsTheProgramTakesIt)
{
    const TaskFolder folder;
    folder.write("quiz/1.Txt", block("T", "t.bmp", fiveItems()));
    for (const char* picture : {"quiz/basa/уд.bmp", "quiz/basa/x.bmp", "quiz/basa/p.bmp", "quiz/basa/t.bmp"})
        folder.writePicture(picture);
    const std::filesystem::path taskFile = folder.path() / "quiz" / "1.Txt";

    // An empty shownFile skips the check of the first line, which the JSON form does not have.
    struct Case {
        std::vector<std::string> arguments;
        std::string shownFile;
    };
    for (const Case& c : {Case{{(folder.path() / "quiz").string()}, taskFile.string()},
                          Case{{taskFile.string()}, taskFile.string()},
                          Case{{"--json", "--", taskFile.string()}, ""}}) {
        const CommandRun run = check(c.arguments);
        EXPECT_EQ(run.status, kCheckPlayable) << c.arguments.back() << ": " << run.out << run.err;
        if (!c.shownFile.empty()) {
            EXPECT_EQ(linesOf(run.out).front(), "Файл: " + c.shownFile);
        }
    }

    // A file named outright is not replaced by another one: 1.Txt lies in the same folder, yet
    // asking for 2.txt fails.
    const CommandRun missing = check({(folder.path() / "quiz" / "2.txt").string()});
    EXPECT_EQ(missing.status, kCheckUnreadable);
    EXPECT_EQ(missing.err, std::string(kCheckerName) + ": " + (folder.path() / "quiz" / "2.txt").string()
                               + ": File not found\n");
}

// The expected topics come from parseTaskFile on the same bytes, so the JSON has to show texts as
// the quiz gets them, after decoding and cutting, rather than as the file spells them. The sizes
// are asserted first so that the loops never index past the end of a shorter array.
TEST(CheckerCommand, jsonTopicsAreWhatTheProgramReadsInUtf8)
{
    const TaskFolder folder;
    // Windows-1251, CR LF, a cut, a line without a dash, a dash in the answer.
    const std::string bytes = "\xC7\xE2\xE5\xF0\xE8\r\nt.bmp\r\n\xEA\xEE\xF2-\xEC\xFF\xF3\r\n"
                              "\xEF\xE5\xF1-a-b\r\nnodash\r\n" + std::string(35, '\xE6') + "-1\r\nd-4\r\n#\r\n"
                              + block("B", "t.bmp", fiveItems());
    folder.writeTaskFile(bytes);

    const CommandRun run = check({"--json", folder.path().string()});
    const nlohmann::json document = nlohmann::json::parse(run.out);
    const TaskFile expected = parseTaskFile(bytes);

    EXPECT_EQ(document["encoding"], "windows-1251");
    ASSERT_EQ(document["topics"].size(), expected.topics.size());
    for (std::size_t t = 0; t < expected.topics.size(); ++t) {
        const nlohmann::json& topic = document["topics"][t];
        EXPECT_EQ(topic["name"], expected.topics[t].name);
        EXPECT_EQ(topic["picture"], expected.topics[t].picture);
        ASSERT_EQ(topic["items"].size(), expected.topics[t].items().size());
        for (std::size_t i = 0; i < expected.topics[t].items().size(); ++i) {
            EXPECT_EQ(topic["items"][i]["question"], expected.topics[t].items()[i].question);
            EXPECT_EQ(topic["items"][i]["answer"], expected.topics[t].items()[i].answer);
        }
    }
    // Literal texts back up the comparison above, which would also pass if the parser decoded the
    // bytes wrongly, as both sides would then be wrong alike.
    EXPECT_EQ(document["topics"][0]["name"], "Звери");
    EXPECT_EQ(document["topics"][0]["items"][0]["answer"], "мяу");
}

TEST(CheckerCommand, jsonProblemsCarryLineTopicKindAndMessage)
{
    const TaskFolder folder;
    folder.writeTaskFile(block("Тема", "t.bmp", "a-1\n"));
    folder.remove("basa/x.bmp");

    const CommandRun run = check({"--json", folder.path().string()});
    const nlohmann::json document = nlohmann::json::parse(run.out);

    EXPECT_EQ(document["encoding"], "utf-8");
    const nlohmann::json& problems = document["problems"];
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0]["line"], 1);
    EXPECT_EQ(problems[0]["topic"], 0);
    EXPECT_EQ(problems[0]["kind"], "too_few_items");
    EXPECT_EQ(problems[0]["severity"], "error");
    EXPECT_NE(problems[0]["message"].get<std::string>().find("«Тема»"), std::string::npos);
    EXPECT_TRUE(problems[1]["line"].is_null());
    EXPECT_TRUE(problems[1]["topic"].is_null());
    EXPECT_EQ(problems[1]["kind"], "feedback_picture_missing");
}

TEST(CheckerCommand, textListsEncodingThenOneProblemPerLineThenSummary)
{
    const TaskFolder folder;
    folder.writeTaskFile(block("Звери", "t.bmp", fiveItems() + "f-\n") + block("B", "t.bmp", "a-1\n"));

    const CommandRun run = check({folder.path().string()});
    const std::vector<std::string> lines = linesOf(run.out);

    ASSERT_EQ(lines.size(), 5u) << run.out;
    EXPECT_EQ(lines[0], "Файл: " + (folder.path() / "1.txt").string());
    EXPECT_EQ(lines[1], "Кодировка: UTF-8");
    EXPECT_EQ(lines[2], "строка 8: замечание: пустой ответ: после «-» нет текста");
    EXPECT_EQ(lines[3].rfind("строка 10: ошибка: в теме «B» вопросов: 1", 0), 0u) << lines[3];
    EXPECT_EQ(lines[4], "Итого: тем: 2, без ошибок: 1, ошибок: 1, замечаний: 1.");
}

TEST(CheckerCommand, sameProblemOnManyLinesIsListedOnceWithItsFirstLinesAndACount)
{
    const TaskFolder folder;
    folder.writeTaskFile(block("Тема", "t.bmp", fiveItems() + "-f\n-g\n-h\n-i\n-j\n-k\n-l\n"));

    const CommandRun run = check({folder.path().string()});
    const std::vector<std::string> lines = linesOf(run.out);

    ASSERT_EQ(lines.size(), 4u) << run.out;
    EXPECT_EQ(lines[2], "строки 8, 9, 10, 11, 12 и ещё 2: замечание: пустой вопрос: перед «-» нет текста или в строке нет «-»");
    EXPECT_EQ(lines[3], "Итого: тем: 1, без ошибок: 1, ошибок: 0, замечаний: 7.");

    const nlohmann::json problems = nlohmann::json::parse(check({"--json", folder.path().string()}).out)["problems"];
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0]["line"], 8);
    EXPECT_EQ(problems[0]["count"], 7);
    EXPECT_EQ(problems[0]["lines"], nlohmann::json({8, 9, 10, 11, 12}));
}

// A file of 200 000 items with empty answers and 1 500 topics: the JSON
// lists each problem once with its count, the first 255 items of a topic
// and the first 1 000 topics, and counts the rest.
TEST(CheckerCommand, jsonOfAHugeFileStaysSmall)
{
    std::string items;
    for (int i = 0; i < 200000; ++i)
        items += "q" + std::to_string(i) + "-\n";
    std::string bytes = block("Большая", "t.bmp", items);
    for (int i = 0; i < 1499; ++i)
        bytes += block("Т" + std::to_string(i), "t.bmp", fiveItems());
    const TaskFolder folder;
    folder.writeTaskFile(bytes);

    const CommandRun run = check({"--json", folder.path().string()});

    EXPECT_LT(run.out.size(), 400000u);
    const nlohmann::json document = nlohmann::json::parse(run.out);
    EXPECT_EQ(document["topicCount"], 1500);
    ASSERT_EQ(document["topics"].size(), 1000u);
    EXPECT_EQ(document["topics"][0]["itemCount"], 200000);
    ASSERT_EQ(document["topics"][0]["items"].size(), 255u);
    EXPECT_EQ(document["topics"][0]["items"][254]["question"], "q254");
    // The big topic takes index 0 and pushes the numbered ones up by one, so the last topic
    // listed, at index 999, is number 998.
    EXPECT_EQ(document["topics"][999]["name"], "Т998");
    EXPECT_EQ(document["topics"][999]["items"].size(), 5u);
    ASSERT_EQ(document["problems"].size(), 2u);
    EXPECT_EQ(document["problems"][0]["kind"], "too_many_items");
    EXPECT_EQ(document["problems"][1]["kind"], "empty_answer");
    EXPECT_EQ(document["problems"][1]["count"], 200000);
}

// The limit applies to each severity separately, so many errors cannot crowd out the remarks: 100
// of each are listed and 50 of each are only counted. With two heading lines, the line about
// unlisted problems and the summary, the text has 204 lines. Each answer and topic name carries
// its own number, since equal problems would merge into one entry and never reach the limit.
TEST(CheckerCommand, listStopsAtAHundredDifferentProblemsOfEachSeverityAndCountsTheRest)
{
    // 150 different cut texts, 150 topics with too few items.
    std::string bytes = block("Длинная", "t.bmp", [] {
        std::string items = fiveItems();
        for (int i = 0; i < 150; ++i)
            items += "q" + std::to_string(i) + "-" + std::to_string(i) + std::string(40, 'x') + std::to_string(i) + "\n";
        return items;
    }());
    for (int i = 0; i < 150; ++i)
        bytes += block("Мало " + std::to_string(i), "t.bmp", "a-1\n");
    const TaskFolder folder;
    folder.writeTaskFile(bytes);

    const CommandRun run = check({folder.path().string()});
    const std::vector<std::string> lines = linesOf(run.out);

    ASSERT_EQ(lines.size(), 2u + 200u + 2u) << run.out.substr(0, 2000);
    EXPECT_EQ(lines[lines.size() - 2],
              "Не показаны: ошибок: 50, замечаний: 50 (в списке не больше 100 разных ошибок и стольких же замечаний).");
    EXPECT_EQ(lines.back(), "Итого: тем: 151, без ошибок: 1, ошибок: 150, замечаний: 150.");
    EXPECT_EQ(run.status, 1);
    const nlohmann::json document = nlohmann::json::parse(check({"--json", folder.path().string()}).out);
    EXPECT_EQ(document["problems"].size(), 200u);
    EXPECT_EQ(document["unlisted"], nlohmann::json({{"errors", 50}, {"warnings", 50}}));
}

TEST(CheckerCommand, controlCharactersFromTheFileAreEscapedInTheText)
{
    const TaskFolder folder;
    folder.writeTaskFile(block(std::string("A\0B\x1B[2J\x7F\xC2\x9B!", 11), "t.bmp", "a-1\n"));

    const CommandRun run = check({folder.path().string()});

    EXPECT_NE(run.out.find("«A\\x00B\\x1B[2J\\x7F\\u009B!»"), std::string::npos) << run.out;
    // The cast matters where char is signed: the bytes of Cyrillic letters would be negative there
    // and fail the comparison.
    for (const char c : run.out)
        EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\n') << int(c);
    // JSON escapes them its own way, and keeps the text whole.
    const nlohmann::json document = nlohmann::json::parse(check({"--json", folder.path().string()}).out);
    EXPECT_EQ(document["topics"][0]["name"], std::string("A\0B\x1B[2J\x7F\xC2\x9B!", 11));
}

// Finding a text at position 0 with rfind(text, 0) tests for a prefix. The limits in the help are
// compared with the constants themselves, so changing a constant without the help text following
// it fails here.
TEST(CheckerCommand, helpAndVersionGoToStdout)
{
    const CommandRun help = check({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Использование: quiz-trainer-check [--json] [ПАПКА | ФАЙЛ]\n", 0), 0u);
    EXPECT_NE(help.out.find("--version"), std::string::npos);
    EXPECT_NE(help.out.find("до " + std::to_string(kShortTextLength) + " символов"), std::string::npos);
    EXPECT_NE(help.out.find("из " + std::to_string(kMinimumItems) + " вопросов"), std::string::npos);
    EXPECT_TRUE(help.err.empty());

    const CommandRun version = check({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("quiz-trainer-check ") + PROJECT_VERSION_TEXT + "\n");
}

// A wrong command line shares its status with an unreadable file. An empty name is refused, also
// after "--", and not taken for the current folder, which is what leaving the argument out means.
TEST(CheckerCommand, wrongCommandLinesGiveUsageOnStderrAndStatusTwo)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string problem;  // the first line, as the program words it
    };
    for (const Case& c : {Case{{"--frob"}, "неизвестный параметр «--frob»"},
                          Case{{"-x", "."}, "неизвестный параметр «-x»"},
                          Case{{"a", "b"}, "можно указать только одну папку или один файл"},
                          Case{{""}, "пустое имя папки или файла"},
                          Case{{"--", ""}, "пустое имя папки или файла"}}) {
        const CommandRun run = check(c.arguments);
        EXPECT_EQ(run.status, kCheckUnreadable) << c.problem;
        EXPECT_TRUE(run.out.empty());
        EXPECT_EQ(run.err.rfind(std::string(kCheckerName) + ": " + c.problem + "\nИспользование: quiz-trainer-check", 0),
                  0u)
            << run.err;
    }
}

}  // namespace
}  // namespace trainer
