#pragma once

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

}  // namespace trainer
