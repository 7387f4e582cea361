#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace trainer {

// Reads the rows of a CSV or TSV file or of text copied from a spreadsheet.
// The separator is a tab, a semicolon or a comma: the first of these that
// cuts every row into the same number of cells, more than one, else the
// one that gives the most cells. A field that starts with a double quote
// runs to the quote that is not doubled and may hold separators and line
// ends (a CR LF in it becomes LF); rows end at LF, CR LF or CR, and empty
// lines are no rows. The text is UTF-8 when it is valid UTF-8, after a byte
// order mark or without one, else Windows-1251. Every cell is returned in
// UTF-8; nothing is trimmed.
std::vector<std::vector<std::string>> readDelimitedRows(std::string_view bytes);

}  // namespace trainer

namespace trainer {

// The rows of UTF-8 `text` cut at `separator`, quotes read as
// readDelimitedRows reads them, for a file that names its separator.
std::vector<std::vector<std::string>> splitDelimitedRows(std::string_view text, char separator);

}  // namespace trainer
