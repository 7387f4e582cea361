// The built program answers --help, --version and a wrong command line by
// itself, with no display to open windows on.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct ProgramRun {
    int status;
    std::string out;
    std::string err;
};

std::string contentOf(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Runs the program with `arguments` (already quoted for the shell) with no
// display of any kind in its environment; a program that needed one would
// end with an error from the toolkit instead.
ProgramRun runWithoutDisplay(const std::string& arguments)
{
    // One folder per test process: ctest runs the tests of this file side by side.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quiz-trainer-binary-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path out = folder / "out.txt";
    const std::filesystem::path err = folder / "err.txt";
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" + std::string(TRAINER_BINARY)
                                + "' " + arguments + " >'" + out.string() + "' 2>'" + err.string() + "'";
    const int raw = std::system(command.c_str());
    ProgramRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, contentOf(out), contentOf(err)};
    std::filesystem::remove_all(folder);
    return run;
}

TEST(TrainerBinary, helpAndVersionNeedNoDisplay)
{
    const ProgramRun help = runWithoutDisplay("--help");
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_EQ(help.out.rfind("Использование: quiz-trainer [ПАПКА | ФАЙЛ]\n", 0), 0u) << help.out;
    EXPECT_EQ(help.err, "");

    const ProgramRun version = runWithoutDisplay("--version");
    EXPECT_EQ(version.status, 0) << version.err;
    EXPECT_EQ(version.out, std::string("quiz-trainer ") + PROJECT_VERSION_TEXT + "\n");
    EXPECT_EQ(version.err, "");
}

TEST(TrainerBinary, wrongCommandLineGivesUsageOnStderrAndStatusTwo)
{
    for (const char* arguments : {"--frob", "one two", "-platform"}) {
        const ProgramRun run = runWithoutDisplay(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("\nИспользование: quiz-trainer [ПАПКА | ФАЙЛ]\n"), std::string::npos) << run.err;
    }
}

}  // namespace
