#pragma once

#include "content/TaskFile.h"

#include <string>
#include <string_view>

namespace trainer {

// The task file's name, opened relative to the working folder.
inline constexpr const char* kTaskFileName = "1.txt";

// Parses the bytes of a task file. Never throws for any content: every byte
// sequence gives topics whose texts are valid UTF-8. The topics, their
// items and the encoding do not depend on `detail`, except that a read of
// ReadDetail::LinesOnly gives no topics.
TaskFile parseTaskFile(std::string_view bytes, ReadDetail detail = ReadDetail::ForAuthors);

// Reads and parses the file at `path` through a buffer of 64 KiB, so that
// besides what it gives it holds little of the file in memory.
// Throws TaskFileError when the file cannot be opened or read, is no
// regular file ("I/O error 21" for a folder, "I/O error 22" for a pipe or
// device) or is larger than kMaxTaskFileBytes ("I/O error 27").
TaskFile readTaskFile(const std::string& path = kTaskFileName, ReadDetail detail = ReadDetail::ForAuthors);

}  // namespace trainer
