/*
 * Walks one running program through its windows and returns a picture of each stage. The stages
 * share that program and build on one another: mainWindow() shows the topics,
 * quizAfterWrongThenRightAnswer() opens the first and answers its first question, and
 * resultsAfterFinishedAttempt() carries on from there. Each stage checks the program's state
 * before its picture is returned, and throws std::runtime_error when it is not as expected, so a
 * wrong screen never passes for a good one.
 */
#include "WindowTour.h"

#include "quiz/ClockSeededRandom.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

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
    // The wrong click has to come first: rightAnswer() then still finds the same question open,
    // and the error count checked below is exactly 1.
    click(wrongAnswer());
    click(rightAnswer());
    require(program_.engine.errorCount() == 1, "the quiz window does not count one error");
    return picture(program_.Form2());
}

QImage WindowTour::resultsAfterFinishedAttempt()
{
    auto* next = program_.Form2().findChild<QPushButton*>(QStringLiteral("Button1"));
    require(next != nullptr, "the quiz window has no continue button");
    // Counts from 1 because the first question was already answered in
    // quizAfterWrongThenRightAnswer(). With 5 items the loop runs 4 times, and no continue click
    // follows the last answer.
    for (std::size_t question = 1; question < program_.state.itemCount && program_.Form2().isVisible(); ++question) {
        click(next);
        click(rightAnswer());
    }
    require(program_.Form3().isVisible() && !program_.Form2().isVisible(), "the attempt did not end in the results window");
    return picture(program_.Form3());
}

QImage WindowTour::editorOnQuiz()
{
    require(program_.currentQuiz().has_value(), "the main window shows no quiz");
    QuizEditor* editor = program_.edit(program_.currentQuiz());
    require(editor != nullptr && editor->isVisible(), "the quiz editor did not open");
    // Nothing the tour does may be saved: the editor is told never to.
    QuizEditor::Questions questions;
    // Each question gets a fixed answer that declines or discards, so none of them waits for a
    // user. They must be in place before close() below, which may ask about changes.
    questions.saveAs = [](QWidget&, const EditedQuiz&) { return std::optional<QuizEditor::SaveAsAnswer>(); };
    questions.picture = [](QWidget&) { return QString(); };
    questions.table = [](QWidget&) { return QString(); };
    questions.saveChanges = [](QWidget&) { return QMessageBox::Discard; };
    questions.confirm = [](QWidget&, const QString&) { return false; };
    editor->setQuestions(std::move(questions));

    const EditedQuiz& quiz = editor->quiz();
    require(quiz.topicCount() == static_cast<int>(program_.state.topics.size()),
            "the quiz editor does not list the quiz's topics");
    const auto* items = editor->findChild<QTableView*>(QStringLiteral("itemsView"));
    // The check for more than zero items keeps an empty table from passing merely because it
    // matches an empty topic.
    require(items != nullptr && items->model()->rowCount() == quiz.itemCount(0) && quiz.itemCount(0) > 0,
            "the quiz editor does not show the first topic's items");
    const auto* preview = editor->findChild<QLabel*>(QStringLiteral("picturePreview"));
    require(preview != nullptr && !preview->pixmap().isNull(),
            "the quiz editor does not show the first topic's picture");
    // Taken while the editor is still open; the image is held by value, so it outlives the window.
    const QImage image = picture(*editor);
    // Opening and drawing a quiz must not mark it as changed. This is checked before close(),
    // while the editor is still there to ask.
    require(!editor->isWindowModified(), "the quiz editor took the quiz as changed");
    require(editor->close(), "the quiz editor did not close");
    return image;
}

QPushButton* WindowTour::rightAnswer()
{
    const int position = program_.engine.correctPos();
    // Checked before the cast below, where a position of -1 would turn into a huge index.
    require(position >= 0 && position < kAnswerCount, "no question is on screen");
    QPushButton* button = program_.Form2().answerButtons()[static_cast<std::size_t>(position)];
    require(button->isVisible() && button->isEnabled(), "the right answer cannot be clicked");
    return button;
}

QPushButton* WindowTour::wrongAnswer()
{
    // Also throws when no question is on screen, so the loop below never runs without a right
    // answer to leave out.
    const QPushButton* right = rightAnswer();
    for (QPushButton* button : program_.Form2().answerButtons()) {
        if (button != right && button->isVisible() && button->isEnabled())
            return button;
    }
    throw std::runtime_error("no wrong answer can be clicked");
}

}  // namespace trainer
