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

// Parses the bytes of a task file handed to the reader's line source
// `pieceSize` bytes at a time (at least 1), as readTaskFile hands over a
// file through its buffer; the result must be that of parseTaskFile.
TaskFile parseTaskFileInPieces(std::string_view bytes, std::size_t pieceSize,
                               ReadDetail detail = ReadDetail::ForAuthors);

// The largest piece size pieceSizeFor gives.
inline constexpr std::size_t kMostPieceBytes = 256;

// How findReaderFault reads `bytes` a second time: in pieces of
// pieceSizeFor(bytes) bytes, from 1 to kMostPieceBytes, and with
// secondReadFor(bytes) detail, for authors, the topics only or the lines
// only. Both change with the input's length, so the fuzzer tries them all.
std::size_t pieceSizeFor(std::string_view bytes);
ReadDetail secondReadFor(std::string_view bytes);

// Parses `bytes` whole and checks the result with findTaskFileFault, then
// parses them again in pieces, as a file is read: a second read for
// authors must give the same encoding, topics, line table and notes; a read
// of the topics only must give the same encoding and topics, with no line
// table and no notes; a read of the lines only, the same encoding and line
// table, the note of a last block closed by the end, and no topics.
// Returns a description of the first broken rule, or nothing when all hold.
std::optional<std::string> findReaderFault(std::string_view bytes);

}  // namespace trainer
