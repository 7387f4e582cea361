#pragma once

#include "content/QuizLocation.h"
#include "content/SharedState.h"
#include "pictures/PictureLoader.h"
#include "quiz/AttemptEngine.h"
#include "quiz/RandomSource.h"
#include "screens/ErrorReporter.h"
#include "screens/Unit1.h"
#include "screens/Unit2.h"
#include "screens/Unit3.h"

#include <memory>

namespace trainer {

// The running program, assembled in one place: the shared state, the
// random source, the attempt engine, the pictures and the three windows,
// made in start-up order (the main window first, which reads the task
// file of `quiz`, by default the working folder's) and wired so that one
// window is visible at a time. The program itself, its tests and the
// developers' tools all make it here.
//
// Errors the windows catch go to `reporter`, which must outlive the
// program. Nothing is shown until show().
class TrainerProgram {
public:
    TrainerProgram(ErrorReporter& reporter, std::unique_ptr<RandomSource> randomSource,
                   const QuizLocation& quiz = quizInWorkingFolder());
    TrainerProgram(const TrainerProgram&) = delete;
    TrainerProgram& operator=(const TrainerProgram&) = delete;

    // Shows the main window, the only one visible at start.
    void show();

    SharedState state;
    const std::unique_ptr<RandomSource> random;
    AttemptEngine engine;
    const PictureLoader pictures;
    TForm1 Form1;
    TForm2 Form2;
    TForm3 Form3;
};

}  // namespace trainer
