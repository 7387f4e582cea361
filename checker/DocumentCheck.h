#pragma once

#include "checker/PictureProbe.h"
#include "checker/TaskFileCheck.h"
#include "content/TaskDocument.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace trainer {

// One problem of a quiz being edited, placed on its topic and item.
struct DocumentProblem {
    CheckProblem::Kind kind;
    std::optional<DocumentPlace> place;  // nothing for the quiz as a whole
    std::string message;                 // Russian, for the author: what the program will do
};

// Checks a quiz being edited as the program will read it once saved: the
// document is written, read back with the program's reader and checked
// with the checker's rules, and each problem is placed on the topic and
// item of its line. Pictures are looked up from the quiz's folder; a quiz
// with no folder yet has its pictures left unchecked.
class DocumentCheck {
public:
    explicit DocumentCheck(std::optional<std::filesystem::path> folder);

    // The problems of `document` in the order of its lines, problems of
    // the quiz as a whole last.
    std::vector<DocumentProblem> check(const TaskDocument& document);

private:
    std::optional<PictureProbe> pictures_;
};

}  // namespace trainer
