#pragma once

#include "content/TaskFile.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trainer {

// The most bytes of a CSV or TSV file or of a paste read as rows: as many
// as the largest task file, since rows that would not fit in one are no
// quiz.
inline constexpr std::size_t kMostDelimitedBytes = static_cast<std::size_t>(kMaxTaskFileBytes);

// Why a text was not read as rows.
enum class DelimitedRefusal {
    TooLarge,  // more than kMostDelimitedBytes bytes
    NotText,   // a NUL or another control character than tab, line ends and page breaks
};

struct DelimitedOutcome {
    // Set when the text was refused; no row was handed over then.
    std::optional<DelimitedRefusal> refused;
    std::size_t rows = 0;  // rows handed over
    // The 1-based row in which a quote opens a cell that no quote closes.
    // That quote is read as an ordinary character and everything after it
    // as the rows it makes, so nothing is left out.
    std::optional<std::size_t> unclosedQuoteRow;
};

// Receives one row's cells, in order; it may move them out.
using DelimitedRowSink = std::function<void(std::vector<std::string>& cells)>;

// Reads the rows of a CSV or TSV file or of text copied from a spreadsheet
// and hands each to `sink` as it is read, with at most its first
// `keptCells` cells (the others are read past). The separator is a tab, a
// semicolon or a comma: the first of these that cuts every row into the
// same number of cells, more than one, else the earliest of those that
// give the most cells. A field that starts with a double quote runs to the
// quote that is not doubled and may hold separators and line ends (a CR LF
// in it becomes LF, a CR alone stays); rows end at LF, CR LF or CR, and
// empty lines are no rows. The text is UTF-8 when it is valid UTF-8, after
// a byte order mark or without one, else Windows-1251. Every cell is handed
// over in UTF-8; nothing is trimmed. Text that is too large or not text is
// refused before any row is handed over. Besides `bytes`, the reading
// takes the decoded text (when it is Windows-1251) and the cells of one
// row.
DelimitedOutcome readDelimitedRows(std::string_view bytes, std::size_t keptCells, const DelimitedRowSink& sink);

// The rows of UTF-8 `text` cut at `separator`, quotes read as
// readDelimitedRows reads them, for a file that names its separator.
std::vector<std::vector<std::string>> splitDelimitedRows(std::string_view text, char separator);

}  // namespace trainer
