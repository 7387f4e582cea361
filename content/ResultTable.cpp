#include "content/ResultTable.h"

#include <cstdio>
#include <ctime>
#include <utility>
#include <string_view>

namespace trainer {
namespace {

// The first characters with which a spreadsheet program takes a cell for
// a formula (or, with a tab or a carriage return, hides the one that follows).
constexpr std::string_view kFormulaStarts = "=+-@\t\r";

// `cell` as a spreadsheet shows it as text: behind an apostrophe when it
// would otherwise start a formula. The counts of the results start with a
// digit and are never touched.
std::string neutralised(const std::string& cell)
{
    if (!cell.empty() && kFormulaStarts.find(cell.front()) != std::string_view::npos)
        return "'" + cell;
    return cell;
}

// Joins the cells of every row with `separator`, ends each row with
// `lineEnd`, neutralises formulas, and quotes the cells holding any of
// `special`.
std::string delimitedText(const TextTable& table, char separator, std::string_view lineEnd, std::string_view special)
{
    std::string text;
    for (const std::vector<std::string>& row : table) {
        for (std::size_t column = 0; column < row.size(); ++column) {
            if (column > 0)
                text += separator;
            const std::string cell = neutralised(row[column]);
            if (cell.find_first_of(special) == std::string::npos) {
                text += cell;
                continue;
            }
            text += '"';
            for (char c : cell) {
                if (c == '"')
                    text += '"';
                text += c;
            }
            text += '"';
        }
        text += lineEnd;
    }
    return text;
}

}  // namespace

std::vector<std::string> resultHeader()
{
    return {"Задание", "Всего заданий", "Число ошибок", "Режим"};
}

std::vector<std::string> resultRow(const SharedState& state, std::size_t slot)
{
    static const trez kEmptySlot;
    const trez& result = slot < state.results.size() ? state.results[slot] : kEmptySlot;
    return {result.topic, std::to_string(result.total), std::to_string(result.errors), result.modeName};
}

TextTable resultTable(const SharedState& state)
{
    std::vector<std::string> header = resultHeader();
    header.insert(header.end(), {"Начало попытки", "Папка викторины"});
    TextTable table{std::move(header)};
    table.reserve(state.resultCount + 1);
    for (std::size_t slot = 1; slot <= state.resultCount; ++slot) {
        std::vector<std::string> row = resultRow(state, slot);
        if (slot < state.results.size()) {
            const trez& result = state.results[slot];
            row.push_back(result.started ? startTimeText(*result.started) : std::string());
            row.push_back(result.quizFolder);
        } else {
            row.resize(row.size() + 2);
        }
        table.push_back(std::move(row));
    }
    return table;
}

std::string startTimeText(std::chrono::system_clock::time_point time)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    if (!localtime_r(&seconds, &local))
        return {};
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return std::string(text, length);
}

std::string tabSeparatedText(const TextTable& table)
{
    return delimitedText(table, '\t', "\n", "\t\r\n\"");
}

std::string csvText(const TextTable& table)
{
    return "\xEF\xBB\xBF" + delimitedText(table, ',', "\r\n", ",;\"\t\r\n");
}

std::string resultsTitle(const std::string& quizFolder, std::chrono::year_month_day day)
{
    char date[32];
    std::snprintf(date, sizeof date, "%02u.%02u.%04d", static_cast<unsigned>(day.day()),
                  static_cast<unsigned>(day.month()), static_cast<int>(day.year()));
    if (quizFolder.empty())
        return std::string("Итоги, ") + date;
    return "Итоги викторины «" + quizFolder + "», " + date;
}

std::string resultsFileName(std::chrono::year_month_day day)
{
    char date[32];
    std::snprintf(date, sizeof date, "%04d-%02u-%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return std::string("итоги-") + date + ".csv";
}

}  // namespace trainer
