#pragma once

#include "content/TaskFileReader.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace trainer {

// The number of lines the task file reader can see in `bytes`: lines end at
// LF, a Ctrl-Z ends the file, and a last line without a line end counts.
std::size_t readableLineCount(std::string_view bytes);

// Checks one result of the reader against what every result must satisfy:
// topics and their line table run parallel; no question or answer is longer
// than kShortTextLength characters; every name, picture, question, answer
// and cut-off text is valid UTF-8; every line number in `lines` and `notes`
// lies in 1..lineCount. Returns a description of the first broken rule, or
// nothing when all hold.
std::optional<std::string> findTaskFileFault(const TaskFile& file, std::size_t lineCount);

// Parses `bytes` twice and checks both results with findTaskFileFault and
// against each other (equal topics, line table and notes). Returns a
// description of the first broken rule, or nothing when all hold.
std::optional<std::string> findReaderFault(std::string_view bytes);

}  // namespace trainer
