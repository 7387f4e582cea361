/*
 * Polls a folder for attempt files and hands back the attempts that earlier looks have not
 * delivered. Each look opens the folder anew, passes over names already settled, reads the rest
 * into memory within the size limit and lets readAttemptFile judge the bytes. The verdict decides
 * how a name is remembered: settled names are not opened again, while cut-short ones wait with
 * their size for a change. The skip counts are then rebuilt from that memory, so they cover
 * earlier looks even when the folder can't be opened this time.
 */
#include "classroom/ClassFolderReader.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

namespace trainer {
namespace {

struct FileCloser {
    int fd;
    ~FileCloser() { ::close(fd); }
};

// closedir also closes the descriptor given to fdopendir, so folderFd must not be closed
// separately once the DIR exists.
struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

// The whole of a regular file not larger than `limit`, or nothing; its size
// in `size` whenever it could be opened.
std::optional<std::string> readSmallFile(int folderFd, const char* name, std::size_t limit, std::uintmax_t& size,
                                         bool& tooLarge)
{
    tooLarge = false;
    // O_NONBLOCK keeps the open from hanging on a FIFO that has no writer, and O_NOFOLLOW makes it
    // fail on a symbolic link.
    const int fd = ::openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    FileCloser closer{fd};
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    size = static_cast<std::uintmax_t>(status.st_size);
    if (size > limit) {
        tooLarge = true;
        return std::nullopt;
    }
    // The spare byte lets a file of unchanged size reach its end without growing the buffer: 100
    // bytes leave one of 101 free, and the next read returns 0.
    std::string bytes(static_cast<std::size_t>(size) + 1, '\0');
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            // It grew while read: take what fits, plus one byte to tell.
            if (got > limit) {
                tooLarge = true;
                return std::nullopt;
            }
            bytes.resize(std::min(limit + 1, bytes.size() * 2));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    size = got;
    return bytes;
}

}  // namespace

ClassFolderReader::ClassFolderReader(std::filesystem::path folder) : folder_(std::move(folder)) {}

FolderLook ClassFolderReader::lookAgain()
{
    FolderLook look;
    const int folderFd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        look.error = std::strerror(errno);
    } else {
        std::unique_ptr<DIR, DirCloser> dir(::fdopendir(folderFd));
        if (!dir) {
            // The error text is taken before close, which may change errno.
            look.error = std::strerror(errno);
            ::close(folderFd);
        } else {
            while (const dirent* entry = ::readdir(dir.get())) {
                const std::string name = entry->d_name;
                if (name.empty() || name.front() == '.' || done_.count(name))
                    continue;
                // Some file systems report no entry type, so DT_UNKNOWN passes here and fstat in
                // readSmallFile decides.
                if (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK)
                    continue;
                // A file cut short when last read is read again only once
                // its size has changed; any other file is opened straight
                // away, which tells its kind and size in one call less on
                // a network folder.
                const auto pending = cutShort_.find(name);
                if (pending != cutShort_.end()) {
                    struct stat status {};
                    if (::fstatat(folderFd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
                        pending->second == static_cast<std::uintmax_t>(status.st_size))
                        continue;
                }
                std::uintmax_t size = 0;
                bool tooLarge = false;
                const std::optional<std::string> bytes =
                    readSmallFile(folderFd, name.c_str(), kMaxAttemptFileBytes, size, tooLarge);
                if (tooLarge) {
                    cutShort_.erase(name);
                    done_[name] = SkipReason::TooLarge;
                    continue;
                }
                if (!bytes)
                    continue;  // gone, or unreadable for now: tried again next time
                AttemptFileContent content = readAttemptFile(*bytes);
                if (content.record) {
                    cutShort_.erase(name);
                    // The reason stored here is a filler: doneAttempts_ marks the name as read,
                    // and the count below passes it over.
                    done_[name] = SkipReason::NotAnAttempt;
                    doneAttempts_.insert(name);
                    look.newAttempts.push_back(std::move(*content.record));
                } else if (content.skipped == SkipReason::CutShort) {
                    // The size kept is the number of bytes read, so a file cut short at 500 bytes
                    // is left alone while it stays at 500 and read again at 900.
                    cutShort_[name] = size;
                } else {
                    cutShort_.erase(name);
                    done_[name] = content.skipped;
                }
            }
        }
    }
    for (const auto& [name, reason] : done_) {
        if (doneAttempts_.count(name))
            continue;
        switch (reason) {
        case SkipReason::NotAnAttempt: ++look.skipped.notAttempts; break;
        case SkipReason::CutShort: ++look.skipped.cutShort; break;
        case SkipReason::TooLarge: ++look.skipped.tooLarge; break;
        case SkipReason::Newer: ++look.skipped.newer; break;
        }
    }
    // Cut-short names are kept in cutShort_ and not in done_, so they are added here.
    look.skipped.cutShort += cutShort_.size();
    return look;
}

}  // namespace trainer
