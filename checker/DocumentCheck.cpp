/*
 * Checks a quiz still being edited by writing it to bytes, reading those back and running the task
 * file checks on the result. The writer's record of lines then leads each problem back to its
 * topic and item. The picture probe lives as long as the object, so later checks can reuse its
 * outcomes.
 */
#include "checker/DocumentCheck.h"

#include "content/TaskFileReader.h"

#include <algorithm>
#include <utility>

namespace trainer {
DocumentCheck::DocumentCheck(std::optional<std::filesystem::path> folder)
{
    if (folder)
        pictures_.emplace(*folder);
}

std::vector<DocumentProblem> DocumentCheck::check(const TaskDocument& document)
{
    const WrittenTaskFile written = writeTaskDocument(document);
    const TaskFile file = parseTaskFile(written.bytes, ReadDetail::ForAuthors);

    std::vector<std::pair<std::size_t, DocumentProblem>> found;  // by line, 0 for none
    const ProblemSink sink = [&](CheckProblem&& problem) {
        DocumentProblem placed{problem.kind, std::nullopt, std::move(problem.message)};
        if (problem.line)
            placed.place = placeOfLine(written.lines, *problem.line);
        // The editor shows rows of a topic's table, not lines of the file.
        if (problem.earlierLine) {
            const std::string fileLine = "в строке " + std::to_string(*problem.earlierLine);
            const auto earlier = placeOfLine(written.lines, *problem.earlierLine);
            const std::size_t at = placed.message.find(fileLine);
            if (earlier && earlier->item && at != std::string::npos)
                placed.message.replace(at, fileLine.size(), "в строке " + std::to_string(*earlier->item + 1));
        }
        found.emplace_back(problem.line.value_or(0), std::move(placed));
    };
    checkTaskFile(file, pictures_ ? &*pictures_ : nullptr, sink);

    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        // Problems without a line carry 0 and would sort first by number alone, so they are sent
        // to the end here.
        if ((a.first == 0) != (b.first == 0))
            return b.first == 0;
        return a.first < b.first;
    });
    std::vector<DocumentProblem> problems;
    problems.reserve(found.size());
    for (auto& [line, problem] : found)
        problems.push_back(std::move(problem));
    return problems;
}

}  // namespace trainer
