#pragma once

#include "content/SharedState.h"

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace trainer {

// Rows of cells, each cell UTF-8 text.
using TextTable = std::vector<std::vector<std::string>>;

// The header row of the results: "Задание", "Всего заданий", "Число
// ошибок", "Режим".
std::vector<std::string> resultHeader();

// The row of result slot `slot` (1-based): topic, number of questions,
// number of errors, mode. A slot never filled (an abandoned attempt) or
// not reserved gives an empty topic, "0", "0" and an empty mode.
std::vector<std::string> resultRow(const SharedState& state, std::size_t slot);

// The results as the results window lists them, then when each attempt
// started and the quiz it was made in: the header row with "Начало попытки"
// and "Папка викторины" after the grid's four, then one row per result
// slot from 1 to resultCount in slot order, whose last two cells are the
// start time (startTimeText) and the quiz's folder name. A slot no attempt
// reserved has both empty.
TextTable resultTable(const SharedState& state);

// `time` as the local date and time to the second, in ISO 8601 with a
// space between them, as spreadsheets read it: "2026-12-18 09:05:07".
std::string startTimeText(std::chrono::system_clock::time_point time);

// Both texts below put an apostrophe before a cell that starts with "=",
// "+", "-", "@", a tab or a carriage return, so that a spreadsheet shows it
// as text instead of running it as a formula. The counts are written as
// they are.

// The table as text that a spreadsheet pastes as cells: cells separated by
// a tab, every row ended by "\n". A cell holding a tab, a line end or a
// double quote is put in double quotes with its quotes doubled.
std::string tabSeparatedText(const TextTable& table);

// The table as a CSV file (RFC 4180) that spreadsheet programs open with
// Cyrillic intact: UTF-8 after a byte order mark, cells separated by ",",
// every row ended by CR LF. A cell holding a comma, a semicolon (the
// separator some spreadsheets expect instead), a double quote, a tab or a
// line end is put in double quotes with its quotes doubled.
std::string csvText(const TextTable& table);

// The title of the printed results of `day` from the quiz in the folder
// `quizFolder`: "Итоги викторины «география», 18.12.2026", or without the
// quiz when its name is empty: "Итоги, 18.12.2026".
std::string resultsTitle(const std::string& quizFolder, std::chrono::year_month_day day);

// The file name offered for saving the results of `day`:
// "итоги-2026-12-16.csv".
std::string resultsFileName(std::chrono::year_month_day day);

}  // namespace trainer
