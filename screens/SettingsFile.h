#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>

namespace trainer {

// How long a settings file's lock is tried before the settings are left
// alone: well under a second, so that a lock that cannot be had (held by
// another program, a folder of that name, a stale one in a folder that
// cannot be written) never holds the program up.
inline constexpr std::chrono::milliseconds kSettingsLockWait{200};

// A small settings file in the user's settings folder, read and written so
// that nothing found there can hang or harm the program: what is not a
// regular file is never opened, and the lock beside it ("<file>.lock") is
// tried for kSettingsLockWait only.
class SettingsFile {
public:
    explicit SettingsFile(QString path);

    const QString& path() const { return path_; }

    // True when the file may be opened: it is missing, or it is a regular
    // file (through any links), and its lock is missing or a regular file
    // (no link).
    bool isSafe() const;

    // True when the lock could be taken now within kSettingsLockWait; it
    // is given back at once. For files another part of the toolkit writes
    // under that lock.
    bool lockIsFree() const;

    // The file's bytes, none when it is missing; nothing when it is
    // unreadable, not a regular file or larger than a settings file may be.
    std::optional<QByteArray> read() const;

    // Replaces the file's bytes whole (its folder made), under its lock.
    // False when the file is unsafe, the lock cannot be had or the write
    // fails; the file then stays as it was.
    bool write(const QByteArray& bytes) const;

private:
    QString path_;
};

}  // namespace trainer
