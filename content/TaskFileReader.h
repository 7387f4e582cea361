#pragma once

#include "content/Records.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace trainer {

// The task file's name, opened relative to the working folder.
inline constexpr const char* kTaskFileName = "1.txt";

// The largest task file read, in bytes.
inline constexpr long long kMaxTaskFileBytes = 64LL * 1024 * 1024;

// How the bytes of a task file were decoded.
enum class TaskFileEncoding { Windows1251, Utf8 };

// Something the reader mended or cut while reading, for authors.
struct ReadNote {
    enum class Kind {
        TextCut,          // a question or answer longer than 30 characters was cut
        BlockClosedByEnd, // the last block had no "#" line
        UndecodableByte,  // a byte the code page leaves undefined became U+FFFD
    };
    Kind kind;
    std::size_t line;  // 1-based line number in the file
    std::string text;  // TextCut: the part that was lost; otherwise empty
};

// What a read gives besides the topics and the encoding.
enum class ReadDetail {
    TopicsOnly,  // what the program shows: `lines` and `notes` stay empty, and each
                 // topic's items stay encoded until decodedItems decodes them
    ForAuthors,  // also where each topic stands and what was mended or cut
};

// Where each topic's lines stand in the file (1-based), parallel to topics.
struct TopicLines {
    std::size_t name = 0;
    std::size_t picture = 0;
    std::vector<std::size_t> items;
};

// Everything read from one task file.
struct TaskFile {
    std::vector<tzadanie> topics;
    std::vector<TopicLines> lines;  // ReadDetail::ForAuthors only
    std::vector<ReadNote> notes;    // ReadDetail::ForAuthors only, in file order
    TaskFileEncoding encoding = TaskFileEncoding::Windows1251;
};

// A task file that cannot be opened or read. what() is the user-facing text:
// "File not found", "File access denied" or "I/O error <code>".
class TaskFileError : public std::runtime_error {
public:
    explicit TaskFileError(int code);
    int code() const { return code_; }  // the system's errno value

private:
    int code_;
};

// Parses the bytes of a task file. Never throws for any content: every byte
// sequence gives topics whose texts are valid UTF-8. The topics, once
// their items are decoded, and the encoding do not depend on `detail`.
TaskFile parseTaskFile(std::string_view bytes, ReadDetail detail = ReadDetail::ForAuthors);

// Parses the bytes of a task file handed to the parser `pieceSize` bytes
// at a time (at least 1), as readTaskFile hands over a file; the result is
// that of parseTaskFile.
TaskFile parseTaskFileInPieces(std::string_view bytes, std::size_t pieceSize,
                               ReadDetail detail = ReadDetail::ForAuthors);

// Reads and parses the file at `path` through a buffer of 64 KiB, so that
// besides what it gives it holds little of the file in memory; read for
// the program (ReadDetail::TopicsOnly), a file of 2 MiB or more is read in
// parts on several threads at once, a buffer each (readTopicsInParts).
// Throws TaskFileError when the file cannot be opened or read, is no
// regular file ("I/O error 21" for a folder, "I/O error 22" for a pipe or
// device) or is larger than kMaxTaskFileBytes ("I/O error 27").
TaskFile readTaskFile(const std::string& path = kTaskFileName, ReadDetail detail = ReadDetail::ForAuthors);

}  // namespace trainer
