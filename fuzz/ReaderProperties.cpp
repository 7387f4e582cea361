/*
 * Checks the task file reader from outside: the bytes are parsed whole, and the result's topics,
 * line table and notes are tested for valid text, allowed lengths and line numbers that exist. The
 * same bytes are then read again through a small moving window, at a level of detail picked from
 * their length, and what that read gives must agree with the first. The first read is tested
 * before the comparison, so the second is judged against a result already found well formed.
 * Checks return a description of the first fault met, or nothing.
 */
#include "fuzz/ReaderProperties.h"

#include "content/BlockGrammar.h"
#include "content/BytePieces.h"
#include "content/TextCodec.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace trainer {
namespace {

// A limit in bytes, not characters: a cut through a multi-byte character does no harm, since its
// bytes are shown as escapes anyway.
constexpr std::size_t kShownBytes = 60;

// Bytes in memory, handed over a given number at a time, as a file is read
// through its buffer.
class BytesInPieces final : public BytePieces {
public:
    // Keeps a view, not a copy, so the bytes must outlive the object. The window is empty until
    // rewind() loads the first piece.
    BytesInPieces(std::string_view bytes, std::size_t pieceSize) : bytes_(bytes), pieceSize_(pieceSize) {}

    void rewind() override
    {
        start_ = 0;
        end_ = std::min(bytes_.size(), pieceSize_);
    }
    std::string_view bytes() const override { return bytes_.substr(start_, end_ - start_); }
    // True once the window reaches the last byte, even while bytes in it are still unconsumed.
    bool atEnd() const override { return end_ == bytes_.size(); }
    // Drops `count` bytes from the front and adds up to one piece at the back, so unconsumed bytes
    // stay in view and the window can grow. With 10 bytes in pieces of 4, the window 0-4 becomes
    // 3-8 after advance(3), then 8-10 after advance(5). `count` must not exceed the window's size,
    // or `end_ - start_` could wrap around.
    void advance(std::size_t count) override
    {
        start_ += count;
        end_ = std::min(bytes_.size(), end_ + pieceSize_);
    }

private:
    std::string_view bytes_;
    std::size_t pieceSize_;
    std::size_t start_ = 0;
    std::size_t end_ = 0;
};

// `bytes` as printable ASCII with other bytes escaped, shortened when long.
std::string shown(std::string_view bytes)
{
    std::string out = "\"";
    for (const char c : bytes.substr(0, kShownBytes)) {
        const auto b = static_cast<unsigned char>(c);
        // The quote and the backslash are escaped too, so an escape in the output can't be
        // mistaken for text of the input.
        if (b >= 0x20 && b < 0x7F && b != '"' && b != '\\') {
            out += c;
        } else {
            // Room for a backslash, "x", two hex digits and the closing null. `b` is unsigned, so
            // a byte such as 0xFF prints as two digits, not as a sign-extended number.
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", b);
            out += escape;
        }
    }
    out += '"';
    if (bytes.size() > kShownBytes)
        out += "... (" + std::to_string(bytes.size()) + " bytes)";
    return out;
}

std::string topicPlace(std::size_t topic)
{
    return "topic " + std::to_string(topic);
}

std::string itemPlace(std::size_t topic, std::size_t item)
{
    return topicPlace(topic) + " item " + std::to_string(item);
}

// The checks below describe a fault only once they find one, since the
// fuzzer runs them for every input.

std::string invalidText(std::string_view text, const std::string& what)
{
    return what + " is not valid UTF-8: " + shown(text);
}

bool isTooLong(std::string_view text)
{
    // A UTF-8 character takes at least one byte, so a text of no more bytes than the limit can't
    // be too long, and its characters needn't be counted.
    return text.size() > kShortTextLength && text::utf8Length(text) > kShortTextLength;
}

std::string longText(std::string_view text, const std::string& what)
{
    return what + " has " + std::to_string(text::utf8Length(text)) + " characters: " + shown(text);
}

bool isBadLine(std::size_t line, std::size_t lineCount)
{
    // Lines count from 1, so with a `lineCount` of 0 any line is bad.
    return line < 1 || line > lineCount;
}

std::string badLine(std::size_t line, std::size_t lineCount, const std::string& what)
{
    return what + " is on line " + std::to_string(line) + " of a file with " + std::to_string(lineCount) + " lines";
}

std::optional<std::string> findTopicFault(const tzadanie& topic, const TopicLines& where, std::size_t index,
                                          std::size_t lineCount)
{
    // Must come first: the loop below indexes `where.items` by the topic's items.
    if (where.items.size() != topic.items().size())
        return topicPlace(index) + " has " + std::to_string(topic.items().size()) + " items but "
               + std::to_string(where.items.size()) + " item lines";
    if (!text::isValidUtf8(topic.name))
        return invalidText(topic.name, topicPlace(index) + " name");
    if (!text::isValidUtf8(topic.picture))
        return invalidText(topic.picture, topicPlace(index) + " picture");
    if (isBadLine(where.name, lineCount))
        return badLine(where.name, lineCount, topicPlace(index) + " name");
    if (isBadLine(where.picture, lineCount))
        return badLine(where.picture, lineCount, topicPlace(index) + " picture");
    for (std::size_t i = 0; i < topic.items().size(); ++i) {
        const tvopros& item = topic.items()[i];
        // Pointers keep the two strings from being copied into the list.
        for (const auto& [text, part] : {std::pair{&item.question, " question"}, std::pair{&item.answer, " answer"}}) {
            if (!text::isValidUtf8(*text))
                return invalidText(*text, itemPlace(index, i) + part);
            // Length is measured after the UTF-8 check, so characters are counted in valid text.
            if (isTooLong(*text))
                return longText(*text, itemPlace(index, i) + part);
        }
        if (item.used)
            return itemPlace(index, i) + " is marked used";
        if (isBadLine(where.items[i], lineCount))
            return badLine(where.items[i], lineCount, itemPlace(index, i));
    }
    return std::nullopt;
}

// Lists of different length compare unequal, as both ends are passed. The first read has no item
// marked used by the time this runs, so comparing `used` holds the second read to the same rule.
bool sameItems(const tmas& a, const tmas& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const tvopros& x, const tvopros& y) {
        return x.question == y.question && x.answer == y.answer && x.used == y.used;
    });
}

bool sameTopics(const TaskFile& a, const TaskFile& b)
{
    return std::equal(a.topics.begin(), a.topics.end(), b.topics.begin(), b.topics.end(),
                      [](const tzadanie& x, const tzadanie& y) {
                          return x.name == y.name && x.picture == y.picture && sameItems(x.items(), y.items());
                      });
}

bool sameLines(const TaskFile& a, const TaskFile& b)
{
    return std::equal(a.lines.begin(), a.lines.end(), b.lines.begin(), b.lines.end(),
                      [](const TopicLines& x, const TopicLines& y) {
                          return x.name == y.name && x.picture == y.picture && x.items == y.items;
                      });
}

bool sameNotes(const TaskFile& a, const TaskFile& b)
{
    return std::equal(a.notes.begin(), a.notes.end(), b.notes.begin(), b.notes.end(),
                      [](const ReadNote& x, const ReadNote& y) {
                          return x.kind == y.kind && x.line == y.line && x.text == y.text;
                      });
}

}  // namespace

std::size_t readableLineCount(std::string_view bytes)
{
    // Without a 0x1A byte, find gives npos and the whole text is kept.
    bytes = bytes.substr(0, bytes.find('\x1A'));
    const auto ends = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
    // A last line without a line feed counts too: "a\nb" has 2 lines, "a\n" has 1 and empty text
    // 0. The test for empty text must precede back().
    return ends + (bytes.empty() || bytes.back() == '\n' ? 0 : 1);
}

// Needs a read that fills both topics and lines; a read of one without the other would be reported
// as a mismatch here.
std::optional<std::string> findTaskFileFault(const TaskFile& file, std::size_t lineCount)
{
    if (file.lines.size() != file.topics.size())
        return std::to_string(file.topics.size()) + " topics but " + std::to_string(file.lines.size())
               + " entries in the line table";
    for (std::size_t i = 0; i < file.topics.size(); ++i)
        if (auto fault = findTopicFault(file.topics[i], file.lines[i], i, lineCount))
            return fault;
    for (std::size_t i = 0; i < file.notes.size(); ++i) {
        const ReadNote& note = file.notes[i];
        if (!text::isValidUtf8(note.text))
            return invalidText(note.text, "note " + std::to_string(i) + " text");
        if (isBadLine(note.line, lineCount))
            return badLine(note.line, lineCount, "note " + std::to_string(i));
    }
    return std::nullopt;
}

TaskFile parseTaskFileInPieces(std::string_view bytes, std::size_t pieceSize, ReadDetail detail)
{
    // A piece size of 0 is raised to 1, as the window would otherwise never move forward over the
    // bytes.
    BytesInPieces pieces(bytes, std::max<std::size_t>(pieceSize, 1));
    return readTopics(pieces, detail);
}

std::size_t pieceSizeFor(std::string_view bytes)
{
    // Division and remainder come before the addition, so the result lies between 1 and
    // kMostPieceBytes; lengths 0 and 1 both give 1. Depending on the length alone, it is the same
    // each time a failing input is run again.
    return 1 + bytes.size() / 2 % kMostPieceBytes;
}

ReadDetail secondReadFor(std::string_view bytes)
{
    // A length of 6 gives ForAuthors, 7 TopicsOnly and 8 LinesOnly.
    switch (bytes.size() % 3) {
    case 0:
        return ReadDetail::ForAuthors;
    case 1:
        return ReadDetail::TopicsOnly;
    default:
        return ReadDetail::LinesOnly;
    }
}

std::optional<std::string> findReaderFault(std::string_view bytes)
{
    const TaskFile whole = parseTaskFile(bytes);
    if (auto fault = findTaskFileFault(whole, readableLineCount(bytes)))
        return fault;

    // A second read, handed over in small pieces as a file is read, must
    // give the same.
    const std::size_t pieceSize = pieceSizeFor(bytes);
    const ReadDetail detail = secondReadFor(bytes);
    const TaskFile second = parseTaskFileInPieces(bytes, pieceSize, detail);
    const auto fault = [&](const char* what) {
        const char* read = detail == ReadDetail::ForAuthors   ? "a second read"
                           : detail == ReadDetail::TopicsOnly ? "a read of the topics only"
                                                              : "a read of the lines only";
        return std::string(read) + ", in pieces of " + std::to_string(pieceSize) + " bytes, " + what;
    };
    if (second.encoding != whole.encoding)
        return fault("chose another encoding");
    // With no topics to compare, the line table must still equal that of the full read.
    if (detail == ReadDetail::LinesOnly) {
        if (!second.topics.empty())
            return fault("gave topics");
        if (!sameLines(whole, second))
            return fault("gave other line numbers");
        // A TaskFile holding just the expected notes, in their order, so that sameNotes can
        // compare kind, line and text.
        TaskFile closings;
        std::copy_if(whole.notes.begin(), whole.notes.end(), std::back_inserter(closings.notes),
                     [](const ReadNote& note) { return note.kind == ReadNote::Kind::BlockClosedByEnd; });
        if (!sameNotes(closings, second))
            return fault("gave other notes than the closing of the last block");
        return std::nullopt;
    }
    if (!sameTopics(whole, second))
        return fault("gave other topics");
    // Returns before the comparisons below, which would take the empty line table and notes for a
    // difference.
    if (detail == ReadDetail::TopicsOnly) {
        if (!second.lines.empty() || !second.notes.empty())
            return fault("gave line numbers or notes");
        return std::nullopt;
    }
    if (!sameLines(whole, second))
        return fault("gave other line numbers");
    if (!sameNotes(whole, second))
        return fault("gave other notes");
    return std::nullopt;
}

}  // namespace trainer
