/*
 * Drives the program's windows for tests by sending real mouse and key events and reading back
 * what the windows show. The right answer is worked out from the accessible names of the question
 * label and the answer buttons, not asked of the engine. finishAttempt() builds on rightAnswer()
 * and wrongAnswer(), so it needs a question on screen, such as after clickTopic().
 */
#include "TrainerWindows.h"

#include "quiz/ClockSeededRandom.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <memory>

namespace trainer::testing {

TrainerWindows::TrainerWindows(std::uint64_t seed) : program(reporter, std::make_unique<ClockSeededRandom>(seed)) {}

TrainerWindows::TrainerWindows(const std::optional<QuizLocation>& quiz, std::uint64_t seed, const QuizMemory* memory)
    : program(reporter, std::make_unique<ClockSeededRandom>(seed), quiz, memory)
{
}

TrainerWindows::TrainerWindows(TrainerProgram::StartInEditor editor, std::uint64_t seed)
    : program(reporter, std::make_unique<ClockSeededRandom>(seed), std::move(editor))
{
}

int TrainerWindows::visibleWindows() const
{
    return int(form1.isVisible()) + int(form2.isVisible()) + int(form3.isVisible());
}

// The clock is static, so timestamps go on rising from one call to the next: the first pair ever
// sent carries 1000040, the second 1000080.
void TrainerWindows::sendHeldKey(QWidget& window, Qt::Key key, int repeats)
{
    // Milliseconds of a keyboard clock, as X servers stamp their events.
    static quint64 clock = 1'000'000;
    // Only digit keys carry text: Key_5 gives "5", a key such as Key_Down an empty string.
    const QString text = key >= Qt::Key_0 && key <= Qt::Key_9 ? QString(QChar(u'0' + (key - Qt::Key_0))) : QString();
    for (int i = 0; i < repeats; ++i) {
        clock += 40;
        // Looked up again for each pair, since handling the previous press may have moved the
        // focus.
        QWidget* target = window.focusWidget() ? window.focusWidget() : &window;
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text, i == 0);
        release.setTimestamp(clock);
        QApplication::sendEvent(target, &release);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text, i == 0);
        press.setTimestamp(clock);
        QApplication::sendEvent(target, &press);
    }
}

void TrainerWindows::clickTopic(const QString& name)
{
    // Rows not made yet (out of view) have no button.
    for (QPushButton* button : form1.topicButtons()) {
        if (button && button->text() == name) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
}

QPushButton* TrainerWindows::rightAnswer() const
{
    QString question = control<QLabel>(form2, "Label1")->accessibleName();
    // Drops everything from the first hyphen on: "Вопрос 3-x" becomes "Вопрос 3", which is then
    // matched as "Ответ 3". A name without a hyphen stays whole.
    question = question.section(u'-', 0, 0);
    const QString answer = QString(question).replace(QStringLiteral("Вопрос"), QStringLiteral("Ответ"));
    for (QPushButton* button : form2.answerButtons()) {
        if (button->isVisible() && button->accessibleName() == answer)
            return button;
    }
    return nullptr;
}

QPushButton* TrainerWindows::wrongAnswer() const
{
    const QPushButton* right = rightAnswer();
    for (QPushButton* button : form2.answerButtons()) {
        if (button->isVisible() && button != right)
            return button;
    }
    return nullptr;
}

void TrainerWindows::finishAttempt(int wrongFirst)
{
    for (int i = 0; i < wrongFirst; ++i) {
        if (QPushButton* wrong = wrongAnswer())
            QTest::mouseClick(wrong, Qt::LeftButton);
    }
    auto* next = control<QPushButton>(form2, "Button1");
    // Each round answers one question; a topic never has more than 255.
    for (int round = 0; round < 256 && form2.isVisible(); ++round) {
        if (QPushButton* right = rightAnswer(); right && right->isEnabled())
            QTest::mouseClick(right, Qt::LeftButton);
        // Checked again because the right answer just clicked may have hidden the window.
        if (form2.isVisible())
            QTest::mouseClick(next, Qt::LeftButton);
    }
}

}  // namespace trainer::testing
