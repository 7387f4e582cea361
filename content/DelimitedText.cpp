#include "content/DelimitedText.h"

#include "content/TaskFileRules.h"
#include "content/TextCodec.h"

#include <array>
#include <cstddef>
#include <utility>

namespace trainer {
namespace {

constexpr std::array<char, 3> kSeparators = {'\t', ';', ','};

std::string decodeText(std::string_view bytes)
{
    if (bytes.starts_with(taskfile::kUtf8Bom))
        bytes.remove_prefix(taskfile::kUtf8Bom.size());
    return text::isValidUtf8(bytes) ? std::string(bytes) : text::decodeWindows1251(bytes);
}

// Counts each separator outside quotes, row by row.
char chooseSeparator(std::string_view text)
{
    std::array<std::size_t, kSeparators.size()> total{};
    std::array<std::size_t, kSeparators.size()> inRow{};
    std::array<std::size_t, kSeparators.size()> firstRow{};
    std::array<bool, kSeparators.size()> steady;
    steady.fill(true);
    bool quoted = false;
    bool rowHasText = false;
    bool firstRowSeen = false;
    const auto endRow = [&] {
        if (!rowHasText)
            return;
        for (std::size_t s = 0; s < kSeparators.size(); ++s) {
            if (!firstRowSeen)
                firstRow[s] = inRow[s];
            else if (inRow[s] != firstRow[s])
                steady[s] = false;
            inRow[s] = 0;
        }
        firstRowSeen = true;
        rowHasText = false;
    };
    for (const char c : text) {
        if (c == '"') {
            quoted = !quoted;
            rowHasText = true;
            continue;
        }
        if (quoted)
            continue;
        if (c == '\n' || c == '\r') {
            endRow();
            continue;
        }
        rowHasText = true;
        for (std::size_t s = 0; s < kSeparators.size(); ++s) {
            if (c == kSeparators[s]) {
                ++inRow[s];
                ++total[s];
            }
        }
    }
    endRow();
    for (std::size_t s = 0; s < kSeparators.size(); ++s)
        if (steady[s] && firstRow[s] > 0)
            return kSeparators[s];
    std::size_t best = 0;
    for (std::size_t s = 1; s < kSeparators.size(); ++s)
        if (total[s] > total[best])
            best = s;
    return kSeparators[best];
}

}  // namespace

std::vector<std::vector<std::string>> readDelimitedRows(std::string_view bytes)
{
    const std::string text = decodeText(bytes);
    const char separator = chooseSeparator(text);

    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string cell;
    bool rowStarted = false;  // the row has a character, a separator or a quote
    const auto endCell = [&] {
        row.push_back(std::exchange(cell, {}));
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
        if (c == '"' && cell.empty()) {
            // A quoted field: up to the quote that is not doubled; anything
            // after it up to the separator belongs to the cell as well.
            rowStarted = true;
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
        rowStarted = true;
        cell += c;
        ++i;
    }
    endRow();
    return rows;
}

}  // namespace trainer
