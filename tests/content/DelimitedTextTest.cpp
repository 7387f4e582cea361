#include "content/DelimitedText.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace trainer {
namespace {

using Rows = std::vector<std::vector<std::string>>;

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
    EXPECT_EQ(readDelimitedRows(GetParam().bytes), GetParam().rows);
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
        DelimitedCase{"quotedSeparators", "\"a,b\",c\n\"d\",\"e,f\"\n", {{"a,b", "c"}, {"d", "e,f"}}},
        DelimitedCase{"emptyCellsKeptEmptyLinesDropped", "a,,\n\n,b\n\r\n", {{"a", "", ""}, {"", "b"}}},
        DelimitedCase{"noFinalLineEnd", "a\tb\nc\td", {{"a", "b"}, {"c", "d"}}},
        DelimitedCase{"crAlone", "a;b\rc;d\r", {{"a", "b"}, {"c", "d"}}},
        DelimitedCase{"quotedCrLfBecomesLf", "\"a\r\nb\",c\r\n", {{"a\nb", "c"}}},
        DelimitedCase{"tabsBeforeCommasInCells", "1,5\t2,5\n3,5\t4,5\n", {{"1,5", "2,5"}, {"3,5", "4,5"}}},
        // No separator found as often in every row: the most frequent.
        DelimitedCase{"unevenRows", "a,b\nc,d,e\nf;g\n", {{"a", "b"}, {"c", "d", "e"}, {"f;g"}}},
        DelimitedCase{"quoteInsideACellIsText", "a\"b,c\n", {{"a\"b", "c"}}},
        DelimitedCase{"unclosedQuoteRunsToTheEnd", "a,\"b\nc", {{"a", "b\nc"}}},
        DelimitedCase{"oneColumn", "a\nb\n", {{"a"}, {"b"}}},
        DelimitedCase{"utf8ByteOrderMark", "\xEF\xBB\xBFёж;да\n", {{"ёж", "да"}}},
        DelimitedCase{"windows1251", "\xB8\xE6;\xE4\xE0\n", {{"ёж", "да"}}},
        DelimitedCase{"nothing", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace trainer
