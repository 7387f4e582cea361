#pragma once

#include "content/Records.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace trainer {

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
                 // topic decodes its items when they are first asked for
    ForAuthors,  // also where each topic stands and what was mended or cut
    LinesOnly,   // where each topic stands and the BlockClosedByEnd note, for a reader
                 // that decodes the lines itself: `topics` stays empty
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
    std::vector<TopicLines> lines;  // ReadDetail::ForAuthors and LinesOnly only
    std::vector<ReadNote> notes;    // ReadDetail::ForAuthors only (LinesOnly: BlockClosedByEnd), in file order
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

// The largest task file read, in bytes.
inline constexpr long long kMaxTaskFileBytes = 64LL * 1024 * 1024;

}  // namespace trainer
