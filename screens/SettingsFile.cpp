/*
 * Reads and replaces one small settings file, with a lock file beside it to keep writers apart.
 * write() makes the folder, checks both names, takes the lock and hands the bytes to
 * writeWholeFile(). read() takes no lock; it gives empty bytes for a missing file and nothing for
 * one it cannot use.
 */
#include "screens/SettingsFile.h"

#include "content/RegularFile.h"
#include "screens/SafeFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <cerrno>
#include <sys/stat.h>
#include <utility>

namespace trainer {
namespace {

// A settings file is a few lines; anything much larger is not one.
constexpr long long kMaxSettingsBytes = 1 << 20;

QString lockName(const QString& path)
{
    return path + QStringLiteral(".lock");
}

// True when nothing is named `path`, or, with `followLinks`, a regular file
// through any links; without it, a regular file that is no link.
bool missingOrRegular(const QString& path, bool followLinks)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat entry {};
    if (::lstat(name.constData(), &entry) != 0)
        return true;
    if (S_ISREG(entry.st_mode))
        return true;
    if (!S_ISLNK(entry.st_mode) || !followLinks)
        return false;
    // stat() follows the whole chain of links, so a link to nothing or to a folder gives false.
    return ::stat(name.constData(), &entry) == 0 && S_ISREG(entry.st_mode);
}

}  // namespace

SettingsFile::SettingsFile(QString path) : path_(std::move(path))
{
}

bool SettingsFile::isSafe() const
{
    return missingOrRegular(path_, true) && missingOrRegular(lockName(path_), false);
}

bool SettingsFile::lockIsFree() const
{
    if (!isSafe())
        return false;
    QLockFile lock(lockName(path_));
    // The lock is released as `lock` goes out of scope, so true tells only that it could be had at
    // that moment.
    return lock.tryLock(int(kSettingsLockWait.count()));
}

std::optional<QByteArray> SettingsFile::read() const
{
    struct stat entry {};
    if (::lstat(QFile::encodeName(path_).constData(), &entry) != 0 && errno == ENOENT)
        return QByteArray();
    if (!missingOrRegular(path_, true))
        return std::nullopt;
    RegularFile file(QFile::encodeName(path_).toStdString(), kMaxSettingsBytes);
    if (!file.isOpen())
        return std::nullopt;
    QByteArray bytes;
    char buffer[4096];
    for (;;) {
        const long got = file.read(buffer, sizeof buffer);
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return bytes;
        // Tested before the append, so `bytes` never grows past 1048576 bytes, even if the file
        // grows during reading.
        if (bytes.size() + got > kMaxSettingsBytes)
            return std::nullopt;
        bytes.append(buffer, got);
    }
}

bool SettingsFile::write(const QByteArray& bytes) const
{
    // The folder comes first because the lock file is created in it, and tryLock() fails where the
    // folder is missing.
    if (!QDir().mkpath(QFileInfo(path_).absolutePath()) || !isSafe())
        return false;
    QLockFile lock(lockName(path_));
    if (!lock.tryLock(int(kSettingsLockWait.count())))
        return false;
    return writeWholeFile(path_, bytes).isEmpty();
}

}  // namespace trainer
