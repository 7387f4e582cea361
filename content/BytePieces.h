#pragma once

#include <cstddef>
#include <string_view>

namespace trainer {

// The bytes of a text handed over a piece at a time, from the first byte
// to the last and again from the first when asked.
class BytePieces {
public:
    virtual ~BytePieces() = default;

    // Back to the first piece.
    virtual void rewind() = 0;

    // The bytes at hand: those not dropped yet, up to the end of the
    // latest piece. Valid until the next call.
    virtual std::string_view bytes() const = 0;

    // True when bytes() reach the end of the text.
    virtual bool atEnd() const = 0;

    // Drops the first `count` bytes at hand and adds the next piece.
    virtual void advance(std::size_t count) = 0;
};

}  // namespace trainer
