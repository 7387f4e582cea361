#pragma once

#include "checker/TaskFileCheck.h"

#include <cstddef>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace trainer {

// "windows-1251" or "utf-8".
std::string_view encodingName(TaskFileEncoding encoding);

// The problems of one check as the reports list them, gathered as they are
// found. The same problem (its kind, topic and message alike) on many lines
// is one entry with its first lines and a count. At most kListedPerSeverity
// different errors and as many different warnings are listed, the first
// found; the others are only counted. So the memory it takes and the
// length of a report stay bounded however many problems a file has.
class ProblemSummary {
public:
    static constexpr std::size_t kListedPerSeverity = 100;
    // Lines named in one entry; the rest of them are counted.
    static constexpr std::size_t kLinesNamed = 5;

    struct Entry {
        CheckProblem problem;             // as first found; its line the first line
        std::vector<std::size_t> lines;   // the first kLinesNamed lines it was found on
        std::size_t count = 0;            // how many times it was found
    };

    explicit ProblemSummary(std::size_t topicCount) : tally_(topicCount) {}

    void add(CheckProblem&& problem);

    // The entries listed, by their first line, those without a line last.
    std::vector<const Entry*> listed() const;
    const ErrorTally& tally() const { return tally_; }
    // Problems found but in no entry, because their severity's list was full.
    std::size_t unlistedErrors() const { return unlistedErrors_; }
    std::size_t unlistedWarnings() const { return unlistedWarnings_; }

private:
    using Key = std::tuple<CheckProblem::Kind, std::optional<std::size_t>, std::string>;

    ErrorTally tally_;
    std::vector<Entry> entries_;
    std::map<Key, std::size_t> entryOf_;
    std::size_t listedErrors_ = 0;
    std::size_t listedWarnings_ = 0;
    std::size_t unlistedErrors_ = 0;
    std::size_t unlistedWarnings_ = 0;
};

// `text` as it may be written to a terminal: control characters (C0, DEL,
// C1) shown as \xHH (\u00HH for C1), everything else as it is.
std::string escapeControls(std::string_view text);

// The report for authors, in Russian: the file and its encoding, one line
// per entry of `summary` with its line numbers ("строка 3: …", or
// "строки 3, 4, 5, 6, 7 и ещё 9: …" for a problem found on many lines),
// a line telling how many problems were not listed when there are such,
// then a one-line summary. Texts from the file are escaped
// (escapeControls). Every line ends with "\n".
void writeTextReport(std::ostream& out, const TaskFile& file, const ProblemSummary& summary,
                     std::string_view taskFilePath);

// The most topics the JSON report lists, and the most items it lists of
// one topic: as many as a topic may hold. Beyond them topics and items are
// only counted, so that the report of a huge file stays small.
inline constexpr std::size_t kJsonTopicsListed = 1000;
inline constexpr std::size_t kJsonItemsListed = kMostItemsPerTopic;

// One JSON document, written as it goes so that it takes no memory of its
// own beyond the current text:
//   {"encoding": "windows-1251" | "utf-8",
//    "topicCount",
//    "topics": [{"name", "picture", "itemCount", "items": [{"question", "answer"}]}],
//    "problems": [{"line", "topic", "kind", "severity", "message", "count", "lines"}],
//    "unlisted": {"errors", "warnings"}}
// Texts are UTF-8. "topics" holds the first kJsonTopicsListed topics of
// the "topicCount" read, each with its first kJsonItemsListed items of the
// "itemCount" it has. "problems" holds the entries of `summary`, a problem
// found on many lines once: "line" is the first 1-based line and "topic" a
// 0-based index into the topics read, either null when the problem has
// none; "count" how many times it was found and "lines" the first lines it
// was found on. "severity" is "error" for errors (see isError), else
// "warning". "unlisted" counts the problems in no entry. Ends with "\n".
void writeJsonReport(std::ostream& out, const TaskFile& file, const ProblemSummary& summary);

}  // namespace trainer
