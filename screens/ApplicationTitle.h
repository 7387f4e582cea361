#pragma once

#include <QString>

namespace trainer {

// The application's title made from the program file's path: the file name
// without its folder, cut at its first full stop, its first letter in upper
// case and every later letter in lower case ("/usr/bin/quiz-trainer" gives
// "Quiz-trainer").
QString applicationTitle(const QString& programFile);

}  // namespace trainer
