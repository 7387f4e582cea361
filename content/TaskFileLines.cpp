#include "content/TaskFileLines.h"

namespace trainer {
namespace {

constexpr char kCtrlZ = '\x1A';
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

}  // namespace

TaskFileLines::Outcome TaskFileLines::read(BytePieces& pieces, LineReceiver& receiver, Start start)
{
    for (const bool windows1251 : {false, true}) {
        if (windows1251)
            receiver.restart();
        TaskFileLines lines(receiver, windows1251, start);
        pieces.rewind();
        for (;;) {
            std::size_t taken = 0;
            const Step step = lines.take(pieces.bytes(), pieces.atEnd(), taken);
            if (step == Step::Done)
                return {lines.decoding_, lines.endedByCtrlZ_};
            if (step == Step::NotUtf8)
                break;
            pieces.advance(taken);
        }
    }
    // Read as Windows-1251, any bytes reach their end.
    return {TextDecoding::Windows1251, false};
}

TaskFileLines::TaskFileLines(LineReceiver& receiver, bool windows1251, Start start)
    : receiver_(receiver),
      decoding_(windows1251 ? TextDecoding::Windows1251 : TextDecoding::Ascii),
      startTaken_(start == Start::AfterLineEnd)
{
}

// Takes what it can of `bytes`, which follow the bytes taken so far;
// `last` when nothing follows them. Sets `taken` to the number of bytes
// taken: the rest must be given again, with more after them. Takes at
// least one byte of any four or more.
TaskFileLines::Step TaskFileLines::take(std::string_view bytes, bool last, std::size_t& taken)
{
    taken = 0;
    if (const std::size_t end = bytes.find(kCtrlZ); end != std::string_view::npos) {
        bytes = bytes.substr(0, end);
        last = true;
        endedByCtrlZ_ = true;
    }
    if (!startTaken_) {
        if (bytes.size() < kUtf8Bom.size() && !last)
            return Step::More;
        startTaken_ = true;
        if (bytes.starts_with(kUtf8Bom)) {
            hasBom_ = true;
            bytes.remove_prefix(kUtf8Bom.size());
            taken = kUtf8Bom.size();
        }
    }
    // A CR at the end may be the start of its line's line end.
    if (!last && bytes.ends_with('\r'))
        bytes.remove_suffix(1);
    if (!decide(bytes, last))
        return Step::NotUtf8;
    handLines(bytes);
    taken += bytes.size();
    if (!last)
        return Step::More;
    receiver_.endText(encoding());
    return Step::Done;
}

// Checks the next bytes against UTF-8 before they are handed over. Returns
// false when bytes already handed over as UTF-8 prove not to be UTF-8.
bool TaskFileLines::decide(std::string_view bytes, bool last)
{
    if (decoding_ == TextDecoding::Windows1251)
        return true;
    if (validator_.add(bytes) && (!last || validator_.complete())) {
        if (validator_.sawNonAscii())
            decoding_ = TextDecoding::Utf8;
        return true;
    }
    if (decoding_ == TextDecoding::Utf8)
        return false;
    decoding_ = TextDecoding::Windows1251;
    return true;
}

void TaskFileLines::handLines(std::string_view bytes)
{
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        if (end == std::string_view::npos) {
            receiver_.addToLine(bytes, decoding_, false);
            inLine_ = true;
            return;
        }
        std::string_view piece = bytes.substr(0, end);
        if (piece.ends_with('\r'))
            piece.remove_suffix(1);
        if (!piece.empty())
            receiver_.addToLine(piece, decoding_, !inLine_);
        bytes.remove_prefix(end + 1);
        inLine_ = false;
        receiver_.endLine(decoding_);
    }
}

TaskFileEncoding TaskFileLines::encoding() const
{
    return decoding_ == TextDecoding::Utf8 || (decoding_ == TextDecoding::Ascii && hasBom_)
               ? TaskFileEncoding::Utf8
               : TaskFileEncoding::Windows1251;
}

}  // namespace trainer
