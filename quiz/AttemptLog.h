#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace trainer {

// One question as it was asked in an attempt: its text and right answer as
// drawn, every answer the user chose for it in the order chosen, and
// whether the first of them was right. Kept as texts, so that the record
// stays readable after the quiz is edited.
struct AskedQuestion {
    std::string question;
    std::string rightAnswer;
    std::vector<std::string> chosen;
    bool firstRight = false;  // an answer was chosen and the first was the right one
};

// What one attempt was, told by the engine when the attempt ends, finished
// or abandoned.
struct AttemptLog {
    std::string topic;
    std::string modeName;
    std::chrono::system_clock::time_point started;
    std::chrono::system_clock::time_point ended;
    std::size_t questions = 0;  // questions asked
    std::size_t errors = 0;     // wrong answers
    bool finished = false;      // false: the quiz window was closed before the end
    std::vector<AskedQuestion> asked;  // in the order asked
};

}  // namespace trainer
