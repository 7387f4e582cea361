/*
 * A window from start_ to end_ slides over the bytes, empty until rewind() opens the first piece.
 */
#include "content/MemoryPieces.h"

#include <algorithm>

namespace trainer {

MemoryPieces::MemoryPieces(std::string_view bytes, std::size_t pieceSize)
    : bytes_(bytes), pieceSize_(std::max<std::size_t>(pieceSize, 1))
{
}

void MemoryPieces::rewind()
{
    start_ = 0;
    end_ = std::min(bytes_.size(), pieceSize_);
}

std::string_view MemoryPieces::bytes() const
{
    return bytes_.substr(start_, end_ - start_);
}

bool MemoryPieces::atEnd() const
{
    return end_ == bytes_.size();
}

void MemoryPieces::advance(std::size_t count)
{
    start_ += count;
    // Bytes not consumed stay in view: with pieces of 4, advance(3) turns 0..4 into 3..8.
    end_ = std::min(bytes_.size(), end_ + pieceSize_);
}

}  // namespace trainer
