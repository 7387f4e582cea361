#include "WindowTour.h"

#include "quiz/ClockSeededRandom.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>

namespace trainer {
namespace {

void require(bool condition, const std::string& what)
{
    if (!condition)
        throw std::runtime_error(what);
}

// The window as it is drawn once every pending event has been handled.
QImage picture(QWidget& window)
{
    QApplication::processEvents();
    return window.grab().toImage();
}

void click(QPushButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

}  // namespace

WindowTour::WindowTour(std::uint64_t seed) : program_(reporter_, std::make_unique<ClockSeededRandom>(seed)) {}

QImage WindowTour::mainWindow()
{
    program_.show();
    require(!program_.Form1.topicButtons().empty(), "the main window shows no topic");
    return picture(program_.Form1);
}

QImage WindowTour::quizAfterWrongThenRightAnswer()
{
    click(program_.Form1.topicButtons().front());
    require(program_.Form2().isVisible() && program_.engine.running(), "the first topic did not open the quiz window");
    click(wrongAnswer());
    click(rightAnswer());
    require(program_.engine.errorCount() == 1, "the quiz window does not count one error");
    return picture(program_.Form2());
}

QImage WindowTour::resultsAfterFinishedAttempt()
{
    auto* next = program_.Form2().findChild<QPushButton*>(QStringLiteral("Button1"));
    require(next != nullptr, "the quiz window has no continue button");
    for (std::size_t question = 1; question < program_.state.itemCount && program_.Form2().isVisible(); ++question) {
        click(next);
        click(rightAnswer());
    }
    require(program_.Form3().isVisible() && !program_.Form2().isVisible(), "the attempt did not end in the results window");
    return picture(program_.Form3());
}

QPushButton* WindowTour::rightAnswer()
{
    const int position = program_.engine.correctPos();
    require(position >= 0 && position < kAnswerCount, "no question is on screen");
    QPushButton* button = program_.Form2().answerButtons()[static_cast<std::size_t>(position)];
    require(button->isVisible() && button->isEnabled(), "the right answer cannot be clicked");
    return button;
}

QPushButton* WindowTour::wrongAnswer()
{
    const QPushButton* right = rightAnswer();
    for (QPushButton* button : program_.Form2().answerButtons()) {
        if (button != right && button->isVisible() && button->isEnabled())
            return button;
    }
    throw std::runtime_error("no wrong answer can be clicked");
}

}  // namespace trainer
