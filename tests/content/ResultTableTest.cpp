/*
 * Checks how quiz results become a table of text cells, and how that table is written as CSV and
 * as tab-separated text. stateWith() builds a SharedState from short Slot values, resultTable()
 * turns it into rows, and csvText() or tabSeparatedText() gives the text compared with a literal.
 * readCsv() goes the other way, to show that the cells come back unchanged. EastOfUtc fixes the
 * time zone for the test that prints start times, and the last test covers the dated title and
 * file name.
 */
#include "content/ResultTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace trainer {
namespace {

// Cells of an RFC 4180 text after its byte order mark, as a spreadsheet
// program reads them back: "," between cells, CR LF between rows, quoted
// cells with doubled quotes.
TextTable readCsv(const std::string& text)
{
    TextTable table;
    std::vector<std::string> row;
    std::string cell;
    // True between an opening quote and its closing one; commas and line ends met meanwhile belong
    // to the cell.
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // A pair of quotes inside a quoted cell stands for one, and ++i steps over the second.
            // The four characters """" thus open the cell, add one quote and close it.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                cell += text[++i];
            else if (c == '"')
                quoted = false;
            else
                cell += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            row.push_back(std::move(cell));
            // A moved-from string has an unspecified value, so it is cleared before it is used
            // again.
            cell.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            // Skips the LF of the pair. A CR without an LF after it is kept as an ordinary
            // character.
            ++i;
            row.push_back(std::move(cell));
            cell.clear();
            table.push_back(std::move(row));
            row.clear();
        } else {
            cell += c;
        }
    }
    // Rows are added at CR LF alone, so a last row without a line end would be missing here and
    // fail the comparison.
    return table;
}

// What a result slot holds besides when and where its attempt started.
struct Slot {
    std::string topic;
    std::string modeName;
    // With these zeros an empty Slot{} stands for an attempt that was reserved and left without a
    // result.
    std::size_t errors = 0;
    std::size_t total = 0;
};

// The slots given become results 1 to n, in order. Start time and folder are left empty, which
// gives the two empty cells at the end of the rows; a test that needs them sets them afterwards.
SharedState stateWith(const std::vector<Slot>& slots)
{
    SharedState state;
    state.results.push_back({});  // slot 0 holds no result
    for (const Slot& slot : slots)
        state.results.push_back({slot.topic, slot.modeName, slot.errors, slot.total, {}, {}});
    // Slot 0 is not counted, so results holds one entry more than this.
    state.resultCount = slots.size();
    return state;
}

// The columns are not in the order of Slot: {"Столицы", "Обучение", 2, 5} has its errors before
// its total, but becomes the row "Столицы", "5", "2", "Обучение".
const std::vector<std::string> kHeader{"Задание",        "Всего заданий", "Число ошибок", "Режим",
                                       "Начало попытки", "Папка викторины"};

TEST(ResultTable, headerThenOneRowPerSlotWithAbandonedAttemptsEmpty)
{
    SharedState state = stateWith({{"Столицы", "Обучение", 2, 5}, {}, {"Числа", "Контроль", 0, 255}});
    // A slot reserved for an attempt that has not finished yet.
    state.resultCount = 4;

    // The number of rows follows resultCount, here 4, although results ends at slot 3. The row of
    // slot 4 has no entry behind it and must look like that of an abandoned attempt.
    const TextTable expected{kHeader,
                             {"Столицы", "5", "2", "Обучение", "", ""},
                             {"", "0", "0", "", "", ""},
                             {"Числа", "255", "0", "Контроль", "", ""},
                             {"", "0", "0", "", "", ""}};
    EXPECT_EQ(resultTable(state), expected);
    EXPECT_EQ(resultTable(SharedState{}), TextTable{kHeader});
}

TEST(ResultTable, awkwardTopicNamesSurviveTheCsvFile)
{
    struct Case {
        std::string topic;
        std::string field;  // as written in the file
    };
    // A comma, a quote, a semicolon or a tab puts the field in quotes; spaces at its ends do not,
    // and they must survive.
    for (const Case& c : {
             Case{"Столицы", "Столицы"},
             Case{"Страны, города", "\"Страны, города\""},
             Case{"Фильм \"Кин-дза-дза\"", "\"Фильм \"\"Кин-дза-дза\"\"\""},
             Case{"Слова; часть 2", "\"Слова; часть 2\""},
             Case{"\"", "\"\"\"\""},
             Case{"a\tb", "\"a\tb\""},
             Case{" пробелы ", " пробелы "},
             Case{"", ""},
         }) {
        const TextTable table = resultTable(stateWith({{c.topic, "Обучение", 1, 7}}));
        const std::string csv = csvText(table);

        // The three bytes in front are the UTF-8 byte order mark. The two commas before the line
        // end belong to the empty start time and folder.
        EXPECT_EQ(csv, "\xEF\xBB\xBFЗадание,Всего заданий,Число ошибок,Режим,Начало попытки,Папка викторины\r\n" + c.field + ",7,1,Обучение,,\r\n");
        // readCsv() knows no byte order mark, so its 3 bytes are cut off first.
        EXPECT_EQ(readCsv(csv.substr(3)), table) << c.topic;
    }
}

TEST(ResultTable, copiedTextHasOneLineOfTabSeparatedCellsPerRow)
{
    const TextTable table =
        resultTable(stateWith({{"Столицы, 1", "Обучение", 2, 5}, {}, {"Кавычки \"\"", "Контроль", 0, 6}, {"a\tb", ""}}));
    // Unlike the CSV, this has no byte order mark, ends lines with LF and leaves a cell with a
    // comma unquoted. The topic that ends in two quotes shows five there: two doubled ones and the
    // closing one.
    EXPECT_EQ(tabSeparatedText(table), "Задание\tВсего заданий\tЧисло ошибок\tРежим\tНачало попытки\tПапка викторины\n"
                                       "Столицы, 1\t5\t2\tОбучение\t\t\n"
                                       "\t0\t0\t\t\t\n"
                                       "\"Кавычки \"\"\"\"\"\t6\t0\tКонтроль\t\t\n"
                                       "\"a\tb\"\t0\t0\t\t\t\n");
}

TEST(ResultTable, cellsThatWouldStartAFormulaAreExportedAsText)
{
    struct Case {
        std::string topic;
        std::string csvField;   // as written in the file
        std::string copiedCell; // as put on the clipboard
    };
    // The first character decides: =, +, -, @, tab and CR get an apostrophe in front, while
    // "a=b-c" stays as it is. The apostrophe becomes part of the cell, so where quoting is needed
    // too it stands inside the quotes.
    for (const Case& c : {
             Case{"=HYPERLINK(\"http://x\";\"a\")", "\"'=HYPERLINK(\"\"http://x\"\";\"\"a\"\")\"",
                  "\"'=HYPERLINK(\"\"http://x\"\";\"\"a\"\")\""},
             Case{"=cmd|' /C calc'!A0", "'=cmd|' /C calc'!A0", "'=cmd|' /C calc'!A0"},
             Case{"+1", "'+1", "'+1"},
             Case{"-5", "'-5", "'-5"},
             Case{"@SUM(A1)", "'@SUM(A1)", "'@SUM(A1)"},
             Case{"\t=1", "\"'\t=1\"", "\"'\t=1\""},
             Case{"\r=1", "\"'\r=1\"", "\"'\r=1\""},
             Case{"a=b-c", "a=b-c", "a=b-c"},
             Case{"'=1", "'=1", "'=1"},
         }) {
        const TextTable table = resultTable(stateWith({{c.topic, "Обучение", 1, 7}}));

        EXPECT_EQ(csvText(table), "\xEF\xBB\xBFЗадание,Всего заданий,Число ошибок,Режим,Начало попытки,Папка викторины\r\n" + c.csvField
                                      + ",7,1,Обучение,,\r\n")
            << c.topic;
        EXPECT_EQ(tabSeparatedText(table),
                  "Задание\tВсего заданий\tЧисло ошибок\tРежим\tНачало попытки\tПапка викторины\n" + c.copiedCell + "\t7\t1\tОбучение\t\t\n")
            << c.topic;
    }
}

// Local time of a zone three hours east of UTC, with no daylight saving,
// for as long as it lives.
class EastOfUtc {
public:
    EastOfUtc()
    {
        // Copied into a string before setenv(), which may invalidate the pointer getenv()
        // returned.
        if (const char* zone = std::getenv("TZ"))
            saved_ = zone;
        // POSIX counts the offset westwards, as what is added to local time to get UTC, so "UTC-3"
        // is three hours ahead of UTC.
        setenv("TZ", "UTC-3", 1);
        // Makes the C library take up the changed TZ.
        tzset();
    }
    ~EastOfUtc()
    {
        // A variable that was unset must be unset again, as an empty TZ does not mean the same as
        // none.
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> saved_;
};

TEST(ResultTable, rowsEndWithTheLocalStartTimeAndTheQuizFolder)
{
    using namespace std::chrono;
    // Must be alive during the calls to resultTable() below, which give the start times in local
    // time.
    const EastOfUtc zone;
    // 06:05:07.999 UTC is 09:05:07 in the zone set above: the fraction is dropped, not rounded up
    // to 09:05:08.
    const system_clock::time_point morning = sys_days{2026y / December / 18} + 6h + 5min + 7s + 999ms;
    // 22:30 UTC on 31 December is already 01:30 on 1 January 2027 there, so day, month and year
    // all change.
    const system_clock::time_point newYear = sys_days{2026y / December / 31} + 22h + 30min;
    SharedState state = stateWith({{"Столицы", "Обучение", 2, 5}, {}});
    state.results[1].started = morning;
    state.results[1].quizFolder = "география";
    // An abandoned attempt.
    state.results[2].started = newYear;
    // Needs both treatments in the CSV, an apostrophe for "=" and quotes for the comma. The table
    // itself holds the name unchanged.
    state.results[2].quizFolder = "=Дроби, 5 класс";
    state.resultCount = 3;  // slot 3 was never reserved

    const TextTable expected{kHeader,
                             {"Столицы", "5", "2", "Обучение", "2026-12-18 09:05:07", "география"},
                             {"", "0", "0", "", "2027-01-01 01:30:00", "=Дроби, 5 класс"},
                             {"", "0", "0", "", "", ""}};
    EXPECT_EQ(resultTable(state), expected);
    // A folder name is a cell like any other: quoted, and never a formula.
    EXPECT_EQ(csvText(resultTable(state)).substr(3),
              "Задание,Всего заданий,Число ошибок,Режим,Начало попытки,Папка викторины\r\n"
              "Столицы,5,2,Обучение,2026-12-18 09:05:07,география\r\n"
              ",0,0,,2027-01-01 01:30:00,\"'=Дроби, 5 класс\"\r\n"
              ",0,0,,,\r\n");
}

TEST(ResultTable, fileNameAndPrintedTitleCarryTheDate)
{
    using namespace std::chrono;
    EXPECT_EQ(resultsTitle("география", 2026y / December / 18), "Итоги викторины «география», 18.12.2026");
    // Without a folder name the quotation marks and the word before them go too. Day and month are
    // padded to two digits.
    EXPECT_EQ(resultsTitle("", 2027y / January / 5), "Итоги, 05.01.2027");
    // Year first, so that sorting by name also sorts by date.
    EXPECT_EQ(resultsFileName(2026y / December / 16), "итоги-2026-12-16.csv");
    EXPECT_EQ(resultsFileName(2027y / January / 5), "итоги-2027-01-05.csv");
}

}  // namespace
}  // namespace trainer
