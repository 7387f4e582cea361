#include "content/TopicsInParts.h"

#include "content/RegularFile.h"
#include "content/TaskFileReader.h"
#include "tests/support/TaskFileDescription.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

namespace trainer {
namespace {

namespace fs = std::filesystem;

// `count` blocks named `topic` and a number, of three items each.
std::string blocks(const std::string& topic, const std::string& answer, int count, const std::string& lineEnd = "\n")
{
    std::string out;
    for (int block = 0; block < count; ++block) {
        const std::string number = std::to_string(block);
        out += topic + number + lineEnd + "p" + number + ".bmp" + lineEnd;
        for (int item = 0; item < 3; ++item)
            out += "q" + std::to_string(item) + "-" + answer + number + lineEnd;
        out += "#" + lineEnd;
    }
    return out;
}

// `first`, then `next` and a block after it that puts the middle of the
// whole `middleBeforeEnd` bytes before the end of `first`. `first` ends
// with a "#" line, so a read in two parts looks for its cut from there:
// with the middle a few bytes before it, the cut falls between `first`
// and `next`.
std::string cutBetween(const std::string& first, const std::string& next, std::size_t middleBeforeEnd = 5)
{
    const std::string head = "V\nv.bmp\n";
    const std::string tail = "\n#\n";
    const std::size_t padding = first.size() - 2 * middleBeforeEnd - next.size() - head.size() - tail.size();
    return first + next + head + std::string(padding, 'y') + tail;
}

// "Тема" and "ответ" in Windows-1251 and in UTF-8.
const std::string kTopic1251 = "\xD2\xE5\xEC\xE0";
const std::string kAnswer1251 = "\xEE\xF2\xE2\xE5\xF2";
const std::string kTopicUtf8 = "Тема";
const std::string kAnswerUtf8 = "ответ";

// Several MiB of Windows-1251 blocks with lines far longer than the
// reader's buffer, which the program reads in as many parts as it can.
std::string severalMegabytes()
{
    std::string out;
    for (int round = 0; round < 10; ++round)
        out += blocks(kTopic1251, kAnswer1251, 4000, "\r\n") + "T\r\nt.bmp\r\n" + std::string(300000, '\xE6') + "-a\r\n#\r\n";
    return out;
}

struct PartsCase {
    const char* name;
    std::string bytes;
    std::size_t parts;
    bool readInParts;  // false when the parts must leave the file to a whole read
};

void PrintTo(const PartsCase& c, std::ostream* out)
{
    *out << c.name;
}

class TopicsInPartsTest : public ::testing::TestWithParam<PartsCase> {
protected:
    void SetUp() override
    {
        path_ = fs::temp_directory_path()
                / ("quiz-parts-" + std::to_string(::getpid()) + "-" + GetParam().name + ".txt");
        std::ofstream(path_, std::ios::binary) << GetParam().bytes;
    }
    void TearDown() override { fs::remove(path_); }

    fs::path path_;
};

// Read in parts, a file gives what it gives read whole, or is left to a
// whole read when its parts cannot show that they would.
TEST_P(TopicsInPartsTest, givesWhatTheWholeFileGives)
{
    const PartsCase& c = GetParam();
    const RegularFile file(path_, kMaxTaskFileBytes);
    ASSERT_TRUE(file.isOpen());
    std::optional<TaskFile> parted = readTopicsInParts(file, c.parts);
    const std::string expected = describe(parseTaskFile(c.bytes, ReadDetail::TopicsOnly));
    ASSERT_EQ(parted.has_value(), c.readInParts);
    if (parted) {
        EXPECT_EQ(describe(std::move(*parted)), expected);
    }
    EXPECT_EQ(describe(readTaskFile(path_.string(), ReadDetail::TopicsOnly)), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Reader, TopicsInPartsTest,
    ::testing::Values(
        PartsCase{"windows1251", blocks(kTopic1251, kAnswer1251, 40, "\r\n"), 3, true},
        PartsCase{"utf8", blocks(kTopicUtf8, kAnswerUtf8, 40), 4, true},
        PartsCase{"byteOrderMarkThenAscii", "\xEF\xBB\xBF" + blocks("T", "a", 40), 2, true},
        // Only the file's first bytes can be a byte order mark.
        PartsCase{"markLikeBytesRightAfterACut", cutBetween(blocks("T", "a", 20), "\xEF\xBB\xBFU\nu.bmp\nq-a\n#\n"), 2,
                  true},
        PartsCase{"asciiThenUtf8", cutBetween(blocks("T", "a", 20), blocks(kTopicUtf8, kAnswerUtf8, 5)), 2, true},
        PartsCase{"asciiThenWindows1251", cutBetween(blocks("T", "a", 20), blocks(kTopic1251, kAnswer1251, 5)), 2, true},
        PartsCase{"utf8ThenAscii", cutBetween(blocks(kTopicUtf8, kAnswerUtf8, 20), blocks("T", "a", 5)), 2, true},
        // UTF-8 and Windows-1251 in one file make it Windows-1251 as a
        // whole, which neither part can tell.
        PartsCase{"utf8ThenWindows1251", cutBetween(blocks(kTopicUtf8, kAnswerUtf8, 20), blocks(kTopic1251, kAnswer1251, 5)),
                  2, false},
        PartsCase{"windows1251ThenUtf8", cutBetween(blocks(kTopic1251, kAnswer1251, 20), blocks(kTopicUtf8, kAnswerUtf8, 5)),
                  2, false},
        // Empty lines after a block are the first lines of the next one.
        PartsCase{"emptyLinesRightAfterACut", cutBetween(blocks("T", "a", 20), "\n\nU\nu.bmp\nq-a\n#\n"), 2, true},
        // The middle right after a block: the first "#" line from there
        // names the next topic, and a cut after it would leave a block open.
        PartsCase{"hashLineThatNamesATopic", cutBetween(blocks("T", "a", 20), "#\np.bmp\nq-a\n#\n", 0), 2, false},
        PartsCase{"hashLineThatEndsABlockBeforeATopicNamedHash",
                  cutBetween(blocks("T", "a", 20), "#\np.bmp\nq-a\n#\n"), 2, true},
        PartsCase{"ctrlZInTheFirstPartEndsTheText", blocks("T", "a", 5) + "\x1A" + blocks("T", "a", 40), 2, true},
        PartsCase{"ctrlZInTheLastPart", blocks("T", "a", 40) + "U\nu.bmp\nq-\x1A" + blocks("V", "a", 2), 2, true},
        PartsCase{"lastBlockWithoutHash", blocks("T", "a", 40) + "U\nu.bmp\nq-a\n", 3, true},
        PartsCase{"severalMegabytes", severalMegabytes(), 4, true},
        PartsCase{"noHashLineAfterTheMiddle", "B\nb.bmp\n" + std::string(4000, 'x') + "\n#\n" + std::string(8000, 'y'),
                  2, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace trainer
