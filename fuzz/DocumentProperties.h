#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace trainer {

// Reads `bytes` for editing and checks what every document must satisfy:
// its topics, cut as the program cuts them, are those the reader gives;
// written back unedited, the bytes are `bytes`, but for the "#" line of a
// block the file left open, which alone is told before the save, in the
// file's own format; what is written reads back, for editing and for the
// program, to the document, with the line table the writer reports and
// every block closed, and writes again to the same bytes; one item changed
// changes its own line and no other; and edits that move the file to
// UTF-8 are told before the save, with the letter that lacks from
// Windows-1251, still read back, and keep every other line's line end and
// what follows a Ctrl-Z. Returns a description of the first broken rule,
// or nothing when all hold.
std::optional<std::string> findDocumentFault(std::string_view bytes);

}  // namespace trainer
