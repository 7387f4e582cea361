#include "content/FilePieces.h"

#include "content/TaskFileReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace trainer {
namespace {

// The part of a file held in memory at a time while it is read.
constexpr std::size_t kBufferBytes = 64 * 1024;

}  // namespace

FilePieces::FilePieces(const RegularFile& file, long long begin, long long end)
    : file_(file), begin_(begin), end_(end), buffer_(std::make_unique_for_overwrite<char[]>(kBufferBytes))
{
}

void FilePieces::rewind()
{
    size_ = 0;
    next_ = begin_;
    atEnd_ = false;
    fill();
}

std::string_view FilePieces::bytes() const
{
    return {buffer_.get(), size_};
}

bool FilePieces::atEnd() const
{
    return atEnd_;
}

void FilePieces::advance(std::size_t count)
{
    std::memmove(buffer_.get(), buffer_.get() + count, size_ - count);
    size_ -= count;
    fill();
}

void FilePieces::fill()
{
    while (!atEnd_ && size_ < kBufferBytes) {
        std::size_t wanted = kBufferBytes - size_;
        if (end_ != kToTheEnd)
            wanted = static_cast<std::size_t>(std::min<long long>(static_cast<long long>(wanted), end_ - next_));
        int error = 0;
        const long got = file_.readAt(buffer_.get() + size_, wanted, next_, error);
        if (got < 0)
            throw TaskFileError(error);
        atEnd_ = got == 0;
        size_ += static_cast<std::size_t>(got);
        next_ += got;
        if (next_ > kMaxTaskFileBytes)
            throw TaskFileError(EFBIG);
    }
}

}  // namespace trainer
