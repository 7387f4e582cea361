#include "delivery/Delivery.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace trainer {
namespace {

// Copies tried under other names before the delivery gives up.
constexpr int kMaxCopies = 100;

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

std::string copyName(const std::string& fileName, int copy)
{
    if (copy == 0)
        return fileName;
    const std::size_t dot = fileName.rfind('.');
    const std::size_t at = dot == std::string::npos ? fileName.size() : dot;
    return fileName.substr(0, at) + "-" + std::to_string(copy) + fileName.substr(at);
}

// Makes the file `path` (it must not exist) holding `text`, synced: 0, or
// the errno value of what failed. A file made whose write fails is removed
// again. Only system calls that are safe in a child process of a program
// with threads are made: no memory is allocated.
int writeNewFile(const char* path, const std::string& text)
{
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno;
    std::size_t written = 0;
    int error = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL && errno != ENOSYS)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        // The file made here a moment ago is cut short: it goes, so that a
        // full folder does not fill with empty names. Where it cannot be
        // removed the teacher's view skips it, and the attempt goes again
        // under the next name.
        ::unlink(path);
    }
    return error;
}

// writeNewFile in a child process, which is left to finish on its own
// when the program ends meanwhile. A network folder that stops answering
// holds a file call in the kernel until it answers, and a process cannot
// end while one of its threads waits there; the child waits instead, and
// the program's thread waits for the child in a wait that ending the
// program interrupts. Without a child process it is written here.
int writeNewFileApart(const std::string& path, const std::string& text)
{
    const pid_t child = ::fork();
    if (child < 0)
        return writeNewFile(path.c_str(), text);
    if (child == 0)
        ::_exit(writeNewFile(path.c_str(), text));
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return errno;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : EIO;
}

}  // namespace

QString deliverFile(const QString& folder, const std::string& fileName, const std::string& text)
{
    const std::string base = folder.toStdString() + "/";
    for (int copy = 0; copy < kMaxCopies; ++copy) {
        const std::string path = base + copyName(fileName, copy);
        const int error = writeNewFileApart(path, text);
        if (error == EEXIST)
            continue;
        return error == 0 ? QString() : errorText(error);
    }
    return QStringLiteral("в папке уже есть %1 файлов с именем этой попытки").arg(kMaxCopies);
}

DeliveryReport deliverOutbox(const Outbox& outbox)
{
    DeliveryReport report;
    for (const OutboxEntry& entry : outbox.entries()) {
        const QString problem = deliverFile(entry.resultsFolder, entry.fileName, entry.text);
        if (problem.isEmpty() && outbox.remove(entry)) {
            ++report.delivered;
        } else {
            ++report.waiting;
            if (!problem.isEmpty())
                report.problem = problem;
        }
    }
    return report;
}

}  // namespace trainer
