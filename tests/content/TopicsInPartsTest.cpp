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
#include <vector>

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

// A test of a table of cases, each a file of its `bytes`, written for the
// test to `path_` and removed after it.
template <typename Case>
class CaseFileTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        const Case& c = this->GetParam();
        path_ = fs::temp_directory_path() / ("quiz-parts-" + std::to_string(::getpid()) + "-" + c.name + ".txt");
        std::ofstream(path_, std::ios::binary) << c.bytes;
    }
    void TearDown() override { fs::remove(path_); }

    fs::path path_;
};

class TopicsInPartsTest : public CaseFileTest<PartsCase> {};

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

struct StartsCase {
    const char* name;
    std::string bytes;
    std::size_t parts;
    std::vector<long long> starts;
};

void PrintTo(const StartsCase& c, std::ostream* out)
{
    *out << c.name;
}

// 100 blocks "T", "t.bmp", "q-a", "#": of 14 bytes with LF, where block
// i's "#" stands at 14 i + 12, and of 18 with CR LF.
std::string uniformBlocks(const std::string& lineEnd)
{
    std::string out;
    for (int block = 0; block < 100; ++block)
        out += "T" + lineEnd + "t.bmp" + lineEnd + "q-a" + lineEnd + "#" + lineEnd;
    return out;
}

// A block that takes the first `before` bytes, a "#" line whose line feed
// before it stands at `before`, and a block that fills the file up to
// `size` bytes.
std::string hashLineAt(std::size_t before, const std::string& hashLine, std::size_t size)
{
    std::string out = "B\nb.bmp\n" + std::string(before - 8, 'x') + "\n" + hashLine;
    const std::string head = "C\nc.bmp\n";
    return out + head + std::string(size - out.size() - head.size() - 3, 'y') + "\n#\n";
}

// Blocks whose "#" lines have their line feed before them at each of
// `feeds`, in a file of `size` bytes that ends with one more block.
std::string hashLinesAt(const std::vector<std::size_t>& feeds, std::size_t size)
{
    std::string out;
    for (const std::size_t feed : feeds) {
        const std::string head = "B\nb.bmp\n";
        out += head + std::string(feed - out.size() - head.size(), 'x') + "\n#\n";
    }
    const std::string head = "C\nc.bmp\n";
    return out + head + std::string(size - out.size() - head.size() - 3, 'y') + "\n#\n";
}

class TopicPartStartsTest : public CaseFileTest<StartsCase> {};

// Each part starts right after the first "#" line of its share of the
// file, wherever in the share it lies; a share without one starts none.
TEST_P(TopicPartStartsTest, partsStartAfterTheFirstHashLineOfTheirShare)
{
    const RegularFile file(path_, kMaxTaskFileBytes);
    ASSERT_TRUE(file.isOpen());
    EXPECT_EQ(topicPartStarts(file, GetParam().parts), GetParam().starts);
}

INSTANTIATE_TEST_SUITE_P(
    Reader, TopicPartStartsTest,
    ::testing::Values(
        // Quarters at 350, 700 and 1050: the blocks whose "#" stands at 362,
        // 712 and 1062 end there.
        StartsCase{"uniformBlocks", uniformBlocks("\n"), 4, {0, 364, 714, 1064}},
        // 18-byte blocks, halves at 900: the "#" at 915 ends its line at 918.
        StartsCase{"crLfBlocks", uniformBlocks("\r\n"), 2, {0, 918}},
        // A line that starts with "#" but is more is no cut; the next one is.
        StartsCase{"lineThatStartsWithHashIsNoCut", hashLineAt(600, "#x\nq-a\n#\n", 1000), 2, {0, 610}},
        // Far past the middle, and across the 64 KiB the search reads at a
        // time, the "#" line is still found.
        StartsCase{"hashLineFarPastTheMiddle", hashLineAt(180000, "#\n", 200000), 2, {0, 180003}},
        StartsCase{"hashLineAcrossTwoReadsOfTheSearch", hashLineAt(165532, "#\r\n", 200000), 2, {0, 165536}},
        // The line feed before the "#" just before the middle: the "#"
        // starts at it, and counts.
        StartsCase{"hashRightAtTheMiddle", hashLineAt(499, "#\n", 1000), 2, {0, 502}},
        StartsCase{"hashJustBeforeTheMiddle", hashLineAt(498, "#\n", 1000), 2, {0}},
        // A "#" on the last byte of the second quarter: that quarter's cut,
        // which no later quarter could take.
        StartsCase{"hashOnTheLastByteOfItsShare", hashLineAt(1998, "#\n", 4000), 4, {0, 2001}},
        // The only "#" line of the second quarter lies in the third: the
        // second quarter starts no part, the third one does.
        StartsCase{"shareWithoutHashLine", hashLineAt(2600, "#\n", 4000), 4, {0, 2603}},
        // A share takes its cut from its own "#" lines only, even when the
        // share before has none: one part for each of the last two quarters.
        StartsCase{"eachShareCutsInsideItself", hashLinesAt({2600, 3200, 3600}, 4000), 4, {0, 2603, 3203}},
        // A "#" line that ends the file starts nothing after it.
        StartsCase{"hashLineThatEndsTheFile", "B\nb.bmp\n" + std::string(100, 'x') + "\n#\n", 2, {0}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace trainer
