#include "screens/SafeFileWriter.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace trainer {
namespace {

// The reason for a failed system call in the user's words; `fallback` for
// an errno value without words of its own.
QString reasonOf(int error, const QString& fallback)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("на диске не осталось места");
    case EDQUOT:
        return QStringLiteral("исчерпана дисковая квота");
    case EACCES:
    case EPERM:
        return QStringLiteral("нет прав на запись");
    case EROFS:
        return QStringLiteral("диск открыт только для чтения");
    case EIO:
        return QStringLiteral("ошибка ввода-вывода");
    case ENAMETOOLONG:
        return QStringLiteral("слишком длинное имя");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("такой папки нет");
    case EFBIG:
        return QStringLiteral("файл слишком велик");
    default:
        return fallback.isEmpty() ? QStringLiteral("ошибка записи") : fallback;
    }
}

// Why a name that exists may not be written over; empty when it is a
// regular file (through any links) or nothing at all.
QString refusalOf(const QByteArray& name)
{
    struct stat link {};
    if (::lstat(name.constData(), &link) != 0)
        return {};
    struct stat target {};
    if (::stat(name.constData(), &target) != 0)
        return S_ISLNK(link.st_mode) ? QStringLiteral("это ссылка, которая никуда не ведёт") : QString();
    if (S_ISREG(target.st_mode))
        return {};
    const QString through = S_ISLNK(link.st_mode) ? QStringLiteral("это ссылка на ") : QStringLiteral("это ");
    if (S_ISDIR(target.st_mode))
        return through + QStringLiteral("папку, а не файл");
    if (S_ISFIFO(target.st_mode))
        return through + QStringLiteral("именованный канал, а не файл");
    if (S_ISCHR(target.st_mode) || S_ISBLK(target.st_mode))
        return through + QStringLiteral("устройство, а не файл");
    if (S_ISSOCK(target.st_mode))
        return through + QStringLiteral("сокет, а не файл");
    return through + QStringLiteral("не обычный файл");
}

// Writes all of `bytes` to the open descriptor and flushes them to the
// disk; 0 when they are there, else the errno value. A write that takes
// fewer bytes than asked is carried on; one that takes none is a failure.
int writeAndSync(int descriptor, const QByteArray& bytes)
{
    const char* from = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(descriptor, from, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : ENOSPC;
        from += written;
        left -= written;
    }
    if (::fsync(descriptor) != 0 && errno != EINVAL && errno != EROFS)
        return errno;
    return 0;
}

}  // namespace

QString writeWholeFile(const QString& path, const QByteArray& bytes)
{
    const QByteArray name = QFile::encodeName(path);
    if (const QString refusal = refusalOf(name); !refusal.isEmpty())
        return refusal;

    // QSaveFile writes into a temporary file beside the target and renames
    // it over the target only at commit(); destroying it uncommitted removes
    // the temporary file. Unbuffered, so that no byte waits in Qt's buffer
    // for a flush whose failure commit() would not see: the bytes go to the
    // descriptor here, where every failure is seen with its errno value.
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return reasonOf(errno, file.errorString());
    if (const int error = writeAndSync(file.handle(), bytes); error != 0)
        return reasonOf(error, file.errorString());
    errno = 0;
    if (!file.commit())
        return reasonOf(errno, file.errorString());
    return {};
}

}  // namespace trainer
