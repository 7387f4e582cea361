/*
 * Checks the checkers used on the reader's results, findTaskFileFault and readableLineCount. A
 * small file is parsed into a sound result, one detail of it is spoilt, and the fault finder must
 * go from reporting nothing to reporting something. Further tests pin what must not be reported
 * and how lines are counted.
 */
#include "fuzz/ReaderProperties.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace trainer {
namespace {

const std::string kTwoBlocks = "First\nf.bmp\nq1-a1\nq2-a2\n#\nSecond\ns.bmp\nq3-a3\n#\n";
// Line numbers run from 1 to 9, so the cases below use 0 and 10 as the numbers just outside the
// file.
constexpr std::size_t kTwoBlocksLines = 9;
// Thirty characters but sixty bytes in UTF-8, so a limit counted in bytes would show up.
const std::string kCyrillic30 = [] {
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += "ж";
    return text;
}();

struct BrokenResultCase {
    const char* name;
    // Spoils one detail in place; the topics and their line table run in parallel, so changing
    // just one of them is already a fault.
    std::function<void(TaskFile&)> breakIt;
};

void PrintTo(const BrokenResultCase& brokenCase, std::ostream* out)
{
    *out << brokenCase.name;
}

class BrokenResultTest : public ::testing::TestWithParam<BrokenResultCase> {};

TEST_P(BrokenResultTest, isReported)
{
    TaskFile file = parseTaskFile(kTwoBlocks);
    // Without this check a case could pass because of a fault the parsed result already had.
    ASSERT_EQ(findTaskFileFault(file, kTwoBlocksLines), std::nullopt);
    GetParam().breakIt(file);
    EXPECT_NE(findTaskFileFault(file, kTwoBlocksLines), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    ReaderProperties, BrokenResultTest,
    ::testing::Values(
        BrokenResultCase{"answerOf31Characters", [](TaskFile& f) { f.topics[1].items()[0].answer = std::string(31, 'a'); }},
        BrokenResultCase{"questionOf31CyrillicCharacters",
                         [](TaskFile& f) { f.topics[0].items()[1].question = kCyrillic30 + "ж"; }},
        BrokenResultCase{"invalidUtf8Name", [](TaskFile& f) { f.topics[0].name = "\xE0\xE1"; }},
        BrokenResultCase{"invalidUtf8Picture", [](TaskFile& f) { f.topics[1].picture = "p\xC0\xAF.bmp"; }},
        BrokenResultCase{"invalidUtf8Answer", [](TaskFile& f) { f.topics[0].items()[0].answer = "\xED\xA0\x80"; }},
        BrokenResultCase{"invalidUtf8CutText",
                         [](TaskFile& f) { f.notes.push_back({ReadNote::Kind::TextCut, 3, "\xFF"}); }},
        BrokenResultCase{"itemLinePastTheEnd", [](TaskFile& f) { f.lines[1].items[0] = kTwoBlocksLines + 1; }},
        BrokenResultCase{"pictureOnLineZero", [](TaskFile& f) { f.lines[0].picture = 0; }},
        BrokenResultCase{"noteLinePastTheEnd",
                         [](TaskFile& f) { f.notes.push_back({ReadNote::Kind::BlockClosedByEnd, 10, {}}); }},
        BrokenResultCase{"lineTableShorterThanTopics", [](TaskFile& f) { f.lines.pop_back(); }},
        BrokenResultCase{"itemWithoutItsLine", [](TaskFile& f) { f.lines[0].items.pop_back(); }},
        BrokenResultCase{"itemMarkedUsed", [](TaskFile& f) { f.topics[0].items()[0].used = true; }}),
    [](const auto& info) { return std::string(info.param.name); });

// The longest text still allowed, in both fields; one character more is a fault, as the cases
// above show.
TEST(ReaderProperties, thirtyCyrillicCharactersAreNoFault)
{
    TaskFile file = parseTaskFile(kTwoBlocks);
    file.topics[0].items()[0].question = kCyrillic30;
    file.topics[0].items()[0].answer = kCyrillic30;
    EXPECT_EQ(findTaskFileFault(file, kTwoBlocksLines), std::nullopt);
}

TEST(ReaderProperties, readableLinesEndAtCtrlZAndCountAnUnendedLastLine)
{
    EXPECT_EQ(readableLineCount(""), 0u);
    EXPECT_EQ(readableLineCount("\n"), 1u);
    EXPECT_EQ(readableLineCount("a"), 1u);
    EXPECT_EQ(readableLineCount("a\r\nb\r\n"), 2u);
    EXPECT_EQ(readableLineCount("a\nb"), 2u);
    // Ctrl+Z ends the text inside the second line: b still counts as a line, c and d do not.
    EXPECT_EQ(readableLineCount("a\nb\x1A\nc\nd\n"), 2u);
    EXPECT_EQ(readableLineCount("\x1A\n"), 0u);
}

}  // namespace
}  // namespace trainer
