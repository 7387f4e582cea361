#pragma once

#include "content/BytePieces.h"

namespace trainer {

// Bytes in memory, handed over a given number at a time.
class MemoryPieces final : public BytePieces {
public:
    // `pieceSize` below 1 counts as 1.
    MemoryPieces(std::string_view bytes, std::size_t pieceSize);

    void rewind() override;
    std::string_view bytes() const override;
    bool atEnd() const override;
    void advance(std::size_t count) override;

private:
    std::string_view bytes_;
    std::size_t pieceSize_;
    std::size_t start_ = 0;
    std::size_t end_ = 0;
};

}  // namespace trainer
