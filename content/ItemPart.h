#pragma once

#include "content/LineReceiver.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace trainer {

// The question or the answer part of an item line, handed over in pieces:
// its first kShortTextLength characters and, when asked for, the rest.
class ItemPart {
public:
    void clear();

    // Adds the next bytes of the part; keeps what is cut off when
    // `keepLost`. `whole` when they are the whole part and stay where they
    // are until the part is taken, so they need not be copied.
    void add(std::string_view bytes, TextDecoding decoding, bool keepLost, bool whole);

    // True when the part is longer than kShortTextLength characters.
    bool cut() const { return cut_; }

    // Whether the part holds a byte Windows-1251 leaves undefined. Known
    // only for a part added as Windows-1251 with `keepLost`.
    bool hasUndecodable() const;

    // The first kShortTextLength characters, as read.
    std::string_view kept() const { return kept_; }

    // The part as stored: its first kShortTextLength characters, decoded.
    std::string text(TextDecoding decoding) const;

    // What was cut off, when kept; empties it.
    std::string takeLost();

private:
    std::string_view kept_;  // as read, not decoded: in the bytes added or in keptCopy_
    std::string keptCopy_;
    std::string lost_;                          // decoded
    std::vector<std::size_t> lostUndecodable_;  // where in the pieces cut off; any at all matters
    std::size_t characters_ = 0;
    bool cut_ = false;
};

}  // namespace trainer
