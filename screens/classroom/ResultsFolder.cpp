/*
 * Takes the administrator's setting when a settings file gives one that is not blank, and only
 * otherwise looks for a folder beside the task file, which must exist. Callers get a path or
 * nothing.
 */
#include "screens/classroom/ResultsFolder.h"

#include "content/QuizFileLocator.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <system_error>

namespace trainer {
namespace {

std::optional<QString> systemSetting()
{
    QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    // The first is the user's own; the setting is the administrator's.
    if (!folders.isEmpty())
        folders.removeFirst();
    for (const QString& folder : folders) {
        const QString path = folder + QStringLiteral("/quiz-trainer/quiz-trainer.conf");
        if (!QFileInfo(path).isFile())
            continue;
        const QSettings settings(path, QSettings::IniFormat);
        // Trimmed, so a value of blanks counts as unset and the next settings folder is tried.
        const QString results = settings.value(QStringLiteral("class/results")).toString().trimmed();
        if (!results.isEmpty())
            return results;
    }
    return std::nullopt;
}

}  // namespace

std::optional<QString> resultsFolderFor(const QuizLocation& quiz)
{
    // A bare "1.txt" has an empty parent path; "." stands for its folder.
    const std::filesystem::path quizFolder = quiz.taskFile.parent_path().empty() ? std::filesystem::path(".")
                                                                                  : quiz.taskFile.parent_path();
    // An absolute setting comes back as it is; "r" for a quiz in /q becomes /q/r.
    if (const auto set = systemSetting())
        return QDir(QString::fromStdString(quizFolder.string())).absoluteFilePath(*set);
    const std::optional<std::filesystem::path> found = QuizFileLocator(quizFolder).locate("итоги");
    std::error_code error;
    // With `error` given, a failed check returns false instead of throwing.
    if (!found || !std::filesystem::is_directory(*found, error))
        return std::nullopt;
    return QDir::cleanPath(QString::fromStdString(std::filesystem::absolute(*found, error).string()));
}

}  // namespace trainer
