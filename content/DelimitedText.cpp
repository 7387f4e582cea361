#include "content/DelimitedText.h"

#include "content/TaskFileRules.h"
#include "content/TextCodec.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <utility>

namespace trainer {
namespace {

using Rows = std::vector<std::vector<std::string>>;

constexpr std::array<char, 3> kSeparators = {'\t', ';', ','};

std::string decodeText(std::string_view bytes)
{
    if (bytes.starts_with(taskfile::kUtf8Bom))
        bytes.remove_prefix(taskfile::kUtf8Bom.size());
    return text::isValidUtf8(bytes) ? std::string(bytes) : text::decodeWindows1251(bytes);
}

// The rows of `text` cut at `separator`. A field that starts with a quote
// runs to the quote that is not doubled, and what follows it up to the
// separator belongs to it as well; a quote elsewhere is text.
Rows splitRows(std::string_view text, char separator)
{
    Rows rows;
    std::vector<std::string> row;
    std::string cell;
    bool cellStarted = false;  // the cell has a character or a quote
    bool rowStarted = false;   // the row has a cell started or a separator
    const auto endCell = [&] {
        row.push_back(std::exchange(cell, {}));
        cellStarted = false;
    };
    const auto endRow = [&] {
        if (rowStarted) {
            endCell();
            rows.push_back(std::exchange(row, {}));
        }
        rowStarted = false;
    };

    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"' && !cellStarted) {
            cellStarted = rowStarted = true;
            ++i;
            while (i < text.size()) {
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        cell += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                // A line end in quotes is kept as LF.
                if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                    ++i;
                    continue;
                }
                cell += text[i++];
            }
            continue;
        }
        if (c == separator) {
            rowStarted = true;
            endCell();
            ++i;
            continue;
        }
        if (c == '\r' || c == '\n') {
            endRow();
            i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            continue;
        }
        cellStarted = rowStarted = true;
        cell += c;
        ++i;
    }
    endRow();
    return rows;
}

}  // namespace

std::vector<std::vector<std::string>> readDelimitedRows(std::string_view bytes)
{
    const std::string text = decodeText(bytes);
    // The first separator that cuts every row into the same number of cells,
    // more than one; else the one that makes the most cells.
    std::optional<Rows> most;
    std::size_t mostCells = 0;
    for (const char separator : kSeparators) {
        Rows rows = splitRows(text, separator);
        if (rows.empty())
            return rows;
        const std::size_t width = rows.front().size();
        const bool steady = width > 1 && std::all_of(rows.begin(), rows.end(), [&](const auto& row) {
                                return row.size() == width;
                            });
        if (steady)
            return rows;
        std::size_t cells = 0;
        for (const auto& row : rows)
            cells += row.size();
        if (!most || cells > mostCells) {
            mostCells = cells;
            most = std::move(rows);
        }
    }
    return std::move(*most);
}

}  // namespace trainer

namespace trainer {

std::vector<std::vector<std::string>> splitDelimitedRows(std::string_view text, char separator)
{
    return splitRows(text, separator);
}

}  // namespace trainer
