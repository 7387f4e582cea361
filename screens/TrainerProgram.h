#pragma once

#include "content/QuizLocation.h"
#include "content/SharedState.h"
#include "pictures/PictureLoader.h"
#include "quiz/AttemptEngine.h"
#include "quiz/RandomSource.h"
#include "screens/ErrorReporter.h"
#include "screens/FontConfigPreload.h"
#include "screens/Navigation.h"
#include "screens/QuizEditor.h"
#include "screens/QuizMemory.h"
#include "screens/Unit1.h"
#include "screens/Unit2.h"
#include "screens/Unit3.h"
#include "screens/classroom/ClassroomSession.h"

#include <memory>
#include <optional>

namespace trainer {

// The running program, assembled in one place: the shared state, the
// random source, the attempt engine, the pictures and the three windows,
// wired so that one window is visible at a time. The main window is made
// at once; the quiz and results windows when first asked for, as they are
// when an attempt starts. Then `firstQuiz`, by default the working
// folder's, is read and shown in the main window, or its errors reported.
// With no quiz the main window stays empty and `reporter` is told how to
// open one. The program itself, its tests and the developers' tools all
// make it here.
//
// The application object must be made before the program. Errors the
// windows catch go to `reporter`, which must outlive the program, as must
// `memory`, which keeps the last quiz the user named;
// without it nothing is remembered. `fontConfig`, the font configuration
// being loaded, is waited for before the first window is made. Nothing is
// shown until show().
class TrainerProgram {
    // Made first, so that the font configuration is loaded before the
    // first window.
    struct FontsReady {
        explicit FontsReady(FontConfigPreload* fontConfig);
    } fontsReady_;

public:
    TrainerProgram(ErrorReporter& reporter, std::unique_ptr<RandomSource> randomSource,
                   const std::optional<QuizLocation>& firstQuiz = quizInWorkingFolder(),
                   const QuizMemory* memory = nullptr, FontConfigPreload* fontConfig = nullptr);

    // Starts with the quiz editor on `quiz` (nothing: a new quiz with no
    // folder yet) in place of the main window, which stays empty and
    // hidden until the editor asks for its quiz to be played.
    struct StartInEditor {
        std::optional<QuizLocation> quiz;
    };
    TrainerProgram(ErrorReporter& reporter, std::unique_ptr<RandomSource> randomSource, StartInEditor editor,
                   const QuizMemory* memory = nullptr, FontConfigPreload* fontConfig = nullptr);
    TrainerProgram(const TrainerProgram&) = delete;
    TrainerProgram& operator=(const TrainerProgram&) = delete;

    // Shows the main window, the only one visible at start, or the quiz
    // editor when the program starts in it.
    void show();

    // Reads the task file of `quiz` and shows its topics in place of the
    // current ones; the results of the run stay. A quiz that cannot be read
    // is reported and the current topics stay. A quiz the user named is
    // remembered once read. Returns true when the quiz was read.
    bool open(const QuizLocation& quiz);

    // Opens the quiz editor on `quiz` (nothing: a new quiz with no folder
    // yet), shown and active, in place of the one open, which is closed
    // first as its own close asks; when the user keeps that one, nothing
    // changes. A quiz whose task file cannot be read is reported, and
    // nothing opens. Returns the editor open afterwards, if any.
    QuizEditor* edit(const std::optional<QuizLocation>& quiz);
    // The quiz editor, while one is open.
    QuizEditor* editor() const { return editor_.get(); }
    // The quiz shown in the main window, once one has been read.
    const std::optional<QuizLocation>& currentQuiz() const { return current_; }
    // The computer room's side: asking who takes the quiz and sending the
    // attempts, while the quiz open has a results folder.
    ClassroomSession& classroom() { return *classroom_; }

    SharedState state;
    const std::unique_ptr<RandomSource> random;
    AttemptEngine engine;
    PictureLoader pictures;
    TForm1 Form1;
    // The quiz and results windows, made on the first call.
    TForm2& Form2();
    TForm3& Form3();

private:
    struct Wiring {};
    TrainerProgram(Wiring, ErrorReporter& reporter, std::unique_ptr<RandomSource> randomSource,
                   const QuizMemory* memory, FontConfigPreload* fontConfig);
    // The editor asks for its saved quiz to be played.
    void play(const QuizLocation& quiz);

    ErrorReporter& reporter_;
    const QuizMemory* memory_;
    Navigation navigation_;
    // Made after the main window, which it adds to, and gone before it.
    std::unique_ptr<ClassroomSession> classroom_;
    // Declared last, so that they go before what they are wired to.
    std::unique_ptr<TForm2> form2_;
    std::unique_ptr<TForm3> form3_;
    std::optional<QuizLocation> current_;
    bool startsInEditor_ = false;
    std::unique_ptr<QuizEditor> editor_;
};

}  // namespace trainer
