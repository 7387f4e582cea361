#pragma once

#include <cstddef>
#include <string_view>

namespace trainer {

// The rules of a task file's lines that the document reader and writer and
// the editor's refusals share: what ends a block, where an item line
// splits, and where a stored text is cut.
namespace taskfile {

// The line that ends a block, exactly.
inline constexpr std::string_view kBlockEnd = "#";

// The character at which an item line splits into question and answer.
inline constexpr char kItemDash = '-';

// Ctrl-Z, which ends the text of a task file wherever it stands.
inline constexpr char kEndOfText = '\x1A';

// The UTF-8 byte order mark, skipped at the start of a task file.
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// An item line split at its first dash. Without a dash the whole line is
// the answer and the question is empty.
struct ItemLineParts {
    std::string_view question;
    std::string_view answer;
    bool dash = false;
};

inline ItemLineParts splitItemLine(std::string_view line)
{
    const std::size_t dash = line.find(kItemDash);
    if (dash == std::string_view::npos)
        return {{}, line, false};
    return {line.substr(0, dash), line.substr(dash + 1), true};
}

// The part of a question or answer in valid UTF-8 that the program keeps:
// its first kShortTextLength characters.
std::string_view keptShortText(std::string_view utf8);

}  // namespace taskfile
}  // namespace trainer
