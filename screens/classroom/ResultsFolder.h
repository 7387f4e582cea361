#pragma once

#include "content/QuizLocation.h"

#include <QString>

#include <optional>

namespace trainer {

// The results folder of `quiz`: the folder named by the key `results` of
// the group `[class]` in quiz-trainer/quiz-trainer.conf of the system's
// settings folders ($XDG_CONFIG_DIRS, /etc/xdg by default; a relative path
// is taken from the quiz folder), else the folder «итоги» beside the task
// file, whatever the case of its name; nothing when there is neither. The
// system's setting is taken as it is, without looking at its folder, which
// may be a network folder that hangs.
std::optional<QString> resultsFolderFor(const QuizLocation& quiz);

}  // namespace trainer
