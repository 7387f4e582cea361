#pragma once

#include "RecordingErrorReporter.h"

#include "content/QuizLocation.h"
#include "content/SharedState.h"
#include "quiz/AttemptEngine.h"
#include "screens/QuizMemory.h"
#include "screens/TrainerProgram.h"
#include "screens/Unit1.h"
#include "screens/Unit2.h"
#include "screens/Unit3.h"

#include <QLabel>
#include <QPushButton>
#include <QString>

#include <cstdint>
#include <optional>

namespace trainer::testing {

// The program as it runs, reading the working folder or the quiz named,
// with a fixed seed and reports recorded; its parts are named here for the
// tests' use.
class TrainerWindows {
public:
    explicit TrainerWindows(std::uint64_t seed = 7);
    // With no quiz the main window starts empty; with `memory` the quizzes
    // the user names are remembered there.
    explicit TrainerWindows(const std::optional<QuizLocation>& quiz, std::uint64_t seed = 7,
                            const QuizMemory* memory = nullptr);
    // Started in the quiz editor, with the main window empty and hidden.
    explicit TrainerWindows(TrainerProgram::StartInEditor editor, std::uint64_t seed = 7);

    // How many of the three windows are visible.
    int visibleWindows() const;

    // Named controls of each window; null when there is none.
    template <typename T = QWidget>
    static T* control(const QWidget& form, const char* name)
    {
        return form.findChild<T*>(QString::fromLatin1(name));
    }

    // Sends what Qt delivers while `key` stays held down after its first
    // press on an X display: `repeats` pairs of a release and a press with
    // one timestamp, of which only the first pair is marked as repeated, to
    // the control that has the focus in `window`, or to `window`.
    static void sendHeldKey(QWidget& window, Qt::Key key, int repeats = 10);

    // Clicks the button with the caption `name` on the main window.
    void clickTopic(const QString& name);
    // The quiz window's answer button holding the right answer to the
    // question on screen ("Вопрос k" is answered by "Ответ k"), or null.
    QPushButton* rightAnswer() const;
    // A visible answer button with a wrong answer, or null.
    QPushButton* wrongAnswer() const;
    // Answers the questions of the running attempt right until the quiz
    // window hides; after `wrongFirst` wrong answers to the first question.
    void finishAttempt(int wrongFirst = 0);

    RecordingErrorReporter reporter;
    TrainerProgram program;
    SharedState& state = program.state;
    AttemptEngine& engine = program.engine;
    TForm1& form1 = program.Form1;
    TForm2& form2 = program.Form2();
    TForm3& form3 = program.Form3();
};

}  // namespace trainer::testing
