#pragma once

#include "content/SharedState.h"

#include <chrono>

class QPrinter;

namespace trainer {

// Prints the results of the run on `printer`: the title with the current
// quiz's folder name and `day`, then the table that is copied and saved
// (content/ResultTable.h), its header row repeated on every page.
void printResults(const SharedState& state, std::chrono::year_month_day day, QPrinter& printer);

}  // namespace trainer
