/*
 * Shows a file as a window of bytes at the front of one buffer. rewind must come first, since
 * nothing is read before it; advance then drops used bytes and refills.
 */
#include "content/FilePieces.h"

#include "content/TaskFile.h"

#include <cerrno>
#include <cstring>

namespace trainer {
namespace {

// The part of a file held in memory at a time while it is read.
constexpr std::size_t kBufferBytes = 64 * 1024;

}  // namespace

FilePieces::FilePieces(RegularFile& file)
    : file_(file), buffer_(std::make_unique_for_overwrite<char[]>(kBufferBytes))
{
}

void FilePieces::rewind()
{
    if (!file_.rewind())
        throw TaskFileError(file_.error());
    size_ = 0;
    read_ = 0;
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
    // Moves the unused tail to the front; `count` must not exceed size_, or the subtraction wraps.
    std::memmove(buffer_.get(), buffer_.get() + count, size_ - count);
    size_ -= count;
    fill();
}

void FilePieces::fill()
{
    // A short read does not end the text; only a read of 0 bytes does.
    while (!atEnd_ && size_ < kBufferBytes) {
        const long got = file_.read(buffer_.get() + size_, kBufferBytes - size_);
        if (got < 0)
            throw TaskFileError(file_.error());
        atEnd_ = got == 0;
        size_ += static_cast<std::size_t>(got);
        read_ += got;
        if (read_ > kMaxTaskFileBytes)
            throw TaskFileError(EFBIG);
    }
}

}  // namespace trainer
