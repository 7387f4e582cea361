#pragma once

#include "content/QuizLocation.h"

#include <QString>

#include <optional>
#include <string>

namespace trainer {

// The last quiz the user opened, and the folders the quiz editor's file
// dialogs closed in, kept in the user's settings: the file
// quiz-trainer.conf in the folder named after the application's
// organisation below the user's configuration folder ($XDG_CONFIG_HOME, or
// ~/.config), as the folder is when the object is made. The file is read
// and written as a SettingsFile: what is found there never hangs the
// program, and when the file cannot be read or written the quiz is simply
// not remembered.
class QuizMemory {
public:
    QuizMemory();

    // The full path of the task file last remembered; nothing when there
    // is none or the settings cannot be read.
    std::optional<std::string> lastQuiz() const;

    // Remembers the task file of `quiz` by its full path, keeping whatever
    // else the file holds; does nothing when the file cannot be read, its
    // lock cannot be had or it cannot be written.
    void remember(const QuizLocation& quiz) const;

    // The folder the last file dialog of `kind` (a name of letters, such as
    // "pictures") closed in; nothing when none is remembered or the
    // settings cannot be read.
    std::optional<QString> dialogFolder(const QString& kind) const;
    // Remembers `folder`, made absolute, for the dialogs of `kind`, as
    // remember() keeps a quiz.
    void rememberDialogFolder(const QString& kind, const QString& folder) const;

    // The settings file.
    const QString& file() const { return file_; }

private:
    // The text of `key` in `group`; nothing when there is none or it is
    // empty, or the file cannot be read.
    std::optional<QString> value(const QByteArray& group, const QByteArray& key) const;
    // Sets `key` in `group` to `value`, keeping whatever else the file
    // holds; does nothing when the file cannot be read, its lock cannot be
    // had or it cannot be written.
    void setValue(const QByteArray& group, const QByteArray& key, const QString& value) const;

    QString file_;
};

}  // namespace trainer
