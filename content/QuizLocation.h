#pragma once

#include "content/TaskFileReader.h"

#include <filesystem>
#include <optional>
#include <string>

namespace trainer {

// Where a quiz is: the task file to read and the folder its picture names
// ("basa\…") start from.
struct QuizLocation {
    std::filesystem::path taskFile;
    std::filesystem::path pictureRoot;
    // The task file as the user named it, for messages; empty when the quiz
    // is the working folder's, whose messages name no file.
    std::string shownName;
};

// The quiz in the working folder, as the program finds it when started
// without an argument.
QuizLocation quizInWorkingFolder();

// The quiz in `folder`: its task file 1.txt, whatever the case of the name
// (1.TXT, 1.Txt), and the pictures below `folder`. When the folder holds no
// such file the task file is `folder`/1.txt, which then fails to open.
QuizLocation quizInFolder(const std::filesystem::path& folder);

// The quiz the user named on the command line: a folder as by quizInFolder;
// anything else, also a path that does not exist, is the task file itself,
// with the pictures beside it. Messages name the file as `given` named it.
QuizLocation quizAt(const std::string& given);

// The name of the folder the quiz is in, as a teacher knows the quiz:
// "география" for /home/u/география/1.txt and for the working folder
// /home/u/география alike.
std::string quizFolderName(const QuizLocation& quiz);

// Why `given` cannot be taken as the quiz on a command line that named
// `earlier` before it (one quiz at most, and a name that is not empty), in
// Russian for the user; nothing when it can.
std::optional<std::string> quizArgumentProblem(const std::optional<std::string>& earlier, const std::string& given);

// A task file the user named that cannot be read. what() names the file,
// then gives the reader's text: "quiz/1.txt: File not found".
class NamedTaskFileError : public TaskFileError {
public:
    NamedTaskFileError(const std::string& shownName, const TaskFileError& cause);
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// Reads the quiz's task file in as much detail as asked. Throws
// TaskFileError as readTaskFile does; a NamedTaskFileError when the quiz
// has a shown name.
TaskFile readQuizTaskFile(const QuizLocation& quiz, ReadDetail detail = ReadDetail::ForAuthors);

}  // namespace trainer
