#include "WindowTour.h"

#include "screens/Navigation.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <cstddef>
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

WindowTour::WindowTour(std::uint64_t seed)
    : random_(seed), engine_(state_, random_), form1_(state_, engine_, reporter_, pictures_),
      form2_(engine_, reporter_, pictures_), form3_(state_)
{
    connectNavigation(form1_, form2_, form3_);
}

QImage WindowTour::mainWindow()
{
    form1_.show();
    require(!form1_.topicButtons().empty(), "the main window shows no topic");
    return picture(form1_);
}

QImage WindowTour::quizAfterWrongThenRightAnswer()
{
    click(form1_.topicButtons().front());
    require(form2_.isVisible() && engine_.running(), "the first topic did not open the quiz window");
    click(wrongAnswer());
    click(rightAnswer());
    require(engine_.errorCount() == 1, "the quiz window does not count one error");
    return picture(form2_);
}

QImage WindowTour::resultsAfterFinishedAttempt()
{
    auto* next = form2_.findChild<QPushButton*>(QStringLiteral("Button1"));
    require(next != nullptr, "the quiz window has no continue button");
    for (std::size_t question = 1; question < state_.itemCount && form2_.isVisible(); ++question) {
        click(next);
        click(rightAnswer());
    }
    require(form3_.isVisible() && !form2_.isVisible(), "the attempt did not end in the results window");
    return picture(form3_);
}

QPushButton* WindowTour::rightAnswer() const
{
    const int position = engine_.correctPos();
    require(position >= 0 && position < kAnswerCount, "no question is on screen");
    QPushButton* button = form2_.answerButtons()[static_cast<std::size_t>(position)];
    require(button->isVisible() && button->isEnabled(), "the right answer cannot be clicked");
    return button;
}

QPushButton* WindowTour::wrongAnswer() const
{
    const QPushButton* right = rightAnswer();
    for (QPushButton* button : form2_.answerButtons()) {
        if (button != right && button->isVisible() && button->isEnabled())
            return button;
    }
    throw std::runtime_error("no wrong answer can be clicked");
}

}  // namespace trainer
