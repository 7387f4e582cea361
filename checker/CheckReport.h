#pragma once

#include "checker/TaskFileCheck.h"

#include <string>
#include <string_view>

namespace trainer {

// "windows-1251" or "utf-8".
std::string_view encodingName(TaskFileEncoding encoding);

// The report for authors, in Russian: the file and its encoding, one line
// per problem with its line number, then a one-line summary. Every line
// ends with "\n".
std::string textReport(const TaskFileCheck& check, std::string_view taskFilePath);

// One JSON document:
//   {"encoding": "windows-1251" | "utf-8",
//    "topics": [{"name", "picture", "items": [{"question", "answer"}]}],
//    "problems": [{"line", "topic", "kind", "severity", "message"}]}
// Texts are UTF-8. "line" is 1-based and "topic" a 0-based index into
// "topics"; either is null when the problem has none. "severity" is "error"
// for errors (see isError), else "warning". Ends with "\n".
std::string jsonReport(const TaskFileCheck& check);

}  // namespace trainer
