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

// The lines of the file, split at LF with a CR before it dropped. A final
// line end does not start another line.
std::vector<std::string_view> splitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos)
            end = text.size();
        else if (end > start && text[end - 1] == '\r')
            --end;
        lines.push_back(text.substr(start, end - start));
        start = next;
    }
    return lines;
}

// Decodes one line and records any byte the code page cannot show.
class LineDecoder {
public:
    LineDecoder(TaskFileEncoding encoding, std::vector<ReadNote>& notes) : encoding_(encoding), notes_(notes) {}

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

private:
    TaskFileEncoding encoding_;
    std::vector<ReadNote>& notes_;
    std::vector<std::size_t> offsets_;
};

// Cuts `text` to the short-text length, noting what is lost.
std::string shortText(std::string_view text, std::size_t lineNo, std::vector<ReadNote>& notes)
{
    const std::size_t keep = text::utf8PrefixLength(text, kShortTextLength);
    if (keep < text.size())
        notes.push_back({ReadNote::Kind::TextCut, lineNo, std::string(text.substr(keep))});
    return std::string(text.substr(0, keep));
}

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

    const std::vector<std::string_view> lines = splitLines(bytes);
    LineDecoder decode(file.encoding, file.notes);
    // Empty lines after the last block start no topic.
    const auto lastText = std::find_if(lines.rbegin(), lines.rend(), [](std::string_view line) { return !line.empty(); });
    const std::size_t contentEnd = static_cast<std::size_t>(lines.rend() - lastText);

    std::size_t next = 0;
    while (next < contentEnd) {
        tzadanie topic;
        TopicLines where;
        // A read past the last line yields an empty line, placed on the
        // last line.
        const auto readLine = [&](std::size_t& lineNo) -> std::string {
            lineNo = std::min(next + 1, lines.size());
            if (next >= lines.size())
                return {};
            std::string line = decode(lines[next], lineNo);
            ++next;
            return line;
        };
        topic.name = readLine(where.name);
        topic.picture = readLine(where.picture);

        bool closed = false;
        while (next < lines.size()) {
            std::size_t lineNo = 0;
            const std::string line = readLine(lineNo);
            if (line == kBlockEnd) {
                closed = true;
                break;
            }
            tvopros item;
            const std::size_t dash = line.find('-');
            if (dash == std::string::npos) {
                item.answer = shortText(line, lineNo, file.notes);
            } else {
                item.question = shortText(std::string_view(line).substr(0, dash), lineNo, file.notes);
                item.answer = shortText(std::string_view(line).substr(dash + 1), lineNo, file.notes);
            }
            topic.items.push_back(std::move(item));
            where.items.push_back(lineNo);
        }
        if (!closed)
            file.notes.push_back({ReadNote::Kind::BlockClosedByEnd, lines.size(), {}});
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
