#pragma once

#include "content/QuizLocation.h"

#include <QString>

#include <optional>
#include <string>

namespace trainer {

// The last quiz the user opened, kept in the user's settings: the file
// quiz-trainer.conf in the folder named after the application's
// organisation below the user's configuration folder ($XDG_CONFIG_HOME, or
// ~/.config), as the folder is when the object is made.
class QuizMemory {
public:
    QuizMemory();

    // The full path of the task file last remembered; nothing when there
    // is none.
    std::optional<std::string> lastQuiz() const;

    // Remembers the task file of `quiz` by its full path.
    void remember(const QuizLocation& quiz) const;

    // The settings file.
    const QString& file() const { return file_; }

private:
    QString file_;
};

}  // namespace trainer
