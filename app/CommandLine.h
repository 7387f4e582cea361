#pragma once

#include "content/QuizLocation.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace trainer {

// The program's name, as the user types it.
inline constexpr const char* kTrainerName = "quiz-trainer";

// Exit statuses of the program when it does not open its windows.
inline constexpr int kExitAnswered = 0;  // --help or --version was printed
inline constexpr int kExitMisused = 2;   // the command line is wrong

// What `quiz-trainer [--edit] [FOLDER | TASKFILE]` asks for.
struct StartupCommand {
    enum class Action {
        Run,          // open the windows on the quiz
        ShowHelp,     // print the help and end
        ShowVersion,  // print the version and end
        Misuse,       // print what is wrong and the usage, and end
    };

    Action action = Action::Run;
    // Run: the FOLDER or TASKFILE as given; nothing for the working folder,
    // or, from the desktop menu, for the quiz the program chooses.
    std::optional<std::string> quiz;
    // Run: started by the desktop menu (--from-menu), which names no
    // working folder of the user's.
    bool fromMenu = false;
    // Run: open the quiz in the quiz editor instead of the main window
    // (--edit); quizToEdit() says which quiz.
    bool edit = false;
    // Run: show the teacher's view «Итоги класса» of this results folder
    // (--class-results FOLDER) instead of the main window.
    std::optional<std::string> classResults;
    // Run: the toolkit's own options (-platform NAME, -style=NAME, …) with
    // their values, in their order, for the application object.
    std::vector<std::string> toolkitArguments;
    // ShowHelp, ShowVersion: the text for standard output; Misuse: for
    // standard error. Ends with "\n".
    std::string text;

    // Run: where the quiz is. The quiz named, else the working folder's;
    // from the menu with no quiz named: the `remembered` quiz (a folder or
    // task file the user opened last) while it exists, else the sample quiz
    // in `sampleFolder` while it exists, else none.
    std::optional<QuizLocation> location(const std::optional<std::string>& remembered,
                                         const std::filesystem::path& sampleFolder) const;

    // Run with edit: the quiz the editor opens. The quiz named, else, from
    // the menu, none (the editor starts a new quiz that has no folder yet),
    // else the working folder's. A folder that holds no task file is still
    // the quiz: its task file is the folder's 1.txt, which the editor
    // starts anew and saves there.
    std::optional<QuizLocation> quizToEdit() const;

    // For every action but Run: writes the text to `out` or `err` and
    // returns the exit status. For Run: writes nothing and returns nothing,
    // and the program goes on to open its windows.
    std::optional<int> answerWithoutWindows(std::ostream& out, std::ostream& err) const;
};

// Reads the arguments after the program's name. It needs no display, so
// --help and --version work without one. Arguments are the toolkit's own
// options, --help (-h), --version, --from-menu, --edit, --class-results
// FOLDER, "--" (everything after it is a path), and at most one FOLDER or
// TASKFILE, in any order; the program's own options may be repeated.
// Anything else is a misuse.
StartupCommand parseStartupCommand(const std::vector<std::string>& arguments);

}  // namespace trainer
