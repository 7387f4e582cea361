#pragma once

#include "quiz/AttemptLog.h"

#include <string>

namespace trainer {

// One attempt as it goes to the results folder: who took it, where, in
// which quiz, and the attempt itself as the engine told it. Texts are UTF-8.
struct AttemptRecord {
    std::string id;         // unique to this attempt (newAttemptId)
    std::string pupil;      // «Фамилия и имя» as the pupil gave it
    std::string className;  // «Класс» as the pupil gave it
    std::string login;      // the user name the pupil is logged in as
    std::string machine;    // the computer's host name
    std::string quiz;       // the quiz folder's name
    AttemptLog attempt;
};

// A new attempt id: 32 lower-case hex digits from the system's random
// source, so that two machines, users or runs never make the same one.
std::string newAttemptId();

}  // namespace trainer
