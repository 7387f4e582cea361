#include "content/TaskFileReader.h"

#include "content/TextCodec.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trainer {
namespace {

constexpr char kCtrlZ = '\x1A';
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kBlockEnd = "#";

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

bool hasMultiByteSequence(std::string_view bytes)
{
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Walks the lines of a text, split at LF with a CR before it dropped. A
// final line end does not start another line.
class LineCursor {
public:
    explicit LineCursor(std::string_view text) : text_(text) {}

    bool atEnd() const { return position_ >= text_.size(); }
    std::size_t position() const { return position_; }
    // Lines taken so far; at the end, the number of lines in the text.
    std::size_t taken() const { return taken_; }

    // The next line. Expects !atEnd().
    std::string_view take()
    {
        const std::size_t start = position_;
        std::size_t end = text_.find('\n', start);
        if (end == std::string_view::npos) {
            end = text_.size();
            position_ = end;
        } else {
            position_ = end + 1;
            if (end > start && text_[end - 1] == '\r')
                --end;
        }
        ++taken_;
        return text_.substr(start, end - start);
    }

private:
    std::string_view text_;
    std::size_t position_ = 0;
    std::size_t taken_ = 0;
};

// Where the empty lines at the end of `text` begin: the text from there on
// is nothing but line ends.
std::size_t trailingEmptyLinesStart(std::string_view text)
{
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] == '\n') {
        --end;
        if (end > 0 && text[end - 1] == '\r')
            --end;
    }
    return end;
}

// Takes the lines up to and including the next "#" line, or to the end,
// into `lines` (the "#" line left out). Returns true when a "#" line was
// found.
bool takeBlockItems(LineCursor& cursor, std::vector<std::pair<std::string_view, std::size_t>>& lines)
{
    lines.clear();
    while (!cursor.atEnd()) {
        const std::size_t lineNo = cursor.taken() + 1;
        const std::string_view line = cursor.take();
        if (line == kBlockEnd)
            return true;
        lines.emplace_back(line, lineNo);
    }
    return false;
}

// Cuts `text` to the short-text length, noting what is lost.
std::string shortText(std::string_view text, std::size_t lineNo, std::vector<ReadNote>& notes)
{
    if (text.size() <= kShortTextLength)
        return std::string(text);
    const std::size_t keep = text::utf8PrefixLength(text, kShortTextLength);
    if (keep < text.size())
        notes.push_back({ReadNote::Kind::TextCut, lineNo, std::string(text.substr(keep))});
    return std::string(text.substr(0, keep));
}

// Decodes lines and records any byte the code page cannot show.
class LineDecoder {
public:
    LineDecoder(TaskFileEncoding encoding, std::vector<ReadNote>& notes) : encoding_(encoding), notes_(notes) {}

    // The whole line.
    std::string operator()(std::string_view raw, std::size_t lineNo)
    {
        if (encoding_ == TaskFileEncoding::Utf8)
            return std::string(raw);
        offsets_.clear();
        std::string decoded = text::decodeWindows1251(raw, &offsets_);
        if (!offsets_.empty())
            notes_.push_back({ReadNote::Kind::UndecodableByte, lineNo, {}});
        return decoded;
    }

    // The item on an item line: split at the first "-", each part cut to
    // the short-text length.
    tvopros item(std::string_view raw, std::size_t lineNo)
    {
        tvopros item;
        const std::size_t dash = raw.find('-');
        const std::string_view question = dash == std::string_view::npos ? std::string_view() : raw.substr(0, dash);
        const std::string_view answer = dash == std::string_view::npos ? raw : raw.substr(dash + 1);
        if (encoding_ == TaskFileEncoding::Utf8) {
            if (dash != std::string_view::npos)
                item.question = shortText(question, lineNo, notes_);
            item.answer = shortText(answer, lineNo, notes_);
            return item;
        }
        // One byte is one character in this code page, so the cut is made
        // before decoding. Notes keep the order of a whole-line decode: an
        // undecodable byte first, then the question's cut, then the answer's.
        offsets_.clear();
        std::string questionLost;
        std::string answerLost;
        item.question = decodeCut(question, questionLost);
        item.answer = decodeCut(answer, answerLost);
        if (!offsets_.empty())
            notes_.push_back({ReadNote::Kind::UndecodableByte, lineNo, {}});
        if (!questionLost.empty())
            notes_.push_back({ReadNote::Kind::TextCut, lineNo, std::move(questionLost)});
        if (!answerLost.empty())
            notes_.push_back({ReadNote::Kind::TextCut, lineNo, std::move(answerLost)});
        return item;
    }

private:
    std::string decodeCut(std::string_view raw, std::string& lost)
    {
        if (raw.size() > kShortTextLength)
            lost = text::decodeWindows1251(raw.substr(kShortTextLength), &offsets_);
        return text::decodeWindows1251(raw.substr(0, std::min(raw.size(), kShortTextLength)), &offsets_);
    }

    TaskFileEncoding encoding_;
    std::vector<ReadNote>& notes_;
    std::vector<std::size_t> offsets_;
};

}  // namespace

TaskFileError::TaskFileError(int code) : std::runtime_error(errorText(code)), code_(code) {}

TaskFile parseTaskFile(std::string_view bytes)
{
    TaskFile file;
    if (const std::size_t eof = bytes.find(kCtrlZ); eof != std::string_view::npos)
        bytes = bytes.substr(0, eof);
    if (bytes.starts_with(kUtf8Bom)) {
        bytes.remove_prefix(kUtf8Bom.size());
        file.encoding = text::isValidUtf8(bytes) ? TaskFileEncoding::Utf8 : TaskFileEncoding::Windows1251;
    } else if (hasMultiByteSequence(bytes) && text::isValidUtf8(bytes)) {
        file.encoding = TaskFileEncoding::Utf8;
    }

    LineCursor lines(bytes);
    LineDecoder decode(file.encoding, file.notes);
    // Empty lines after the last block start no topic.
    const std::size_t contentEnd = trailingEmptyLinesStart(bytes);
    std::vector<std::pair<std::string_view, std::size_t>> itemLines;

    while (lines.position() < contentEnd) {
        tzadanie topic;
        TopicLines where;
        // A read past the last line yields an empty line, placed on the
        // last line.
        const auto readLine = [&](std::size_t& lineNo) -> std::string {
            if (lines.atEnd()) {
                lineNo = lines.taken();
                return {};
            }
            lineNo = lines.taken() + 1;
            return decode(lines.take(), lineNo);
        };
        topic.name = readLine(where.name);
        topic.picture = readLine(where.picture);

        const bool closed = takeBlockItems(lines, itemLines);
        topic.items.reserve(itemLines.size());
        where.items.reserve(itemLines.size());
        for (const auto& [raw, lineNo] : itemLines) {
            topic.items.push_back(decode.item(raw, lineNo));
            where.items.push_back(lineNo);
        }
        if (!closed)
            file.notes.push_back({ReadNote::Kind::BlockClosedByEnd, lines.taken(), {}});
        file.topics.push_back(std::move(topic));
        file.lines.push_back(std::move(where));
    }
    return file;
}

TaskFile readTaskFile(const std::string& path)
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
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw TaskFileError(errno);
        }
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(n));
        // The file may grow while it is read.
        if (bytes.size() > static_cast<std::size_t>(kMaxTaskFileBytes))
            throw TaskFileError(EFBIG);
    }
    return parseTaskFile(bytes);
}

}  // namespace trainer
