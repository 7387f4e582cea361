#pragma once

#include "content/BytePieces.h"
#include "content/RegularFile.h"

#include <memory>

namespace trainer {

// An open regular file, or a stretch of it, read through a buffer of a
// fixed size. Throws TaskFileError when a read fails or the file grows
// beyond kMaxTaskFileBytes while it is read. Reading does not move where
// the file's own read() stands, so several pieces may read one file at
// once, each on a thread of its own.
class FilePieces final : public BytePieces {
public:
    // The bytes from `begin` up to `end`, or to the end of the file when
    // `end` is kToTheEnd. The file must stay open while the pieces are read.
    explicit FilePieces(const RegularFile& file, long long begin = 0, long long end = kToTheEnd);

    static constexpr long long kToTheEnd = -1;

    void rewind() override;
    std::string_view bytes() const override;
    bool atEnd() const override;
    void advance(std::size_t count) override;

private:
    void fill();

    const RegularFile& file_;
    long long begin_;
    long long end_;
    std::unique_ptr<char[]> buffer_;
    std::size_t size_ = 0;
    long long next_ = 0;  // the offset of the byte after the buffer's
    bool atEnd_ = false;
};

}  // namespace trainer
