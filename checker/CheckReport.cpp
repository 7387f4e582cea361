#include "checker/CheckReport.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace trainer {
namespace {

std::string severityText(CheckProblem::Kind kind)
{
    return isError(kind) ? "ошибка" : "замечание";
}

nlohmann::ordered_json optionalNumber(const std::optional<std::size_t>& value)
{
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

}  // namespace

std::string_view encodingName(TaskFileEncoding encoding)
{
    return encoding == TaskFileEncoding::Utf8 ? "utf-8" : "windows-1251";
}

std::string textReport(const TaskFileCheck& check, std::string_view taskFilePath)
{
    std::string report = "Файл: " + std::string(taskFilePath) + "\n";
    report += "Кодировка: ";
    report += check.file.encoding == TaskFileEncoding::Utf8 ? "UTF-8" : "Windows-1251";
    report += "\n";

    for (const CheckProblem& problem : check.problems) {
        if (problem.line)
            report += "строка " + std::to_string(*problem.line) + ": ";
        report += severityText(problem.kind) + ": " + problem.message + "\n";
    }

    const auto errors = static_cast<std::size_t>(std::count_if(
        check.problems.begin(), check.problems.end(), [](const CheckProblem& problem) { return isError(problem.kind); }));
    report += "Итого: тем: " + std::to_string(check.file.topics.size())
              + ", без ошибок: " + std::to_string(check.topicsWithoutErrors()) + ", ошибок: " + std::to_string(errors)
              + ", замечаний: " + std::to_string(check.problems.size() - errors) + ".\n";
    return report;
}

std::string jsonReport(const TaskFileCheck& check)
{
    nlohmann::ordered_json topics = nlohmann::ordered_json::array();
    for (const tzadanie& topic : check.file.topics) {
        nlohmann::ordered_json items = nlohmann::ordered_json::array();
        for (const tvopros& item : topic.items())
            items.push_back({{"question", item.question}, {"answer", item.answer}});
        topics.push_back({{"name", topic.name}, {"picture", topic.picture}, {"items", std::move(items)}});
    }

    nlohmann::ordered_json problems = nlohmann::ordered_json::array();
    for (const CheckProblem& problem : check.problems)
        problems.push_back({
            {"line", optionalNumber(problem.line)},
            {"topic", optionalNumber(problem.topic)},
            {"kind", std::string(kindName(problem.kind))},
            {"severity", isError(problem.kind) ? "error" : "warning"},
            {"message", problem.message},
        });

    const nlohmann::ordered_json document = {
        {"encoding", std::string(encodingName(check.file.encoding))},
        {"topics", std::move(topics)},
        {"problems", std::move(problems)},
    };
    // The reader hands over valid UTF-8 only; replacing keeps the output
    // well-formed should that ever change.
    return document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace trainer
