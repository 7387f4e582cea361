/*
 * Gathers the problems of one check into a list of limited length and writes it out as a text
 * report or a JSON document. add() merges repeats and turns what no longer fits into counters;
 * listed() then gives both writers the same order by line. The writers only read the summary, so
 * problems added after one has run are absent from its report. The text report escapes control
 * characters itself, while the JSON one leaves quoting to nlohmann::json.
 */
#include "checker/CheckReport.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>

namespace trainer {
namespace {

std::string severityText(CheckProblem::Kind kind)
{
    return isError(kind) ? "ошибка" : "замечание";
}

// A JSON string, invalid UTF-8 replaced should the reader ever hand any.
std::string jsonString(const std::string& text)
{
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string jsonNumber(const std::optional<std::size_t>& value)
{
    return value ? std::to_string(*value) : std::string("null");
}

// The line numbers of `entry` as the text report names them.
std::string linesText(const ProblemSummary::Entry& entry)
{
    if (entry.lines.empty())
        return {};
    if (entry.count == 1)
        return "строка " + std::to_string(entry.lines.front()) + ": ";
    std::string text = "строки ";
    for (std::size_t i = 0; i < entry.lines.size(); ++i)
        text += (i > 0 ? ", " : "") + std::to_string(entry.lines[i]);
    if (entry.count > entry.lines.size())
        text += " и ещё " + std::to_string(entry.count - entry.lines.size());
    return text + ": ";
}

}  // namespace

// These spellings are values in the JSON report; the text report writes its own.
std::string_view encodingName(TaskFileEncoding encoding)
{
    return encoding == TaskFileEncoding::Utf8 ? "utf-8" : "windows-1251";
}

void ProblemSummary::add(CheckProblem&& problem)
{
    // Counted before anything is merged or left out, so the totals include repeats and unlisted
    // problems.
    tally_.count(problem);
    const bool error = isError(problem.kind);
    // The key copies the message, because the problem itself is moved into its entry further down.
    Key key{problem.kind, problem.topic, problem.message};
    // Looked up before the limit is checked, so a problem already listed goes on being counted
    // once its list is full.
    if (const auto known = entryOf_.find(key); known != entryOf_.end()) {
        Entry& entry = entries_[known->second];
        ++entry.count;
        if (problem.line && entry.lines.size() < kLinesNamed)
            entry.lines.push_back(*problem.line);
        return;
    }
    std::size_t& listed = error ? listedErrors_ : listedWarnings_;
    // The limit is on different problems, but the unlisted counters grow with each find: a 101st
    // different error met on three lines adds 3, as its key is not kept.
    if (listed == kListedPerSeverity) {
        ++(error ? unlistedErrors_ : unlistedWarnings_);
        return;
    }
    ++listed;
    // The index the entry gets from the push_back below. An index stays right when entries_
    // reallocates, where a pointer would not.
    entryOf_.emplace(std::move(key), entries_.size());
    Entry entry;
    if (problem.line)
        entry.lines.push_back(*problem.line);
    entry.count = 1;
    entry.problem = std::move(problem);
    entries_.push_back(std::move(entry));
}

// The pointers lead into entries_, so they must not be used after another add() or once the
// summary is gone.
std::vector<const ProblemSummary::Entry*> ProblemSummary::listed() const
{
    std::vector<const Entry*> sorted;
    sorted.reserve(entries_.size());
    for (const Entry& entry : entries_)
        sorted.push_back(&entry);
    // Stable, so problems on the same line, or without one, stay in the order they were found.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Entry* a, const Entry* b) {
        if (a->problem.line.has_value() != b->problem.line.has_value())
            return a->problem.line.has_value();
        return a->problem.line.value_or(0) < b->problem.line.value_or(0);
    });
    return sorted;
}

std::string escapeControls(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    char code[8];
    for (std::size_t i = 0; i < text.size(); ++i) {
        // As a signed char, the bytes of Cyrillic letters would be negative and pass for controls
        // below 0x20.
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F) {
            std::snprintf(code, sizeof code, "\\x%02X", byte);
            out += code;
        } else if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80
                   && static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            std::snprintf(code, sizeof code, "\\u%04X", static_cast<unsigned char>(text[i + 1]));
            out += code;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

void writeTextReport(std::ostream& out, const TaskFile& file, const ProblemSummary& summary,
                     std::string_view taskFilePath)
{
    out << "Файл: " << escapeControls(taskFilePath) << "\n";
    out << "Кодировка: " << (file.encoding == TaskFileEncoding::Utf8 ? "UTF-8" : "Windows-1251") << "\n";
    for (const ProblemSummary::Entry* entry : summary.listed())
        out << linesText(*entry) << severityText(entry->problem.kind) << ": " << escapeControls(entry->problem.message)
            << "\n";
    if (summary.unlistedErrors() + summary.unlistedWarnings() > 0)
        out << "Не показаны: ошибок: " << summary.unlistedErrors() << ", замечаний: " << summary.unlistedWarnings()
            << " (в списке не больше " << ProblemSummary::kListedPerSeverity << " разных ошибок и стольких же замечаний).\n";
    const ErrorTally& tally = summary.tally();
    out << "Итого: тем: " << file.topics.size() << ", без ошибок: " << tally.topicsWithoutErrors()
        << ", ошибок: " << tally.errors() << ", замечаний: " << tally.warnings() << ".\n";
}

void writeJsonReport(std::ostream& out, const TaskFile& file, const ProblemSummary& summary)
{
    out << "{\n  \"encoding\": " << jsonString(std::string(encodingName(file.encoding)))
        << ",\n  \"topicCount\": " << file.topics.size() << ",\n  \"topics\": [";
    const std::size_t topicsListed = std::min(file.topics.size(), kJsonTopicsListed);
    for (std::size_t t = 0; t < topicsListed; ++t) {
        const tzadanie& topic = file.topics[t];
        const tmas& items = topic.items();
        const std::size_t itemsListed = std::min(items.size(), kJsonItemsListed);
        out << (t > 0 ? "," : "") << "\n    {\n      \"name\": " << jsonString(topic.name)
            << ",\n      \"picture\": " << jsonString(topic.picture) << ",\n      \"itemCount\": " << items.size()
            << ",\n      \"items\": [";
        for (std::size_t i = 0; i < itemsListed; ++i)
            out << (i > 0 ? "," : "") << "\n        {\"question\": " << jsonString(items[i].question)
                << ", \"answer\": " << jsonString(items[i].answer) << "}";
        out << (itemsListed == 0 ? "]" : "\n      ]") << "\n    }";
    }
    out << (topicsListed == 0 ? "]" : "\n  ]") << ",\n  \"problems\": [";
    const std::vector<const ProblemSummary::Entry*> listed = summary.listed();
    for (std::size_t p = 0; p < listed.size(); ++p) {
        const ProblemSummary::Entry& entry = *listed[p];
        // The topic index counts all topics read, so it can lie beyond the end of a shortened
        // "topics" array.
        const CheckProblem& problem = entry.problem;
        out << (p > 0 ? "," : "") << "\n    {\"line\": " << jsonNumber(problem.line)
            << ", \"topic\": " << jsonNumber(problem.topic) << ", \"kind\": " << jsonString(std::string(kindName(problem.kind)))
            << ", \"severity\": " << (isError(problem.kind) ? "\"error\"" : "\"warning\"")
            << ", \"message\": " << jsonString(problem.message) << ", \"count\": " << entry.count << ", \"lines\": [";
        for (std::size_t l = 0; l < entry.lines.size(); ++l)
            out << (l > 0 ? ", " : "") << entry.lines[l];
        out << "]}";
    }
    out << (listed.empty() ? "]" : "\n  ]") << ",\n  \"unlisted\": {\"errors\": " << summary.unlistedErrors()
        << ", \"warnings\": " << summary.unlistedWarnings() << "}\n}\n";
}

}  // namespace trainer
