#pragma once

#include "PrintingReporter.h"

#include "screens/TrainerProgram.h"

#include <QImage>

#include <cstdint>

class QPushButton;

namespace trainer {

// The program as it runs,
// on the quiz in the working folder, with answers drawn from a generator
// seeded with `seed`. The steps below play the first topic by clicking the
// windows' buttons, then open the quiz in the quiz editor, and return a
// picture of the window that is then on screen. They are meant to run once
// each, in this order. A step throws std::runtime_error when the windows do
// not end up as it expects.
class WindowTour {
public:
    explicit WindowTour(std::uint64_t seed);

    // The main window with its topics.
    QImage mainWindow();
    // The quiz window after the first topic's first question was answered
    // wrong once and then right.
    QImage quizAfterWrongThenRightAnswer();
    // The results window after the rest of the attempt was answered right.
    QImage resultsAfterFinishedAttempt();
    // The quiz editor on the quiz played, as «Изменить викторину…» opens
    // it, with its first topic chosen; the editor is closed afterwards
    // without saving anything.
    QImage editorOnQuiz();

    // How many errors the windows reported; each went to standard error.
    int reportCount() const { return reporter_.reportCount(); }

private:
    QPushButton* rightAnswer();
    QPushButton* wrongAnswer();

    PrintingReporter reporter_;
    TrainerProgram program_;
};

}  // namespace trainer
