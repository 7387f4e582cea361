#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace trainer {

// Reads `bytes` for editing and checks what every document must satisfy:
// its topics, cut as the program cuts them, are those the reader gives;
// when a save writes nothing differently (no note on save), the written
// bytes are `bytes`; the format written differs from the file's only with
// a note that says why; what is written reads back, for editing and for the
// program, to the document, with the line table the writer reports and
// every block closed, and writes again to the same bytes; and one item
// changed changes its own line and no other, while edits that move the
// file to UTF-8 say so and still read back. Returns a description of the
// first broken rule, or nothing when all hold.
std::optional<std::string> findDocumentFault(std::string_view bytes);

}  // namespace trainer
