/*
 * Settles which task file to read and which folder its pictures start from, then reads the file.
 * The three ways to name a quiz all end in a QuizLocation, whose shownName later decides whether
 * readQuizTaskFile() puts a file name in front of an error.
 */
#include "content/QuizLocation.h"

#include "content/QuizFileLocator.h"

#include <optional>
#include <system_error>

namespace trainer {
namespace {

// The folder's task file found the way picture names are found, so that a
// folder made on Windows keeps working; `folder`/1.txt when there is none.
std::filesystem::path taskFileIn(const std::filesystem::path& folder)
{
    const std::optional<std::filesystem::path> found = QuizFileLocator(folder).locate(kTaskFileName);
    return found ? *found : folder / kTaskFileName;
}

}  // namespace

QuizLocation quizInWorkingFolder()
{
    return {taskFileIn("."), ".", {}};
}

QuizLocation quizInFolder(const std::filesystem::path& folder)
{
    const std::filesystem::path taskFile = taskFileIn(folder);
    // The shown name ends in the file name found on disk: "quiz" holding 1.TXT is shown as
    // "quiz/1.TXT".
    return {taskFile, folder, (folder / taskFile.filename()).string()};
}

QuizLocation quizAt(const std::string& given)
{
    const std::filesystem::path path(given);
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        return quizInFolder(path);
    const std::filesystem::path beside = path.parent_path();
    // A bare "1.txt" has an empty parent path, so its pictures start from ".".
    return {path, beside.empty() ? std::filesystem::path(".") : beside, given};
}

std::string quizFolderName(const QuizLocation& quiz)
{
    std::error_code error;
    std::filesystem::path folder = std::filesystem::absolute(quiz.pictureRoot, error);
    if (error)
        folder = quiz.pictureRoot;
    folder = folder.lexically_normal();
    // For "." in /u/quiz the normal form is "/u/quiz/", whose last name is empty; its parent path
    // "/u/quiz" ends in the wanted name. The file system root gives an empty name.
    if (!folder.has_filename())
        folder = folder.parent_path();
    return folder.filename().string();
}

std::optional<std::string> quizArgumentProblem(const std::optional<std::string>& earlier, const std::string& given)
{
    if (earlier)
        return "можно указать только одну папку или один файл";
    if (given.empty())
        return "пустое имя папки или файла";
    return std::nullopt;
}

// The base takes over the cause's code, so a handler that looks at code() works the same with or
// without a file name.
NamedTaskFileError::NamedTaskFileError(const std::string& shownName, const TaskFileError& cause)
    : TaskFileError(cause.code()), message_(shownName + ": " + cause.what())
{
}

TaskFile readQuizTaskFile(const QuizLocation& quiz, ReadDetail detail)
{
    try {
        return readTaskFile(quiz.taskFile.string(), detail);
    } catch (const TaskFileError& error) {
        if (quiz.shownName.empty())
            throw;
        throw NamedTaskFileError(quiz.shownName, error);
    }
}

}  // namespace trainer
