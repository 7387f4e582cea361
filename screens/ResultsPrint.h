#pragma once

#include "content/ResultTable.h"
#include "content/SharedState.h"

#include <chrono>
#include <string>

class QPrinter;

namespace trainer {

// Prints the results of the run on `printer`: the title with the current
// quiz's folder name and `day`, then the table that is copied and saved
// (content/ResultTable.h), its header row repeated on every page.
void printResults(const SharedState& state, std::chrono::year_month_day day, QPrinter& printer);

// Prints `title`, then `table` with its first row as the header, repeated
// on every page. Cells are plain text.
void printTable(const std::string& title, const TextTable& table, QPrinter& printer);

}  // namespace trainer
