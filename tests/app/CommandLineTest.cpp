/*
 * Hands argument lists, without the program's name, to parseStartupCommand and checks the command
 * it gives back. Several tests walk a table of cases and compare the parts the arguments were
 * sorted into: the toolkit's options, the quiz path and the two flags. What follows from a command
 * is checked too: the quiz the editor opens, and the text and exit status of a command that ends
 * without windows.
 */
#include "app/CommandLine.h"

#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace trainer {
namespace {

using Arguments = std::vector<std::string>;
using Action = StartupCommand::Action;

// What must come of `arguments`: `toolkit` holds the options passed on with their values, in the
// order given, `quiz` the argument left over, or nothing.
struct ToolkitCase {
    Arguments arguments;
    Arguments toolkit;
    std::optional<std::string> quiz;
};

TEST(CommandLine, toolkitOptionsGoToTheToolkitWithTheirValues)
{
    for (const ToolkitCase& c : {
             ToolkitCase{{"-platform", "offscreen"}, {"-platform", "offscreen"}, std::nullopt},
             ToolkitCase{{"-style", "Fusion", "quiz"}, {"-style", "Fusion"}, "quiz"},
             ToolkitCase{{"quiz", "--style=Fusion", "-reverse"}, {"--style=Fusion", "-reverse"}, "quiz"},
             // A value that looks like a path or an option belongs to its option.
             ToolkitCase{{"-qwindowtitle", "--help", "-display", ":1", "1.txt"},
                         {"-qwindowtitle", "--help", "-display", ":1"},
                         "1.txt"},
         }) {
        const StartupCommand command = parseStartupCommand(c.arguments);
        EXPECT_EQ(command.action, Action::Run) << command.text;
        EXPECT_EQ(command.toolkitArguments, c.toolkit);
        EXPECT_EQ(command.quiz, c.quiz);
    }
}

// After "--" even a toolkit option's name is a path, so nothing goes to the toolkit. A lone "-" is
// a path without it.
TEST(CommandLine, doubleDashMakesTheNextArgumentAPath)
{
    const StartupCommand command = parseStartupCommand({"--", "-platform"});
    EXPECT_EQ(command.action, Action::Run);
    EXPECT_EQ(command.quiz, "-platform");
    EXPECT_TRUE(command.toolkitArguments.empty());
    EXPECT_EQ(parseStartupCommand({"-"}).quiz, "-");
}

// The flags may stand before or after the path, and --edit given twice is the same as once. The
// value "Fusion" of -style must not take the place of the path "quiz".
TEST(CommandLine, editGoesAnywhereBesideFromMenuAndOnePath)
{
    struct Case {
        Arguments arguments;
        bool edit;
        bool fromMenu;
        std::optional<std::string> quiz;
    };
    for (const Case& c : {
             Case{{"--edit"}, true, false, std::nullopt},
             Case{{"--edit", "quiz"}, true, false, "quiz"},
             Case{{"quiz/1.txt", "--edit"}, true, false, "quiz/1.txt"},
             Case{{"--from-menu", "--edit"}, true, true, std::nullopt},
             Case{{"--edit", "quiz", "--from-menu", "--edit"}, true, true, "quiz"},
             Case{{"-style", "Fusion", "--edit", "quiz"}, true, false, "quiz"},
             Case{{"--from-menu", "quiz"}, false, true, "quiz"},
             // After "--" it is a folder's name.
             Case{{"--", "--edit"}, false, false, "--edit"},
         }) {
        const StartupCommand command = parseStartupCommand(c.arguments);
        EXPECT_EQ(command.action, Action::Run) << command.text;
        EXPECT_EQ(command.edit, c.edit) << c.arguments.front();
        EXPECT_EQ(command.fromMenu, c.fromMenu) << c.arguments.front();
        EXPECT_EQ(command.quiz, c.quiz);
    }
}

// A folder named gives the task file 1.txt in it, and a file named gives itself, with its folder
// as the picture root. Neither file is created here.
TEST(CommandLine, editorOpensTheQuizNamedElseNothingFromTheMenuElseTheWorkingFolders)
{
    // A folder that holds no task file yet: the editor's new quiz is saved
    // there as 1.txt.
    const testing::TemporaryFolder folder;
    const std::string named = folder.path().string();
    const std::string file = (folder / "вопросы.txt").string();
    const std::string newTaskFile = (folder / "1.txt").string();
    // Asked for rather than spelled out, since it depends on the folder the tests are run from.
    const QuizLocation workingFolder = quizInWorkingFolder();

    struct Case {
        Arguments arguments;
        std::optional<QuizLocation> quiz;
    };
    for (const Case& c : {
             Case{{"--edit", named}, QuizLocation{newTaskFile, named, newTaskFile}},
             Case{{"--from-menu", "--edit", named}, QuizLocation{newTaskFile, named, newTaskFile}},
             Case{{file, "--edit"}, QuizLocation{file, named, file}},
             Case{{"--edit", "--from-menu"}, std::nullopt},
             Case{{"--edit"}, workingFolder},
         }) {
        const std::optional<QuizLocation> quiz = parseStartupCommand(c.arguments).quizToEdit();
        // Both must be present or both absent. For --edit with --from-menu and no path both are
        // absent, and there is nothing to dereference below.
        ASSERT_EQ(quiz.has_value(), c.quiz.has_value()) << c.arguments.back();
        if (!quiz)
            continue;
        EXPECT_EQ(quiz->taskFile, c.quiz->taskFile);
        EXPECT_EQ(quiz->pictureRoot, c.quiz->pictureRoot);
        EXPECT_EQ(quiz->shownName, c.quiz->shownName);
    }
}

// An unknown option is a mistake even after --help, and "--" does not make room for a second path.
TEST(CommandLine, mistakesNameWhatIsWrongBeforeTheUsage)
{
    struct Case {
        Arguments arguments;
        std::string firstLine;
    };
    for (const Case& c : {
             Case{{"-x"}, "quiz-trainer: неизвестный параметр «-x»"},
             Case{{"--help", "--json"}, "quiz-trainer: неизвестный параметр «--json»"},
             Case{{"a", "b"}, "quiz-trainer: можно указать только одну папку или один файл"},
             Case{{"a", "--", "b"}, "quiz-trainer: можно указать только одну папку или один файл"},
             Case{{"a", "--edit", "b"}, "quiz-trainer: можно указать только одну папку или один файл"},
             Case{{"quiz", "-platform"}, "quiz-trainer: у параметра «-platform» нет значения"},
             Case{{""}, "quiz-trainer: пустое имя папки или файла"},
         }) {
        const StartupCommand command = parseStartupCommand(c.arguments);
        EXPECT_EQ(command.action, Action::Misuse);
        EXPECT_EQ(command.text, c.firstLine + "\nИспользование: quiz-trainer [--edit] [ПАПКА | ФАЙЛ]\n"
                                              "Подробнее: quiz-trainer --help\n");
        std::ostringstream out;
        std::ostringstream err;
        // A misuse goes to the error stream in full, so a script that reads standard output gets
        // no stray text.
        EXPECT_EQ(command.answerWithoutWindows(out, err), kExitMisused);
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(err.str(), command.text);
    }
}

TEST(CommandLine, helpTellsWhatTheArgumentMeans)
{
    // The third list shows that help wins over --version and a path given after it.
    for (const Arguments& arguments : {Arguments{"--help"}, Arguments{"-h"}, Arguments{"-h", "--version", "quiz"}}) {
        const StartupCommand command = parseStartupCommand(arguments);
        EXPECT_EQ(command.action, Action::ShowHelp);
        // rfind from position 0 can match only there, so this asks that the text start with the
        // usage line.
        EXPECT_EQ(command.text.rfind("Использование: quiz-trainer [--edit] [ПАПКА | ФАЙЛ]\n", 0), 0u);
        EXPECT_NE(command.text.find("ФАЙЛ           этот файл заданий"), std::string::npos);
        EXPECT_NE(command.text.find("--version"), std::string::npos);
        EXPECT_NE(command.text.find("  --edit       открыть викторину в редакторе викторин"), std::string::npos);
    }
}

TEST(CommandLine, runWritesNothing)
{
    std::ostringstream out;
    std::ostringstream err;
    // No status means that the command cannot be answered without windows.
    EXPECT_EQ(parseStartupCommand({"quiz"}).answerWithoutWindows(out, err), std::nullopt);
    EXPECT_EQ(out.str() + err.str(), "");
}

}  // namespace
}  // namespace trainer
