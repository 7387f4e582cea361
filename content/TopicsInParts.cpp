#include "content/TopicsInParts.h"

#include "content/BlockGrammar.h"
#include "content/FilePieces.h"
#include "content/TaskFileLines.h"

#include <algorithm>
#include <future>
#include <iterator>
#include <memory>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace trainer {
namespace {

constexpr long long kBytesPerPart = 1024 * 1024;
constexpr std::size_t kMostParts = 4;
// The stretch of the file looked through at a time for a "#" line.
constexpr std::size_t kSearchBytes = 64 * 1024;

struct PartRead {
    TaskFile file;
    TaskFileLines::Outcome outcome;
    bool endedBetweenBlocks = false;
};

// Reads the topics of the bytes from `begin` to `end` (FilePieces::kToTheEnd
// for the rest of the file) as if they were a file of their own.
PartRead readPart(const RegularFile& file, long long begin, long long end)
{
    FilePieces pieces(file, begin, end);
    BlockGrammar grammar(ReadDetail::TopicsOnly);
    const auto start = begin == 0 ? TaskFileLines::Start::OfFile : TaskFileLines::Start::AfterLineEnd;
    const TaskFileLines::Outcome outcome = TaskFileLines::read(pieces, grammar, start);
    return {grammar.take(), outcome, grammar.endedBetweenBlocks()};
}

// The offset right after the first line that is exactly "#" and starts at
// `from` (at least 1) or after it and before `before`; nothing when there
// is none or the file cannot be read there.
std::optional<long long> cutAfterHashLine(const RegularFile& file, long long from, long long before)
{
    const auto window = std::make_unique_for_overwrite<char[]>(kSearchBytes);
    // A line starts after a line feed, so the search starts at the byte
    // before; each window overlaps the last by what a "#" line takes.
    for (long long at = from - 1; at + 1 < before;) {
        int error = 0;
        const long got = file.readAt(window.get(), kSearchBytes, at, error);
        if (got <= 0)
            return std::nullopt;
        const std::string_view bytes(window.get(), static_cast<std::size_t>(got));
        for (std::size_t feed = bytes.find("\n#"); feed != std::string_view::npos; feed = bytes.find("\n#", feed + 1)) {
            if (at + static_cast<long long>(feed) + 1 >= before)
                return std::nullopt;
            const std::string_view rest = bytes.substr(feed + 2);
            if (rest.starts_with('\n'))
                return at + static_cast<long long>(feed + 3);
            if (rest.starts_with("\r\n"))
                return at + static_cast<long long>(feed + 4);
        }
        if (static_cast<std::size_t>(got) < kSearchBytes)
            return std::nullopt;
        at += got - 3;
    }
    return std::nullopt;
}

// How two stretches read alike as one text: nothing when one was UTF-8
// and the other not.
std::optional<TextDecoding> together(TextDecoding first, TextDecoding second)
{
    if (first == TextDecoding::Ascii || first == second)
        return second;
    if (second == TextDecoding::Ascii)
        return first;
    return std::nullopt;
}

std::future<PartRead> startPart(const RegularFile& file, long long begin, long long end)
{
    try {
        return std::async(std::launch::async, readPart, std::cref(file), begin, end);
    } catch (const std::system_error&) {
        // No thread to be had: read it when it is asked for.
        return std::async(std::launch::deferred, readPart, std::cref(file), begin, end);
    }
}

}  // namespace

std::vector<long long> topicPartStarts(const RegularFile& file, std::size_t parts)
{
    const long long size = file.size();
    std::vector<long long> starts{0};
    for (std::size_t part = 1; part < parts; ++part) {
        const long long from = std::max(size * static_cast<long long>(part) / static_cast<long long>(parts),
                                        starts.back() + 1);
        const long long before = size * static_cast<long long>(part + 1) / static_cast<long long>(parts);
        if (const auto cut = cutAfterHashLine(file, from, before); cut && *cut < size)
            starts.push_back(*cut);
    }
    return starts;
}

std::size_t topicPartsFor(long long bytes)
{
    const std::size_t threads = std::max(1u, std::thread::hardware_concurrency());
    const auto byBytes = static_cast<std::size_t>(std::max(bytes / kBytesPerPart, 1LL));
    return std::min({byBytes, threads, kMostParts});
}

std::optional<TaskFile> readTopicsInParts(const RegularFile& file, std::size_t parts)
{
    const std::vector<long long> starts = topicPartStarts(file, parts);
    if (starts.size() < 2)
        return std::nullopt;
    std::vector<std::future<PartRead>> later;
    for (std::size_t part = 1; part < starts.size(); ++part) {
        const long long end = part + 1 < starts.size() ? starts[part + 1] : FilePieces::kToTheEnd;
        later.push_back(startPart(file, starts[part], end));
    }
    PartRead first = readPart(file, 0, starts[1]);

    // A byte order mark before nothing but ASCII makes the text UTF-8.
    const bool markBeforeAscii =
        first.outcome.decoding == TextDecoding::Ascii && first.file.encoding == TaskFileEncoding::Utf8;
    TaskFile whole = std::move(first.file);
    TextDecoding decoding = first.outcome.decoding;
    bool textEnded = first.outcome.endedByCtrlZ;
    bool betweenBlocks = first.endedBetweenBlocks;
    for (std::future<PartRead>& next : later) {
        if (textEnded)
            break;
        if (!betweenBlocks)
            return std::nullopt;
        PartRead part = next.get();
        const std::optional<TextDecoding> both = together(decoding, part.outcome.decoding);
        if (!both)
            return std::nullopt;
        decoding = *both;
        whole.topics.insert(whole.topics.end(), std::make_move_iterator(part.file.topics.begin()),
                            std::make_move_iterator(part.file.topics.end()));
        textEnded = part.outcome.endedByCtrlZ;
        betweenBlocks = part.endedBetweenBlocks;
    }

    // Each part's topics keep the encoding their part was read in: where
    // that is not the whole's, the part is ASCII, which both read alike.
    whole.encoding = decoding == TextDecoding::Utf8 || (decoding == TextDecoding::Ascii && markBeforeAscii)
                         ? TaskFileEncoding::Utf8
                         : TaskFileEncoding::Windows1251;
    return whole;
}

}  // namespace trainer
