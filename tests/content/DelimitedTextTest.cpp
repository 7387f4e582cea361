#include "content/DelimitedText.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace trainer {
namespace {

using Rows = std::vector<std::vector<std::string>>;

struct Read {
    DelimitedOutcome outcome;
    Rows rows;
};

Read read(std::string_view bytes, std::size_t keptCells = 1000)
{
    Read result;
    result.outcome = readDelimitedRows(bytes, keptCells, [&](std::vector<std::string>& cells) {
        result.rows.push_back(std::move(cells));
    });
    return result;
}

struct DelimitedCase {
    const char* name;
    std::string bytes;
    Rows rows;
};

void PrintTo(const DelimitedCase& c, std::ostream* out)
{
    *out << c.name;
}

class DelimitedTextTest : public ::testing::TestWithParam<DelimitedCase> {};

TEST_P(DelimitedTextTest, readsRowsAndCells)
{
    const Read result = read(GetParam().bytes);
    EXPECT_EQ(result.rows, GetParam().rows);
    EXPECT_EQ(result.outcome.rows, GetParam().rows.size());
    EXPECT_FALSE(result.outcome.refused);
    EXPECT_FALSE(result.outcome.unclosedQuoteRow);
}

INSTANTIATE_TEST_SUITE_P(
    Import, DelimitedTextTest,
    ::testing::Values(
        // As a spreadsheet puts cells on the clipboard: tabs, a LF after the
        // last row, a cell with a tab, a line end or a quote in quotes.
        DelimitedCase{"spreadsheetClipboard", "a\tb\n\"c\td\"\t\"e\nf\"\n\"say \"\"hi\"\"\"\tg\n",
                      {{"a", "b"}, {"c\td", "e\nf"}, {"say \"hi\"", "g"}}},
        DelimitedCase{"commas", "Франция,Париж\r\nИталия,Рим\r\n", {{"Франция", "Париж"}, {"Италия", "Рим"}}},
        // Commas in the texts do not make them the separator.
        DelimitedCase{"semicolonsWithCommasInTexts", "2,5 + 2,5;5\n1,5 * 2;3\n", {{"2,5 + 2,5", "5"}, {"1,5 * 2", "3"}}},
        // Two separators that both cut every row evenly, or that give as
        // many cells: the earlier one of tab, semicolon, comma.
        DelimitedCase{"bothEvenTakesTheEarlier", "a;b,c\nd;e,f\n", {{"a", "b,c"}, {"d", "e,f"}}},
        DelimitedCase{"equalCellsTakeTheEarlier", "a;b,c\nd\n", {{"a", "b,c"}, {"d"}}},
        DelimitedCase{"laterEvenSeparatorOverAnUnevenEarlierOne", "a;b,c\nd,e\n", {{"a;b", "c"}, {"d", "e"}}},
        DelimitedCase{"quotedSeparators", "\"a,b\",c\n\"d\",\"e,f\"\n", {{"a,b", "c"}, {"d", "e,f"}}},
        DelimitedCase{"emptyCellsKeptEmptyLinesDropped", "a,,\n\n,b\n\r\n", {{"a", "", ""}, {"", "b"}}},
        DelimitedCase{"noFinalLineEnd", "a\tb\nc\td", {{"a", "b"}, {"c", "d"}}},
        DelimitedCase{"crAlone", "a;b\rc;d\r", {{"a", "b"}, {"c", "d"}}},
        DelimitedCase{"quotedCrLfBecomesLfQuotedCrStays", "\"a\r\nb\",\"c\rd\"\r\n", {{"a\nb", "c\rd"}}},
        DelimitedCase{"tabsBeforeCommasInCells", "1,5\t2,5\n3,5\t4,5\n", {{"1,5", "2,5"}, {"3,5", "4,5"}}},
        // No separator found as often in every row: the most frequent.
        DelimitedCase{"unevenRows", "a,b\nc,d,e\nf;g\n", {{"a", "b"}, {"c", "d", "e"}, {"f;g"}}},
        DelimitedCase{"quoteInsideACellIsText", "a\"b,c\n", {{"a\"b", "c"}}},
        DelimitedCase{"textAfterAClosingQuoteBelongsToTheCell", "\"a\"b,c\n", {{"ab", "c"}}},
        DelimitedCase{"oneColumn", "a\nb\n", {{"a"}, {"b"}}},
        DelimitedCase{"utf8ByteOrderMark", "\xEF\xBB\xBFёж;да\n", {{"ёж", "да"}}},
        DelimitedCase{"windows1251", "\xB8\xE6;\xE4\xE0\n", {{"ёж", "да"}}},
        DelimitedCase{"pageBreakAndVerticalTabAreText", "a\fb;c\vd\n", {{"a\fb", "c\vd"}}},
        DelimitedCase{"nothing", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A quote that opens a field and is never closed is told with its row and
// read as an ordinary character, so the rows after it still come in, and
// a later quoted field is read as one.
TEST(DelimitedTextUnclosedQuote, isToldWithItsRowAndNothingAfterItIsLost)
{
    const Read result = read("a,b\nc,d\ne,\"f\ng,h\n\"\"\"\",k\n");
    EXPECT_EQ(result.outcome.unclosedQuoteRow, 3u);
    EXPECT_EQ(result.rows, (Rows{{"a", "b"}, {"c", "d"}, {"e", "\"f"}, {"g", "h"}, {"\"", "k"}}));
    EXPECT_EQ(result.outcome.rows, 5u);
}

TEST(DelimitedTextRefusal, refusesWhatIsNotTextOrTooLargeAndHandsNoRow)
{
    struct Case {
        const char* name;
        std::string bytes;
        DelimitedRefusal refusal;
    };
    std::string tooLarge(kMostDelimitedBytes + 1, 'a');
    tooLarge[1] = ',';
    const std::vector<Case> cases = {
        {"nulByte", std::string("a,b\nc,\0d\n", 9), DelimitedRefusal::NotText},
        {"controlCharacter", "a,b\x01\n", DelimitedRefusal::NotText},
        {"utf16", std::string("\xFF\xFE" "a\0,\0b\0", 8), DelimitedRefusal::NotText},
        // Not UTF-8, and a byte Windows-1251 leaves undefined.
        {"neitherUtf8NorWindows1251", "\xE4\x98;\xE0\n", DelimitedRefusal::NotText},
        {"largerThanAnyQuiz", tooLarge, DelimitedRefusal::TooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Read result = read(c.bytes);
        EXPECT_EQ(result.outcome.refused, c.refusal);
        EXPECT_TRUE(result.rows.empty());
        EXPECT_EQ(result.outcome.rows, 0u);
    }
    EXPECT_FALSE(read(std::string(kMostDelimitedBytes - 3, 'a') + ",b\n").outcome.refused);
}

TEST(DelimitedTextKeptCells, handsOverOnlyTheFirstCellsOfALongRow)
{
    const Read result = read(std::string(100000, ',') + "\nx,y\n", 2);
    EXPECT_EQ(result.rows, (Rows{{"", ""}, {"x", "y"}}));
}

}  // namespace
}  // namespace trainer
