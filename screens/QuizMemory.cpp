#include "screens/QuizMemory.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include <filesystem>
#include <system_error>

namespace trainer {
namespace {

const QString kLastQuizKey = QStringLiteral("quiz/last");

}  // namespace

QuizMemory::QuizMemory()
    : file_(QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                .filePath(QCoreApplication::organizationName() + QStringLiteral("/quiz-trainer.conf")))
{
}

std::optional<std::string> QuizMemory::lastQuiz() const
{
    const QString last = QSettings(file_, QSettings::IniFormat).value(kLastQuizKey).toString();
    if (last.isEmpty())
        return std::nullopt;
    return last.toStdString();
}

void QuizMemory::remember(const QuizLocation& quiz) const
{
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(quiz.taskFile, error).lexically_normal();
    QSettings settings(file_, QSettings::IniFormat);
    settings.setValue(kLastQuizKey, QString::fromStdString((error ? quiz.taskFile : full).string()));
    settings.sync();
}

}  // namespace trainer
