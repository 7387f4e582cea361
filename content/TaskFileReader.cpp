#include "content/TaskFileReader.h"

#include "content/TextCodec.h"
#include "content/Utf8Validator.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace trainer {
namespace {

constexpr char kCtrlZ = '\x1A';
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kBlockEnd = "#";

// The part of a file held in memory at a time while it is read.
constexpr std::size_t kReadBufferBytes = 64 * 1024;

std::string errorText(int code)
{
    switch (code) {
    case ENOENT:
        return "File not found";
    case EACCES:
    case EPERM:
        return "File access denied";
    default:
        return "I/O error " + std::to_string(code);
    }
}

// Closes a file descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// How the text read so far is decoded. A file is UTF-8 when, as a whole,
// it is valid UTF-8 and either starts with a byte order mark or holds a
// byte above 0x7F; otherwise it is Windows-1251.
enum class Decoding {
    Ascii,        // nothing but ASCII so far, which both encodings read alike
    Utf8,         // valid UTF-8 with other characters so far
    Windows1251,  // not UTF-8
};

bool continuesCharacter(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The question or the answer part of an item line, handed over in pieces:
// its first kShortTextLength characters and, when asked for, the rest.
class ItemPart {
public:
    void clear()
    {
        keptCopy_.clear();
        kept_ = {};
        lost_.clear();
        lostUndecodable_.clear();
        characters_ = 0;
        cut_ = false;
    }

    // Adds the next bytes of the part; keeps what is cut off when `keepLost`.
    // `whole` when they are the whole part and stay where they are until
    // the part is taken, so they need not be copied.
    void add(std::string_view bytes, Decoding decoding, bool keepLost, bool whole)
    {
        std::size_t keep = 0;
        if (!cut_) {
            if (decoding == Decoding::Utf8) {
                // Bytes that continue the last character of earlier pieces
                // belong to it.
                while (keep < bytes.size() && continuesCharacter(bytes[keep]))
                    ++keep;
                const std::string_view rest = bytes.substr(keep);
                const std::size_t more = text::utf8PrefixLength(rest, kShortTextLength - characters_);
                characters_ += text::utf8Length(rest.substr(0, more));
                keep += more;
            } else {
                keep = std::min(bytes.size(), kShortTextLength - characters_);
                characters_ += keep;
            }
            cut_ = keep < bytes.size();
            if (whole) {
                kept_ = bytes.substr(0, keep);
            } else {
                keptCopy_.append(bytes.substr(0, keep));
                kept_ = keptCopy_;
            }
        }
        if (cut_ && keepLost) {
            if (decoding == Decoding::Windows1251)
                text::appendWindows1251(lost_, bytes.substr(keep), &lostUndecodable_);
            else
                lost_.append(bytes.substr(keep));
        }
    }

    bool cut() const { return cut_; }

    // Whether the part holds a byte Windows-1251 leaves undefined. Known
    // only for a part added as Windows-1251 with `keepLost`.
    bool hasUndecodable() const
    {
        return !lostUndecodable_.empty() || text::hasUndecodableWindows1251(kept_);
    }

    std::string_view kept() const { return kept_; }

    // The part as stored: its first kShortTextLength characters.
    std::string text(Decoding decoding) const
    {
        return decoding == Decoding::Windows1251 ? text::decodeWindows1251(kept_) : std::string(kept_);
    }

    // What was cut off, when kept; empties it.
    std::string takeLost() { return std::exchange(lost_, {}); }

private:
    std::string_view kept_;  // as read, not decoded: in the bytes added or in keptCopy_
    std::string keptCopy_;
    std::string lost_;  // decoded
    std::vector<std::size_t> lostUndecodable_;  // where in the pieces cut off; any at all matters
    std::size_t characters_ = 0;
    bool cut_ = false;
};

// Builds the topics of a task file from its bytes, handed over in pieces
// of any size. Lines end at LF with a CR before it dropped; a Ctrl-Z ends
// the text; empty lines after the last block start no topic.
class TaskFileParser {
public:
    enum class Step {
        More,     // give the bytes not taken and the ones after them
        Done,     // the text has ended: call finish()
        NotUtf8,  // text read as UTF-8 proved not to be UTF-8: read it all
                  // again with a parser made for Windows-1251
    };

    TaskFileParser(ReadDetail detail, bool windows1251)
        : forAuthors_(detail == ReadDetail::ForAuthors),
          decoding_(windows1251 ? Decoding::Windows1251 : Decoding::Ascii)
    {
    }

    // Takes what it can of `bytes`, which follow the bytes taken so far;
    // `last` when nothing follows them. Sets `taken` to the number of
    // bytes taken: the rest must be given again, with more after them.
    // Takes at least one byte of any four or more.
    Step take(std::string_view bytes, bool last, std::size_t& taken)
    {
        taken = 0;
        if (const std::size_t end = bytes.find(kCtrlZ); end != std::string_view::npos) {
            bytes = bytes.substr(0, end);
            last = true;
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
        // A CR at the end may be the end of its line's line end.
        if (!last && bytes.ends_with('\r'))
            bytes.remove_suffix(1);
        if (!decide(bytes, last))
            return Step::NotUtf8;
        ahead_ = {};
        takeLines(bytes);
        taken += bytes.size();
        if (!last)
            return Step::More;
        finishText();
        return Step::Done;
    }

    TaskFile finish()
    {
        file_.encoding = decoding_ == Decoding::Utf8 || (decoding_ == Decoding::Ascii && hasBom_)
                             ? TaskFileEncoding::Utf8
                             : TaskFileEncoding::Windows1251;
        return std::move(file_);
    }

private:
    enum class Expecting { Name, Picture, Item };

    // Checks the next bytes against UTF-8 before they are read. Returns
    // false when bytes already read as UTF-8 prove not to be UTF-8.
    bool decide(std::string_view bytes, bool last)
    {
        if (decoding_ == Decoding::Windows1251)
            return true;
        if (validator_.add(bytes) && (!last || validator_.complete())) {
            if (validator_.sawNonAscii())
                decoding_ = Decoding::Utf8;
            return true;
        }
        if (decoding_ == Decoding::Utf8)
            return false;
        decoding_ = Decoding::Windows1251;
        return true;
    }

    void takeLines(std::string_view bytes)
    {
        while (!bytes.empty()) {
            const std::size_t end = bytes.find('\n');
            if (end == std::string_view::npos) {
                addToLine(bytes, false);
                return;
            }
            // A line that starts and ends in these bytes is read where it
            // stands.
            const bool wholeLine = !inLine_;
            std::string_view piece = bytes.substr(0, end);
            if (piece.ends_with('\r'))
                piece.remove_suffix(1);
            if (!piece.empty())
                addToLine(piece, wholeLine);
            bytes.remove_prefix(end + 1);
            ahead_ = bytes;
            endLine();
        }
    }

    // The item lines of the block that starts `bytes`, up to its "#" line,
    // as far as `bytes` reach.
    static std::size_t itemLinesIn(std::string_view bytes)
    {
        std::size_t lines = 0;
        while (!bytes.empty()) {
            const std::size_t end = bytes.find('\n');
            std::string_view line = bytes.substr(0, end);
            if (line.ends_with('\r') && end != std::string_view::npos)
                line.remove_suffix(1);
            if (line == kBlockEnd || end == std::string_view::npos)
                break;
            ++lines;
            bytes.remove_prefix(end + 1);
        }
        return lines;
    }

    // Starts the next line of the text.
    void startLine()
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

    // Adds bytes, at least one, to the line being read; `wholeLine` when
    // they are the whole line and stay where they are until it ends.
    void addToLine(std::string_view piece, bool wholeLine)
    {
        if (!inLine_)
            startLine();
        if (!blockOpen_)
            openBlock();
        lineLength_ += piece.size();
        if (expecting_ == Expecting::Item) {
            addToItem(piece, wholeLine);
        } else if (wholeLine) {
            raw_ = piece;
        } else {
            rawCopy_.append(piece);
            raw_ = rawCopy_;
        }
    }

    void endLine()
    {
        if (!inLine_)
            startLine();
        inLine_ = false;
        if (!blockOpen_) {
            // Perhaps one of the empty lines after the last block.
            ++pendingEmptyLines_;
            return;
        }
        completeLine(lineNumber_);
    }

    // Starts a topic on the line being read, which has text: the empty
    // lines before it are its first lines.
    void openBlock()
    {
        blockOpen_ = true;
        expecting_ = Expecting::Name;
        file_.topics.emplace_back();
        if (forAuthors_)
            file_.lines.emplace_back();
        const std::size_t first = lineNumber_ - pendingEmptyLines_;
        for (std::size_t line = first; line < lineNumber_; ++line)
            completeLine(line);
        pendingEmptyLines_ = 0;
    }

    void completeLine(std::size_t line)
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

    // Makes room for the items of the block whose picture line has just
    // ended, as far as the bytes at hand show them.
    void reserveItems()
    {
        const std::size_t items = itemLinesIn(ahead_);
        file_.topics.back().items.reserve(items);
        if (forAuthors_)
            file_.lines.back().items.reserve(items);
    }

    // The name or picture line, taken whole.
    std::string decodeLine(std::size_t line)
    {
        if (decoding_ != Decoding::Windows1251)
            return std::string(raw_);
        if (!forAuthors_)
            return text::decodeWindows1251(raw_);
        offsets_.clear();
        std::string decoded = text::decodeWindows1251(raw_, &offsets_);
        if (!offsets_.empty())
            file_.notes.push_back({ReadNote::Kind::UndecodableByte, line, {}});
        return decoded;
    }

    // Item lines split at the first "-"; without one, the whole line is
    // the answer.
    void addToItem(std::string_view piece, bool wholeLine)
    {
        if (!dashSeen_) {
            const std::size_t dash = piece.find('-');
            if (dash == std::string_view::npos) {
                beforeDash_.add(piece, decoding_, forAuthors_, wholeLine);
                return;
            }
            beforeDash_.add(piece.substr(0, dash), decoding_, forAuthors_, wholeLine);
            dashSeen_ = true;
            piece.remove_prefix(dash + 1);
        }
        afterDash_.add(piece, decoding_, forAuthors_, wholeLine);
    }

    void addItem(std::size_t line)
    {
        ItemPart& answer = dashSeen_ ? afterDash_ : beforeDash_;
        tvopros item;
        if (dashSeen_)
            item.question = beforeDash_.text(decoding_);
        item.answer = answer.text(decoding_);
        file_.topics.back().items.push_back(std::move(item));
        if (!forAuthors_)
            return;
        file_.lines.back().items.push_back(line);
        // In the order of a line decoded whole: an undecodable byte first,
        // then the question's cut, then the answer's.
        if (decoding_ == Decoding::Windows1251
            && (beforeDash_.hasUndecodable() || afterDash_.hasUndecodable()))
            file_.notes.push_back({ReadNote::Kind::UndecodableByte, line, {}});
        if (dashSeen_ && beforeDash_.cut())
            file_.notes.push_back({ReadNote::Kind::TextCut, line, beforeDash_.takeLost()});
        if (answer.cut())
            file_.notes.push_back({ReadNote::Kind::TextCut, line, answer.takeLost()});
    }

    // The text has ended: a last line without a line end is a line, and a
    // block without its "#" line ends here. A missing picture line is
    // empty and counts as the last line.
    void finishText()
    {
        if (inLine_) {
            inLine_ = false;
            completeLine(lineNumber_);
        }
        if (!blockOpen_)
            return;
        if (expecting_ == Expecting::Picture && forAuthors_)
            file_.lines.back().picture = lineNumber_;
        if (forAuthors_)
            file_.notes.push_back({ReadNote::Kind::BlockClosedByEnd, lineNumber_, {}});
        blockOpen_ = false;
    }

    const bool forAuthors_;
    Decoding decoding_;
    text::Utf8Validator validator_;
    bool startTaken_ = false;
    bool hasBom_ = false;
    TaskFile file_;

    Expecting expecting_ = Expecting::Name;
    bool blockOpen_ = false;
    std::size_t pendingEmptyLines_ = 0;

    // The bytes at hand after the last line end taken, in the bytes being
    // taken.
    std::string_view ahead_;

    // The line being read.
    std::size_t lineNumber_ = 0;  // 1-based; lines started so far
    bool inLine_ = false;
    std::size_t lineLength_ = 0;
    std::string_view raw_;  // a name or picture line, as read: in the bytes taken or in rawCopy_
    std::string rawCopy_;
    bool dashSeen_ = false;
    ItemPart beforeDash_;
    ItemPart afterDash_;
    std::vector<std::size_t> offsets_;
};

// Bytes in memory, handed over a given number at a time.
class MemoryPieces {
public:
    MemoryPieces(std::string_view bytes, std::size_t pieceSize)
        : bytes_(bytes), pieceSize_(std::max<std::size_t>(pieceSize, 1))
    {
    }

    void rewind()
    {
        start_ = 0;
        end_ = std::min(bytes_.size(), pieceSize_);
    }
    std::string_view bytes() const { return bytes_.substr(start_, end_ - start_); }
    bool atEnd() const { return end_ == bytes_.size(); }
    // Drops the first `count` bytes and adds the next piece.
    void advance(std::size_t count)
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

// A regular file read through a buffer of kReadBufferBytes. Throws
// TaskFileError when a read fails or the file grows beyond
// kMaxTaskFileBytes.
class FilePieces {
public:
    explicit FilePieces(int fd) : fd_(fd), buffer_(std::make_unique_for_overwrite<char[]>(kReadBufferBytes)) {}

    void rewind()
    {
        if (::lseek(fd_, 0, SEEK_SET) != 0)
            throw TaskFileError(errno);
        size_ = 0;
        total_ = 0;
        atEnd_ = false;
        fill();
    }
    std::string_view bytes() const { return {buffer_.get(), size_}; }
    bool atEnd() const { return atEnd_; }
    // Drops the first `count` bytes and reads on.
    void advance(std::size_t count)
    {
        std::memmove(buffer_.get(), buffer_.get() + count, size_ - count);
        size_ -= count;
        fill();
    }

private:
    void fill()
    {
        while (!atEnd_ && size_ < kReadBufferBytes) {
            const ssize_t n = ::read(fd_, buffer_.get() + size_, kReadBufferBytes - size_);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                throw TaskFileError(errno);
            }
            atEnd_ = n == 0;
            size_ += static_cast<std::size_t>(n);
            total_ += static_cast<std::size_t>(n);
            // The file may grow while it is read.
            if (total_ > static_cast<std::size_t>(kMaxTaskFileBytes))
                throw TaskFileError(EFBIG);
        }
    }

    int fd_;
    std::unique_ptr<char[]> buffer_;
    std::size_t size_ = 0;
    std::size_t total_ = 0;
    bool atEnd_ = false;
};

// Hands the bytes of `pieces` to a parser to their end, and once more from
// the start when text read as UTF-8 proves not to be UTF-8.
template <typename Pieces>
TaskFile parsePieces(Pieces& pieces, ReadDetail detail)
{
    for (const bool windows1251 : {false, true}) {
        TaskFileParser parser(detail, windows1251);
        pieces.rewind();
        for (;;) {
            std::size_t taken = 0;
            const TaskFileParser::Step step = parser.take(pieces.bytes(), pieces.atEnd(), taken);
            if (step == TaskFileParser::Step::Done)
                return parser.finish();
            if (step == TaskFileParser::Step::NotUtf8)
                break;
            pieces.advance(taken);
        }
    }
    // A parser made for Windows-1251 reads any bytes to their end.
    return {};
}

}  // namespace

TaskFileError::TaskFileError(int code) : std::runtime_error(errorText(code)), code_(code) {}

TaskFile parseTaskFile(std::string_view bytes, ReadDetail detail)
{
    return parseTaskFileInPieces(bytes, bytes.size(), detail);
}

TaskFile parseTaskFileInPieces(std::string_view bytes, std::size_t pieceSize, ReadDetail detail)
{
    MemoryPieces pieces(bytes, pieceSize);
    return parsePieces(pieces, detail);
}

TaskFile readTaskFile(const std::string& path, ReadDetail detail)
{
    // Not blocking: opening a named pipe must not wait for a writer.
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0)
        throw TaskFileError(errno);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        throw TaskFileError(errno);
    if (S_ISDIR(info.st_mode))
        throw TaskFileError(EISDIR);
    if (!S_ISREG(info.st_mode))
        throw TaskFileError(EINVAL);
    if (info.st_size > kMaxTaskFileBytes)
        throw TaskFileError(EFBIG);
    FilePieces pieces(fd.get());
    return parsePieces(pieces, detail);
}

}  // namespace trainer
