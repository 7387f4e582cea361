#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace trainer {

// Reads the rows of a CSV or TSV file or of text copied from a spreadsheet.
// The separator is a tab, a semicolon or a comma, whichever the text shows
// (the one found as often in every row, else the most frequent). A field in
// double quotes may hold separators, line ends and doubled quotes; rows end
// at LF, CR LF or CR, and empty lines are no rows. The text is UTF-8 when it
// is valid UTF-8, after a byte order mark or without one, else Windows-1251. Every
// cell is returned in UTF-8; nothing is trimmed.
std::vector<std::vector<std::string>> readDelimitedRows(std::string_view bytes);

}  // namespace trainer
