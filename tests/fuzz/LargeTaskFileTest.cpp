#include "content/TaskDocument.h"
#include "fuzz/ReaderProperties.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <ostream>
#include <string>

namespace trainer {
namespace {

constexpr std::size_t kMegabyte = 1 << 20;

std::string repeated(const std::string& piece, std::size_t times)
{
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

// "Тема" and "ответ" in Windows-1251 and in UTF-8.
const std::string kTopic1251 = "\xD2\xE5\xEC\xE0";
const std::string kAnswer1251 = "\xEE\xF2\xE2\xE5\xF2";
const std::string kTopicUtf8 = "Тема";
const std::string kAnswerUtf8 = "ответ";

std::string manyBlocks(const std::string& topic, const std::string& answer, std::size_t blocks)
{
    std::string out;
    for (std::size_t b = 0; b < blocks; ++b) {
        out += topic + " " + std::to_string(b) + "\r\npictures/" + std::to_string(b) + ".bmp\r\n";
        for (int i = 0; i < 6; ++i)
            out += "question " + std::to_string(i) + "-" + answer + " " + std::to_string(i) + "\r\n";
        out += "#\r\n";
    }
    return out;
}

// A block whose name, picture and item lines are each half a megabyte
// long: with the dash in the middle, without a dash, and only dashes.
std::string longLines(const std::string& letter)
{
    const std::string quarter = repeated(letter, kMegabyte / 4 / letter.size());
    return quarter + quarter + "\n" + quarter + quarter + ".bmp\n" + quarter + "-" + quarter + "\n" + quarter
           + quarter + "\n" + repeated("-", kMegabyte / 2) + "\n#\n";
}

struct LargeInput {
    const char* name;
    std::function<std::string()> make;
    std::size_t topics;
};

#if defined(__SANITIZE_ADDRESS__)
#define QUIZ_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUIZ_ADDRESS_SANITIZER 1
#endif
#endif

// A second, as for the fuzzer; the sanitizers' bookkeeping makes every
// allocation and byte access several times slower.
#if defined(QUIZ_ADDRESS_SANITIZER)
constexpr std::chrono::milliseconds kTimeBudget(2000);
#else
constexpr std::chrono::milliseconds kTimeBudget(1000);
#endif

void PrintTo(const LargeInput& input, std::ostream* out)
{
    *out << input.name;
}

// Processor time used by this process so far. Unlike the wall clock, other
// processes on a busy machine do not inflate it.
std::chrono::duration<double, std::milli> processorTime()
{
    return std::chrono::duration<double, std::milli>(1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC);
}

class LargeTaskFileTest : public ::testing::TestWithParam<LargeInput> {};

TEST_P(LargeTaskFileTest, readsWellUnderASecond)
{
    const std::string bytes = GetParam().make();
    ASSERT_GE(bytes.size(), 2 * kMegabyte) << "the input is too small to show slow reading";

    const auto start = processorTime();
    const TaskFile file = parseTaskFile(bytes);
    const auto elapsed = processorTime() - start;

    EXPECT_LT(elapsed, kTimeBudget) << elapsed.count() << " ms for " << bytes.size() << " bytes";
    EXPECT_EQ(file.topics.size(), GetParam().topics);
    EXPECT_EQ(findTaskFileFault(file, readableLineCount(bytes)), std::nullopt);
}

// Read for editing and written back, the same inputs take a few reads'
// time at the most, and those whose blocks are all closed keep their bytes.
TEST_P(LargeTaskFileTest, isReadForEditingAndWrittenBackWellUnderASecond)
{
    const std::string bytes = GetParam().make();
    const auto start = processorTime();
    const TaskDocument document = readTaskDocument(bytes);
    const WrittenTaskFile written = writeTaskDocument(document);
    const auto elapsed = processorTime() - start;

    EXPECT_LT(elapsed, kTimeBudget) << elapsed.count() << " ms for " << bytes.size() << " bytes";
    EXPECT_EQ(document.topics.size(), GetParam().topics);
    if (document.notesOnSave.empty()) {
        EXPECT_TRUE(written.bytes == bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reader, LargeTaskFileTest,
    ::testing::Values(
        LargeInput{"manyBlocksInWindows1251", [] { return manyBlocks(kTopic1251, kAnswer1251, 14000); }, 14000},
        LargeInput{"manyBlocksInUtf8", [] { return "\xEF\xBB\xBF" + manyBlocks(kTopicUtf8, kAnswerUtf8, 14000); },
                   14000},
        LargeInput{"halfMegabyteLinesInWindows1251", [] { return longLines("\xE6"); }, 1},
        LargeInput{"halfMegabyteLinesInUtf8", [] { return longLines("ж"); }, 1},
        LargeInput{"oneUnclosedBlockOfManyItems",
                   [] { return "T\nt.bmp\n" + repeated("a question of some length-and its answer\n", 55000); }, 1},
        LargeInput{"blankLinesAfterTheLastBlock",
                   [] { return "T\nt.bmp\n#\n" + repeated("\r\n", kMegabyte); }, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace trainer
