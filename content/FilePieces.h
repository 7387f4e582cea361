#pragma once

#include "content/BytePieces.h"
#include "content/RegularFile.h"

#include <memory>

namespace trainer {

// An open regular file read through a buffer of a fixed size. Throws
// TaskFileError when a read fails or the file grows beyond
// kMaxTaskFileBytes while it is read.
class FilePieces final : public BytePieces {
public:
    // The file must stay open while the pieces are read.
    explicit FilePieces(RegularFile& file);

    void rewind() override;
    std::string_view bytes() const override;
    bool atEnd() const override;
    void advance(std::size_t count) override;

private:
    void fill();

    RegularFile& file_;
    std::unique_ptr<char[]> buffer_;
    std::size_t size_ = 0;
    long long read_ = 0;  // the bytes read from the file so far
    bool atEnd_ = false;
};

}  // namespace trainer
