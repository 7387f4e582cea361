#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace trainer {

// One question/answer item. Texts are UTF-8 and hold at most
// kShortTextLength characters once stored by the task file reader.
struct tvopros {
    std::string question;
    std::string answer;
    bool used = false;  // drawn as a question in the running attempt
};

// The items of one topic, in file order.
using tmas = std::vector<tvopros>;

// One topic of the task file.
struct tzadanie {
    std::string name;     // button caption, quiz window caption, result topic
    std::string picture;  // file name relative to the picture folder
    tmas items;
};

// The result of one attempt. A reserved slot that was never filled has
// empty texts and zero counts.
struct trez {
    std::string topic;
    std::string modeName;
    std::size_t errors = 0;
    std::size_t total = 0;
};

// Questions and answers longer than this many characters are cut.
inline constexpr std::size_t kShortTextLength = 30;

// Values of the shared `mode`.
inline constexpr int kModeControl = 0;
inline constexpr int kModeTraining = 1;

inline constexpr const char* kModeNameControl = "Контроль";
inline constexpr const char* kModeNameTraining = "Обучение";

// The text of a mode value: "Контроль" for control, "Обучение" otherwise.
inline std::string modeName(int mode)
{
    return mode == kModeControl ? kModeNameControl : kModeNameTraining;
}

}  // namespace trainer
