#pragma once

#include <string_view>

namespace trainer::text {

// Checks bytes handed over in pieces for well-formed UTF-8: no overlong
// forms, no surrogates, nothing above U+10FFFF. A character may be split
// between pieces.
class Utf8Validator {
public:
    // Checks the next bytes. Returns false once the bytes so far cannot
    // start well-formed UTF-8, and from then on.
    bool add(std::string_view bytes);

    // True when the bytes so far are well-formed UTF-8 that ends with a
    // whole character.
    bool complete() const;

    // True when a byte above 0x7F has been added.
    bool sawNonAscii() const { return sawNonAscii_; }

private:
    unsigned char state_ = 0;  // whole characters so far
    bool sawNonAscii_ = false;
};

}  // namespace trainer::text
