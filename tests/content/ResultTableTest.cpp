#include "content/ResultTable.h"

#include <gtest/gtest.h>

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
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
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
            cell.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            row.push_back(std::move(cell));
            cell.clear();
            table.push_back(std::move(row));
            row.clear();
        } else {
            cell += c;
        }
    }
    return table;
}

SharedState stateWith(std::vector<trez> slots)
{
    SharedState state;
    state.results.push_back({});  // slot 0 holds no result
    for (trez& result : slots)
        state.results.push_back(std::move(result));
    state.resultCount = slots.size();
    return state;
}

const std::vector<std::string> kHeader{"Задание", "Всего заданий", "Число ошибок", "Режим"};

TEST(ResultTable, headerThenOneRowPerSlotWithAbandonedAttemptsEmpty)
{
    SharedState state = stateWith({{"Столицы", "Обучение", 2, 5}, {}, {"Числа", "Контроль", 0, 255}});
    // A slot reserved for an attempt that has not finished yet.
    state.resultCount = 4;

    const TextTable expected{kHeader,
                             {"Столицы", "5", "2", "Обучение"},
                             {"", "0", "0", ""},
                             {"Числа", "255", "0", "Контроль"},
                             {"", "0", "0", ""}};
    EXPECT_EQ(resultTable(state), expected);
    EXPECT_EQ(resultTable(SharedState{}), TextTable{kHeader});
}

TEST(ResultTable, awkwardTopicNamesSurviveTheCsvFile)
{
    struct Case {
        std::string topic;
        std::string field;  // as written in the file
    };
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

        EXPECT_EQ(csv, "\xEF\xBB\xBFЗадание,Всего заданий,Число ошибок,Режим\r\n" + c.field + ",7,1,Обучение\r\n");
        EXPECT_EQ(readCsv(csv.substr(3)), table) << c.topic;
    }
}

TEST(ResultTable, copiedTextHasOneLineOfTabSeparatedCellsPerRow)
{
    const TextTable table =
        resultTable(stateWith({{"Столицы, 1", "Обучение", 2, 5}, {}, {"Кавычки \"\"", "Контроль", 0, 6}, {"a\tb", ""}}));
    EXPECT_EQ(tabSeparatedText(table), "Задание\tВсего заданий\tЧисло ошибок\tРежим\n"
                                       "Столицы, 1\t5\t2\tОбучение\n"
                                       "\t0\t0\t\n"
                                       "\"Кавычки \"\"\"\"\"\t6\t0\tКонтроль\n"
                                       "\"a\tb\"\t0\t0\t\n");
}

TEST(ResultTable, cellsThatWouldStartAFormulaAreExportedAsText)
{
    struct Case {
        std::string topic;
        std::string csvField;   // as written in the file
        std::string copiedCell; // as put on the clipboard
    };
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

        EXPECT_EQ(csvText(table), "\xEF\xBB\xBFЗадание,Всего заданий,Число ошибок,Режим\r\n" + c.csvField
                                      + ",7,1,Обучение\r\n")
            << c.topic;
        EXPECT_EQ(tabSeparatedText(table),
                  "Задание\tВсего заданий\tЧисло ошибок\tРежим\n" + c.copiedCell + "\t7\t1\tОбучение\n")
            << c.topic;
    }
}

TEST(ResultTable, fileNameCarriesTheDate)
{
    using namespace std::chrono;
    EXPECT_EQ(resultsFileName(2026y / December / 16), "итоги-2026-12-16.csv");
    EXPECT_EQ(resultsFileName(2027y / January / 5), "итоги-2027-01-05.csv");
}

}  // namespace
}  // namespace trainer
