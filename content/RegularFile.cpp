/*
 * Owns one read-only descriptor. The constructor opens first and then checks kind and size on the
 * open descriptor, so the file checked is the file read even if the path changes meanwhile. Any
 * failure leaves descriptor_ at -1 and the reason in error_. Moving leaves -1 behind, so one
 * object alone closes the descriptor.
 */
#include "content/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace trainer {
namespace {

// Calls `readSome` again as long as a signal interrupts it: the number of
// bytes it read, or -1 with the errno value in `error`.
template <typename ReadSome>
long readUninterrupted(ReadSome readSome, int& error)
{
    for (;;) {
        const ssize_t got = readSome();
        if (got >= 0)
            return static_cast<long>(got);
        if (errno != EINTR) {
            error = errno;
            return -1;
        }
    }
}

}  // namespace

RegularFile::RegularFile(const std::filesystem::path& path, long long maxBytes)
{
    // Not blocking: opening a named pipe must not wait for a writer.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        error_ = errno;
        return;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        error_ = errno;
    else if (S_ISDIR(status.st_mode))
        error_ = EISDIR;
    else if (!S_ISREG(status.st_mode))
        error_ = EINVAL;
    else if (status.st_size > maxBytes)
        error_ = EFBIG;
    // The reason is already in error_, so a change of errno by closing does no harm. A file of
    // exactly maxBytes gets past this point.
    if (error_ != 0) {
        ::close(descriptor);
        return;
    }
    descriptor_ = descriptor;
    size_ = status.st_size;
}

RegularFile::~RegularFile()
{
    close();
}

RegularFile::RegularFile(RegularFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), error_(other.error_), size_(other.size_)
{
}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept
{
    // Without this check, assigning an object to itself would close the descriptor it is about to
    // keep.
    if (this != &other) {
        close();
        descriptor_ = std::exchange(other.descriptor_, -1);
        error_ = other.error_;
        size_ = other.size_;
    }
    return *this;
}

long RegularFile::read(char* into, std::size_t count)
{
    // A successful read leaves an earlier error_ in place, so error() describes this call only
    // when the result is -1.
    return readUninterrupted([&] { return ::read(descriptor_, into, count); }, error_);
}

bool RegularFile::rewind()
{
    if (::lseek(descriptor_, 0, SEEK_SET) == 0)
        return true;
    error_ = errno;
    return false;
}

void RegularFile::close()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
    descriptor_ = -1;
}

}  // namespace trainer
