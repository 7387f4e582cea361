#include "content/BlockGrammar.h"

#include "content/TextCodec.h"

#include <algorithm>
#include <utility>

namespace trainer {
namespace {

constexpr std::string_view kBlockEnd = "#";

// Room made at once for the first topics of a text, so that a small quiz
// does not grow its lists one step at a time.
constexpr std::size_t kFirstTopics = 8;

// Room made at once for the first notes for authors.
constexpr std::size_t kFirstNotes = 8;

// Room made for the items of a block whose "#" line lies past the bytes at
// hand, at the least.
constexpr std::size_t kFewestItems = 4;

// Room for the item lines of the block that starts `bytes`: as many as
// there are up to its "#" line or, when `bytes` stop before it, as many as
// they show and kFewestItems at the least.
std::size_t itemRoomIn(std::string_view bytes)
{
    std::size_t lines = 0;
    for (;;) {
        const std::size_t end = bytes.find('\n');
        if (end == std::string_view::npos)
            return std::max(lines, kFewestItems);
        std::string_view line = bytes.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line == kBlockEnd)
            return lines;
        ++lines;
        bytes.remove_prefix(end + 1);
    }
}

}  // namespace

BlockGrammar::BlockGrammar(ReadDetail detail) : detail_(detail), forAuthors_(detail == ReadDetail::ForAuthors) {}

void BlockGrammar::restart()
{
    *this = BlockGrammar(detail_);
}

TaskFile BlockGrammar::take()
{
    return std::move(file_);
}

void BlockGrammar::startLine()
{
    ++lineNumber_;
    inLine_ = true;
    lineLength_ = 0;
    rawCopy_.clear();
    raw_ = {};
    dashSeen_ = false;
    beforeDash_.clear();
    afterDash_.clear();
}

void BlockGrammar::addToLine(std::string_view bytes, TextDecoding decoding, bool whole)
{
    decoding_ = decoding;
    if (!inLine_)
        startLine();
    if (!blockOpen_)
        openBlock();
    lineLength_ += bytes.size();
    if (expecting_ == Expecting::Item) {
        addToItem(bytes, whole);
    } else if (whole) {
        raw_ = bytes;
    } else {
        rawCopy_.append(bytes);
        raw_ = rawCopy_;
    }
}

void BlockGrammar::endLine(std::string_view ahead, TextDecoding decoding)
{
    decoding_ = decoding;
    if (!inLine_)
        startLine();
    inLine_ = false;
    if (!blockOpen_) {
        // Perhaps one of the empty lines after the last block.
        ++pendingEmptyLines_;
        return;
    }
    ahead_ = ahead;
    completeLine(lineNumber_);
    ahead_ = {};
}

// Starts a topic on the line being read, which has text: the empty lines
// before it are its first lines.
void BlockGrammar::openBlock()
{
    blockOpen_ = true;
    expecting_ = Expecting::Name;
    if (file_.topics.empty())
        file_.topics.reserve(kFirstTopics);
    file_.topics.emplace_back();
    if (forAuthors_) {
        if (file_.lines.empty())
            file_.lines.reserve(kFirstTopics);
        file_.lines.emplace_back();
    } else {
        if (!itemTexts_)
            itemTexts_ = std::make_shared<ItemTextStore>();
        file_.topics.back().encoded = EncodedItems(itemTexts_);
    }
    const std::size_t first = lineNumber_ - pendingEmptyLines_;
    for (std::size_t line = first; line < lineNumber_; ++line)
        completeLine(line);
    pendingEmptyLines_ = 0;
}

void BlockGrammar::completeLine(std::size_t line)
{
    switch (expecting_) {
    case Expecting::Name:
        file_.topics.back().name = decodeLine(line);
        if (forAuthors_)
            file_.lines.back().name = line;
        expecting_ = Expecting::Picture;
        break;
    case Expecting::Picture:
        file_.topics.back().picture = decodeLine(line);
        if (forAuthors_)
            file_.lines.back().picture = line;
        expecting_ = Expecting::Item;
        reserveItems();
        break;
    case Expecting::Item:
        if (lineLength_ == kBlockEnd.size() && beforeDash_.kept() == kBlockEnd) {
            blockOpen_ = false;
            expecting_ = Expecting::Name;
        } else {
            addItem(line);
        }
        break;
    }
}

// Makes room for the items of the block whose picture line has just ended.
void BlockGrammar::reserveItems()
{
    if (!forAuthors_)
        return;
    const std::size_t items = itemRoomIn(ahead_);
    file_.topics.back().items.reserve(items);
    file_.lines.back().items.reserve(items);
}

// The name or picture line, taken whole.
std::string BlockGrammar::decodeLine(std::size_t line)
{
    if (decoding_ != TextDecoding::Windows1251)
        return std::string(raw_);
    if (!forAuthors_)
        return text::decodeWindows1251(raw_);
    offsets_.clear();
    std::string decoded = text::decodeWindows1251(raw_, &offsets_);
    if (!offsets_.empty())
        addNote(ReadNote::Kind::UndecodableByte, line);
    return decoded;
}

void BlockGrammar::addToItem(std::string_view piece, bool whole)
{
    if (!dashSeen_) {
        const std::size_t dash = piece.find('-');
        if (dash == std::string_view::npos) {
            beforeDash_.add(piece, decoding_, forAuthors_, whole);
            return;
        }
        beforeDash_.add(piece.substr(0, dash), decoding_, forAuthors_, whole);
        dashSeen_ = true;
        piece.remove_prefix(dash + 1);
    }
    afterDash_.add(piece, decoding_, forAuthors_, whole);
}

void BlockGrammar::addItem(std::size_t line)
{
    ItemPart& answer = dashSeen_ ? afterDash_ : beforeDash_;
    if (!forAuthors_) {
        file_.topics.back().encoded.add(dashSeen_ ? beforeDash_.kept() : std::string_view(), answer.kept());
        return;
    }
    tvopros item;
    if (dashSeen_)
        item.question = beforeDash_.text(decoding_);
    item.answer = answer.text(decoding_);
    file_.topics.back().items.push_back(std::move(item));
    file_.lines.back().items.push_back(line);
    // In the order of a line decoded whole: an undecodable byte first, then
    // the question's cut, then the answer's.
    if (decoding_ == TextDecoding::Windows1251 && (beforeDash_.hasUndecodable() || afterDash_.hasUndecodable()))
        addNote(ReadNote::Kind::UndecodableByte, line);
    if (dashSeen_ && beforeDash_.cut())
        addNote(ReadNote::Kind::TextCut, line, beforeDash_.takeLost());
    if (answer.cut())
        addNote(ReadNote::Kind::TextCut, line, answer.takeLost());
}

void BlockGrammar::addNote(ReadNote::Kind kind, std::size_t line, std::string text)
{
    if (file_.notes.empty())
        file_.notes.reserve(kFirstNotes);
    file_.notes.push_back({kind, line, std::move(text)});
}

void BlockGrammar::endText(TaskFileEncoding encoding)
{
    endedBetweenBlocks_ = !inLine_ && !blockOpen_ && pendingEmptyLines_ == 0;
    file_.encoding = encoding;
    for (tzadanie& topic : file_.topics)
        topic.encoded.setWindows1251(encoding == TaskFileEncoding::Windows1251);
    if (inLine_) {
        inLine_ = false;
        completeLine(lineNumber_);
    }
    if (!blockOpen_)
        return;
    if (expecting_ == Expecting::Picture && forAuthors_)
        file_.lines.back().picture = lineNumber_;
    if (forAuthors_)
        addNote(ReadNote::Kind::BlockClosedByEnd, lineNumber_);
    blockOpen_ = false;
}

}  // namespace trainer
