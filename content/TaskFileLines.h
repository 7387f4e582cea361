#pragma once

#include "content/BytePieces.h"
#include "content/LineReceiver.h"
#include "content/Utf8Validator.h"

#include <cstddef>
#include <string_view>

namespace trainer {

// The line source of a task file: turns its bytes, handed over in pieces
// of any size, into lines for a LineReceiver. Lines end at LF, with a CR
// before it dropped; a UTF-8 byte order mark at the start is skipped; a
// Ctrl-Z ends the text. Lines are handed over where they stand in the
// pieces whenever a line lies whole in them.
class TaskFileLines {
public:
    // Where the bytes handed over start.
    enum class Start {
        OfFile,       // a byte order mark may open them
        AfterLineEnd, // inside a file, right after a line feed: nothing is skipped
    };

    // How the text ended.
    struct Outcome {
        TextDecoding decoding;  // how the text was decoded in the end
        bool endedByCtrlZ;      // a Ctrl-Z ended it before its bytes did
    };

    // Hands the lines of `pieces` to `receiver` and ends the text; when
    // text read as UTF-8 proves not to be UTF-8, restarts the receiver and
    // hands the lines over again, from the first, as Windows-1251.
    static Outcome read(BytePieces& pieces, LineReceiver& receiver, Start start = Start::OfFile);

private:
    enum class Step {
        More,     // give the bytes not taken and the ones after them
        Done,     // the text has ended
        NotUtf8,  // text read as UTF-8 proved not to be UTF-8
    };

    TaskFileLines(LineReceiver& receiver, bool windows1251, Start start);

    Step take(std::string_view bytes, bool last, std::size_t& taken);
    bool decide(std::string_view bytes, bool last);
    void handLines(std::string_view bytes);
    TaskFileEncoding encoding() const;

    LineReceiver& receiver_;
    TextDecoding decoding_;
    text::Utf8Validator validator_;
    bool startTaken_ = false;
    bool hasBom_ = false;
    bool inLine_ = false;  // bytes of the line being read were handed over
    bool endedByCtrlZ_ = false;
};

}  // namespace trainer
