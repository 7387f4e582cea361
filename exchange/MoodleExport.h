#pragma once

#include "content/TaskDocument.h"
#include "quiz/Zadanie.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace trainer {

// A quiz written for Moodle and for other systems that take GIFT or Aiken:
// every item a multiple-choice question with its answer and four answers of
// other items of its topic, five different texts, drawn by the quiz's own
// rule (WrongAnswers::OtherTexts) from a seed, so that two exports of one
// quiz are the same.

// The seed exports draw from unless told otherwise.
inline constexpr std::uint64_t kExportSeed = 1;

struct ExportQuestion {
    std::size_t number = 0;  // the item's number in its topic, from 1
    DrawnQuestion drawn;
};

struct ExportTopic {
    std::string name;
    std::vector<ExportQuestion> questions;  // in topic order
};

struct ExportDraw {
    std::vector<ExportTopic> topics;  // those with a question to export
    // The items and topics that could not be exported, and why, in Russian.
    std::vector<std::string> leftOut;
};

// Draws the answers of every item of `topics` from one random source seeded
// with `seed`, topic after topic, item after item. An item is left out when
// its question is blank or it cannot have five different answers that are
// not blank (a topic of fewer than five items, too few different answers).
ExportDraw drawExportQuestions(const std::vector<DocumentTopic>& topics, std::uint64_t seed = kExportSeed);

// `text` with every character GIFT gives a meaning escaped by a backslash:
// ~ = # { } : and the backslash itself.
std::string giftEscaped(std::string_view text);

// The GIFT file (UTF-8) of the questions: per topic a line
// "$CATEGORY: $course$/QUIZ/TOPIC" (a "/" in a name written "//"), then its
// questions, each named "NUMBER. QUESTION", the right answer "=", the
// others "~", in the order drawn.
std::string writeGift(const std::string& quizName, const ExportDraw& draw);

struct AikenFile {
    std::string name;   // "01 TOPIC.txt": the topic's place, then its name fit for a file name
    std::string bytes;  // UTF-8
};

// One Aiken file per topic: each question on a line, its answers "A." to
// "E.", then "ANSWER: " and the right letter, and an empty line. A question
// Aiken would read as an answer (it starts with a letter and "." or ")")
// is left out and added to `leftOut`.
std::vector<AikenFile> writeAiken(const ExportDraw& draw, std::vector<std::string>& leftOut);

}  // namespace trainer
