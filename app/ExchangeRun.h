#pragma once

#include "app/ExchangeCommandLine.h"

#include <ostream>

namespace trainer {

// Exit statuses of a conversion, as quiz-trainer-check has them.
inline constexpr int kExchangeDone = 0;
inline constexpr int kExchangeInputUnusable = 1;
inline constexpr int kExchangeMisused = 2;

// Carries out `command` (without a misuse): what was written on `out`,
// every problem on `err`. Needs a running QGuiApplication. Returns the exit
// status. Writes only files that do not exist yet, each whole or not at all.
int runExchangeCommand(const ExchangeCommand& command, std::ostream& out, std::ostream& err);

}  // namespace trainer
