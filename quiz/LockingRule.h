#pragma once

#include "content/Records.h"

namespace trainer {

// How many wrong answers to one question lock its answers in `mode`: one
// in control mode, two in training mode (a second try). A locked question
// can no longer be answered; the user goes on with "Продолжить".
inline constexpr int wrongAnswersThatLock(Mode mode)
{
    return mode == Mode::Control ? 1 : 2;
}

}  // namespace trainer
