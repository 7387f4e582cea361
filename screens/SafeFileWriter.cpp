#include "screens/SafeFileWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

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
    case EOPNOTSUPP:
        return QStringLiteral("файловая система не позволяет такую запись");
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

// Closes a descriptor when it goes.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor()
    {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return descriptor_; }

private:
    int descriptor_;
};

// Writes all of `bytes` at the start of the open file; 0 when written,
// else the errno value.
int writeAt(int descriptor, const QByteArray& bytes)
{
    const char* from = bytes.constData();
    qint64 left = bytes.size();
    off_t offset = 0;
    while (left > 0) {
        const ssize_t written = ::pwrite(descriptor, from, size_t(left), offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : ENOSPC;
        from += written;
        offset += written;
        left -= written;
    }
    return 0;
}

// Makes the open file hold exactly `bytes`, flushed to the disk; 0 when it
// does, else the errno value.
int replaceContent(int descriptor, const QByteArray& bytes)
{
    if (const int error = writeAt(descriptor, bytes); error != 0)
        return error;
    if (::ftruncate(descriptor, off_t(bytes.size())) != 0)
        return errno;
    if (::fsync(descriptor) != 0 && errno != EINVAL && errno != EROFS)
        return errno;
    return 0;
}

// The whole content of the open file, read from its start; nothing with
// the errno value in `error` when it cannot be read.
std::optional<QByteArray> readAll(int descriptor, int& error)
{
    QByteArray bytes;
    char buffer[64 * 1024];
    off_t offset = 0;
    for (;;) {
        const ssize_t got = ::pread(descriptor, buffer, sizeof buffer, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = errno;
            return std::nullopt;
        }
        if (got == 0)
            return bytes;
        bytes.append(buffer, got);
        offset += got;
    }
}

// True when the writer may give a file it makes the group `group`.
bool mayTakeGroup(gid_t group)
{
    if (::getegid() == group)
        return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, groups.data());
    for (int i = 0; i < got; ++i)
        if (groups[static_cast<std::size_t>(i)] == group)
            return true;
    return false;
}

// The names of the extended attributes of the file `name` (links
// followed) or of the open file `descriptor`; nothing when they cannot be
// listed. A file system without them has none.
std::optional<std::set<std::string>> attributeNames(const QByteArray& name, int descriptor)
{
    for (;;) {
        const ssize_t size =
            descriptor >= 0 ? ::flistxattr(descriptor, nullptr, 0) : ::listxattr(name.constData(), nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP ? std::optional(std::set<std::string>()) : std::nullopt;
        std::vector<char> list(static_cast<std::size_t>(size) + 1);
        const ssize_t got = descriptor >= 0 ? ::flistxattr(descriptor, list.data(), list.size())
                                            : ::listxattr(name.constData(), list.data(), list.size());
        if (got < 0 && errno == ERANGE)
            continue;  // one was added meanwhile
        if (got < 0)
            return std::nullopt;
        std::set<std::string> names;
        for (const char* each = list.data(); each < list.data() + got; each += std::strlen(each) + 1)
            names.emplace(each);
        return names;
    }
}

// What a new file was given of the old file's.
enum class Given {
    All,
    // All as the file system shows them, but it sets owner, group and mode
    // itself (a network folder): they are the server's.
    AsShown,
    // Not all: the new file would lose something.
    NotAll,
};

// Gives the new file `descriptor` the owner, group, mode and extended
// attributes of the file `name` as `old` describes it, and no others.
// Owner and group are set only where they differ, so that a file system
// that sets none still takes the new file.
Given takeAttributes(const QByteArray& name, const struct stat& old, int descriptor)
{
    struct stat made {};
    if (::fstat(descriptor, &made) != 0)
        return Given::NotAll;
    if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid)
        && ::fchown(descriptor, old.st_uid, old.st_gid) != 0)
        return Given::NotAll;
    if (::fstat(descriptor, &made) != 0)
        return Given::NotAll;
    Given result = Given::All;
    if (::fchmod(descriptor, old.st_mode & 07777) != 0) {
        if ((made.st_mode & 07777) != (old.st_mode & 07777))
            return Given::NotAll;
        result = Given::AsShown;
    }
    const auto wanted = attributeNames(name, -1);
    if (!wanted)
        return Given::NotAll;
    for (const std::string& key : *wanted) {
        const ssize_t size = ::getxattr(name.constData(), key.c_str(), nullptr, 0);
        if (size < 0)
            return Given::NotAll;
        std::vector<char> value(static_cast<std::size_t>(size));
        const ssize_t got = ::getxattr(name.constData(), key.c_str(), value.data(), value.size());
        if (got < 0 || ::fsetxattr(descriptor, key.c_str(), value.data(), size_t(got), 0) != 0)
            return Given::NotAll;
    }
    const auto given = attributeNames({}, descriptor);
    if (!given)
        return Given::NotAll;
    for (const std::string& key : *given)
        if (!wanted->count(key) && ::fremovexattr(descriptor, key.c_str()) != 0)
            return Given::NotAll;
    return result;
}

// True when a new file can be given everything the file `old` describes
// has that a rename over it would lose.
bool mayBeMadeAnew(const struct stat& old)
{
    if (old.st_nlink != 1)
        return false;
    if (::geteuid() == 0)
        return true;
    return old.st_uid == ::geteuid() && mayTakeGroup(old.st_gid);
}

// Writes the file at `path` through a temporary file renamed over the
// name; with `old`, the file there, the temporary file takes that file's
// owner, group, mode and extended attributes first. An empty text when
// written, else the reason; nothing when the attributes could not be
// given, and nothing was written. `note` tells what the file system keeps
// for itself.
std::optional<QString> writeThroughRename(const QString& path, const QByteArray& bytes, const struct stat* old,
                                          QString& note)
{
    // QSaveFile writes into a temporary file beside the target and renames
    // it over the target only at commit(); destroying it uncommitted removes
    // the temporary file. Unbuffered, so that no byte waits in Qt's buffer
    // for a flush whose failure commit() would not see: the bytes go to the
    // descriptor here, where every failure is seen with its errno value.
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return reasonOf(errno, file.errorString());
    if (old) {
        const Given given = takeAttributes(QFile::encodeName(path), *old, file.handle());
        if (given == Given::NotAll)
            return std::nullopt;
        if (given == Given::AsShown)
            note = QStringLiteral("владельца, группу и права файла в этой папке задаёт сервер, а не программа");
    }
    if (const int error = writeAndSync(file.handle(), bytes); error != 0)
        return reasonOf(error, file.errorString());
    errno = 0;
    if (!file.commit())
        return reasonOf(errno, file.errorString());
    return QString();
}

// Writes `bytes` into the existing regular file `path` itself, which so
// keeps everything it has but its bytes. Its old bytes are first copied
// beside it and read back; a failure after that puts them back.
QString writeInPlace(const QString& path, const QByteArray& bytes)
{
    const QByteArray name = QFile::encodeName(path);
    const Descriptor file(::open(name.constData(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.get() < 0)
        return reasonOf(errno, {});
    struct stat opened {};
    if (::fstat(file.get(), &opened) != 0)
        return reasonOf(errno, {});
    if (!S_ISREG(opened.st_mode))
        return QStringLiteral("это не обычный файл");
    int error = 0;
    const auto previous = readAll(file.get(), error);
    if (!previous)
        return reasonOf(error, QStringLiteral("файл не читается"));

    // The copy of the old bytes, beside the file the name leads to.
    QTemporaryFile copy(QFileInfo(path).canonicalFilePath() + QStringLiteral(".XXXXXX"));
    copy.setAutoRemove(true);
    errno = 0;
    if (!copy.open())
        return reasonOf(errno, copy.errorString());
    if (const int copyError = writeAndSync(int(copy.handle()), *previous); copyError != 0)
        return reasonOf(copyError, copy.errorString());
    int readBackError = 0;
    if (readAll(int(copy.handle()), readBackError) != previous)
        return reasonOf(readBackError, QStringLiteral("копия файла не совпадает с ним"));

    // Room for the longer bytes is taken first where the file system can,
    // so that a full disk is found before the file changes.
    if (bytes.size() > previous->size() && ::fallocate(file.get(), FALLOC_FL_KEEP_SIZE, 0, off_t(bytes.size())) != 0
        && (errno == ENOSPC || errno == EDQUOT))
        return reasonOf(errno, {});
    if (const int writeError = replaceContent(file.get(), bytes); writeError != 0) {
        // A file system that writes no byte in place (a network folder)
        // leaves the file as it was.
        int unread = 0;
        if (readAll(file.get(), unread) == previous)
            return reasonOf(writeError, {});
        if (replaceContent(file.get(), *previous) != 0) {
            copy.setAutoRemove(false);
            return QStringLiteral("%1; прежнее содержимое файла сохранено в %2")
                .arg(reasonOf(writeError, {}), QDir::toNativeSeparators(copy.fileName()));
        }
        return reasonOf(writeError, {});
    }
    return {};
}

}  // namespace

QString writeWholeFile(const QString& path, const QByteArray& bytes, QString* note)
{
    QString noted;
    if (note)
        note->clear();
    const QByteArray name = QFile::encodeName(path);
    if (const QString refusal = refusalOf(name); !refusal.isEmpty())
        return refusal;
    struct stat old {};
    const bool exists = ::stat(name.constData(), &old) == 0;
    if (exists && !mayBeMadeAnew(old))
        return writeInPlace(path, bytes);
    if (auto reason = writeThroughRename(path, bytes, exists ? &old : nullptr, noted)) {
        if (note && reason->isEmpty())
            *note = noted;
        return *reason;
    }
    return writeInPlace(path, bytes);
}

QString writeWholeFileInside(const QString& folder, const QString& path, const QByteArray& bytes, QString* note)
{
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty())
        return reasonOf(ENOENT, {});
    const QFileInfo target(path);
    QString resolved;
    if (target.exists())
        resolved = target.canonicalFilePath();
    else if (!target.isSymLink()) {
        const QString parent = QFileInfo(target.absolutePath()).canonicalFilePath();
        if (!parent.isEmpty())
            resolved = QDir(parent).filePath(target.fileName());
    }
    // A link to nothing and a missing folder are refused by the writer.
    const QString inside = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    if (!resolved.isEmpty() && !resolved.startsWith(inside))
        return QStringLiteral("путь ведёт по ссылке за пределы папки викторины, в %1")
            .arg(QDir::toNativeSeparators(resolved));
    return writeWholeFile(path, bytes, note);
}

}  // namespace trainer
