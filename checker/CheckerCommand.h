#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace trainer {

// The command-line tool's name, as the user types it.
inline constexpr const char* kCheckerName = "quiz-trainer-check";

// Exit statuses of the checker.
inline constexpr int kCheckPlayable = 0;    // no error: every topic plays without an error message
inline constexpr int kCheckStopped = 1;     // an error: a topic is refused or shows an error message
inline constexpr int kCheckUnreadable = 2;  // the task file cannot be read or checked in the memory there is, or the command line is wrong

// Runs `quiz-trainer-check [--json] [FOLDER | TASKFILE]`, which takes the
// quiz as the program does with `arguments` (without the
// program name): the report goes to `out`, errors and usage to `err`.
// Returns the exit status.
int runChecker(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace trainer
