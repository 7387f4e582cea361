// Runs a built program through the shell, as a user runs it from a
// terminal, and keeps what it wrote.

#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace trainer::testing {

struct CommandRun {
    int status;  // the exit status, or -1 when the command did not exit
    std::string out;
    std::string err;
};

inline std::string contentOf(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Runs `command`, a shell command line, with its output and error output
// sent to out.txt and err.txt in `outputFolder`, which must exist.
inline CommandRun runCommand(const std::string& command, const std::filesystem::path& outputFolder)
{
    const std::filesystem::path out = outputFolder / "out.txt";
    const std::filesystem::path err = outputFolder / "err.txt";
    const std::string redirected = command + " >'" + out.string() + "' 2>'" + err.string() + "'";
    const int raw = std::system(redirected.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, contentOf(out), contentOf(err)};
}

}  // namespace trainer::testing
