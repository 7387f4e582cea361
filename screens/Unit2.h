#pragma once

#include "pictures/PictureLoader.h"
#include "quiz/AttemptEngine.h"
#include "quiz/QuizView.h"
#include "screens/ErrorReporter.h"

#include <QFont>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <array>
#include <memory>

class QPushButton;

namespace Ui {
class TForm2;
}

namespace trainer {

// The quiz window: runs one attempt. It shows the engine's view one to one
// and passes the user's clicks and keys to the engine.
//
// Keys: 1 to 5 press the answer buttons that are visible and take clicks,
// Enter presses "Продолжить". A held key acts once.
//
// Screen readers read what gets the focus: each new question moves it to
// the heading, which is described by the question, and each answer to the
// feedback picture ("Верно", "Неверно"), which is described by the error
// count. Tab goes over the answers to "Продолжить" and the picture.
class TForm2 : public QWidget {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 889;
    static constexpr int kClientHeight = 654;

    // Builds the window, hidden, with its five answer buttons. Every
    // reference must outlive the window.
    TForm2(AttemptEngine& engine, ErrorReporter& reporter, const PictureLoader& pictures, QWidget* parent = nullptr);
    ~TForm2() override;

    const std::array<QPushButton*, kAnswerCount>& answerButtons() const { return answerButtons_; }

signals:
    // The attempt's result is written; the results window is next.
    void attemptFinished();
    // The user closed the window; the attempt is abandoned.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Makes the five answer buttons on Panel2.
    void CreatCn();
    // Prepares the attempt each time the window is shown.
    void FormShow();
    // "Продолжить": the next question.
    void Button1Click();
    // Answer button `tag`.
    void clickBUT(int tag);
    // Closing the window abandons the running attempt.
    void FormClose();

    // What a step gives screen readers to read.
    enum class Spoken { Question, Feedback };

    // Copies the engine's view to the controls and moves the focus to what
    // `spoken` names, then announces the end of the attempt when `step`
    // finished it.
    void showStep(StepResult step, Spoken spoken);
    void showView(Spoken spoken);
    // Presses `button` from the keyboard when it is visible and takes
    // clicks.
    void pressFromKeyboard(QPushButton& button);
    void showPicture(FeedbackPicture picture);
    // Keeps the keyboard focus off hidden and disabled controls.
    void keepFocusReachable();

    std::unique_ptr<Ui::TForm2> ui;
    AttemptEngine& engine_;
    ErrorReporter& reporter_;
    const PictureLoader& pictures_;
    std::array<QPushButton*, kAnswerCount> answerButtons_{};
    QFont answerFont_;
    // What the error display and the running display count, as the form
    // names them for screen readers, which read each with its number.
    QString errorCaption_;
    QString runningCaption_;
    unsigned shownPictureSerial_ = 0;
    // The feedback pictures of the running attempt, by FeedbackPicture,
    // decoded at the size they are shown when first shown in it; null
    // until then and once another attempt is prepared.
    std::array<QPixmap, 4> attemptPictures_;
};

}  // namespace trainer
