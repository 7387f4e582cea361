#pragma once

#include "content/Item.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace trainer {

class EncodedItems;

// One topic of the task file. Its items may be kept as the file holds them
// until they are first asked for, and are decoded then, once; so a topic is
// not to be asked for its items on two threads at once.
struct tzadanie {
    std::string name;     // button caption, quiz window caption, result topic
    std::string picture;  // file name relative to the picture folder

    tzadanie() = default;
    tzadanie(std::string name, std::string picture, tmas items = {});

    // The items, in file order.
    const tmas& items() const;
    tmas& items();

    // Keeps `encoded` in place of the items held, to be decoded when the
    // items are first asked for.
    void keepEncoded(std::shared_ptr<const EncodedItems> encoded);

private:
    void decode() const;

    mutable tmas items_;
    mutable std::shared_ptr<const EncodedItems> encoded_;
};

// The result of one attempt. A reserved slot that was never filled has
// empty texts and zero counts; when and in which quiz its attempt started
// are known from the moment the slot is reserved.
struct trez {
    std::string topic;
    std::string modeName;
    std::size_t errors = 0;
    std::size_t total = 0;
    std::optional<std::chrono::system_clock::time_point> started;  // none in a slot no attempt reserved
    std::string quizFolder;  // the folder name of the quiz the topic came from
};

// Questions and answers longer than this many characters are cut.
inline constexpr std::size_t kShortTextLength = 30;

// The two modes of an attempt. The values are the indexes of the choices
// in the main window's mode setting.
enum class Mode {
    Control = 0,   // one wrong answer locks the question
    Training = 1,  // a second try is allowed
};

inline constexpr const char* kModeNameControl = "Контроль";
inline constexpr const char* kModeNameTraining = "Обучение";

// The text of a mode: "Контроль" or "Обучение".
inline std::string modeName(Mode mode)
{
    return mode == Mode::Control ? kModeNameControl : kModeNameTraining;
}

}  // namespace trainer
