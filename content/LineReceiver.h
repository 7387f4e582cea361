#pragma once

#include "content/TaskFile.h"

#include <string_view>

namespace trainer {

// How the text handed over so far is decoded. A text is UTF-8 when, as a
// whole, it is valid UTF-8 and either starts with a byte order mark or
// holds a byte above 0x7F; otherwise it is Windows-1251.
enum class TextDecoding {
    Ascii,        // nothing but ASCII so far, which both encodings read alike
    Utf8,         // valid UTF-8 with other characters so far
    Windows1251,  // not UTF-8
};

// What the line source of a task file hands on, in the order of the text:
// the bytes of each line without its line end, in one or more pieces, the
// end of each line, and the end of the text. Each call carries how the
// text is decoded so far; bytes are handed over only once they are known
// to read alike whatever the rest of the text proves to be, except that
// text taken for UTF-8 may prove not to be, and then restart() comes.
class LineReceiver {
public:
    virtual ~LineReceiver() = default;

    // The next bytes of the line being read: at least one, none of them a
    // line feed. `whole` when they are the whole line and stay where they
    // are until the line ends, so they need not be copied.
    virtual void addToLine(std::string_view bytes, TextDecoding decoding, bool whole) = 0;

    // The line being read ends; it is empty when nothing was added to it.
    virtual void endLine(TextDecoding decoding) = 0;

    // The text ends after what was handed over. A line with bytes added
    // and no end is the last line.
    virtual void endText(TaskFileEncoding encoding) = 0;

    // Everything handed over so far is void: the lines come again from the
    // first, decoded as Windows-1251.
    virtual void restart() = 0;
};

}  // namespace trainer
