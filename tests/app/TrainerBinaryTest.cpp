// The built program answers --help, --version and a wrong command line by
// itself, with no display to open windows on.

#include "tests/support/CommandRun.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

using trainer::testing::CommandRun;

// Runs the program with `arguments` (already quoted for the shell) with no
// display of any kind in its environment; a program that needed one would
// end with an error from the toolkit instead.
CommandRun runWithoutDisplay(const std::string& arguments)
{
    const trainer::testing::TemporaryFolder folder;
    return trainer::testing::runCommand(
        "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" + std::string(TRAINER_BINARY) + "' " + arguments,
        folder.path());
}

TEST(TrainerBinary, helpAndVersionNeedNoDisplay)
{
    const CommandRun help = runWithoutDisplay("--help");
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_EQ(help.out.rfind("Использование: quiz-trainer [--edit] [ПАПКА | ФАЙЛ]\n", 0), 0u) << help.out;
    EXPECT_EQ(help.err, "");

    const CommandRun version = runWithoutDisplay("--version");
    EXPECT_EQ(version.status, 0) << version.err;
    EXPECT_EQ(version.out, std::string("quiz-trainer ") + PROJECT_VERSION_TEXT + "\n");
    EXPECT_EQ(version.err, "");
}

TEST(TrainerBinary, wrongCommandLineGivesUsageOnStderrAndStatusTwo)
{
    for (const char* arguments : {"--frob", "one two", "-platform"}) {
        const CommandRun run = runWithoutDisplay(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("\nИспользование: quiz-trainer [--edit] [ПАПКА | ФАЙЛ]\n"), std::string::npos) << run.err;
    }
}

}  // namespace
