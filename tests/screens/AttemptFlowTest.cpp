/*
 * Follows whole attempts across the main, quiz and results windows: which one is visible, what the
 * results grid holds and how the user gets back. Each test starts from a new two-topic quiz with
 * only the main window showing, and fails in cleanup if an error was reported. Most steps go
 * through the fixture's windows, where starting a topic must come before answering and the attempt
 * must finish before the grid is read. Attempts add up within one test, so row numbers follow the
 * order in which they were started.
 */
#include "QuizFolder.h"
#include "TrainerWindows.h"

#include "quiz/ClockSeededRandom.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

using namespace trainer;
using namespace trainer::testing;

namespace {

const QString kFirst = QStringLiteral("Первая");
const QString kSecond = QStringLiteral("Вторая");

// The view belongs to the form, so the reference is good only as long as the form is.
QTableView& grid(const TForm3& form)
{
    return *TrainerWindows::control<QTableView>(form, "StringGrid1");
}

QStringList row(const TForm3& form, int r)
{
    const QAbstractItemModel& model = *grid(form).model();
    QStringList cells;
    for (int column = 0; column < 4; ++column) {
        const QModelIndex index = model.index(r, column);
        cells.append(index.isValid() ? index.data().toString() : QStringLiteral("<none>"));
    }
    return cells;
}

// How many windows of the kind `Window` the application holds, shown or not.
template <typename Window>
int windowsOfKind()
{
    // The fixture's own windows are counted too, so callers compare with a count taken earlier
    // instead of expecting 0 or 1.
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        count += qobject_cast<Window*>(widget) != nullptr ? 1 : 0;
    return count;
}

}  // namespace

class AttemptFlowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void finishedAttemptShowsTheResultsGrid();
    void quizAndResultsWindowsAreMadeWhenFirstNeeded();
    void closingTheQuizWindowAbandonsTheAttemptAndLeavesAnEmptyRow();
    void leavingTheResultsReturnsToTheMainWindow_data();
    void leavingTheResultsReturnsToTheMainWindow();
    void keyHeldFromTheQuizWindowDoesNotLeaveTheResults();
    void topicActivatedTwiceInOneTurnStartsOneAttempt_data();
    void topicActivatedTwiceInOneTurnStartsOneAttempt();
    void windowsMinimisedBeforeTheyWereLeftComeBackNormal();

private:
    // Declared first so that it is destroyed last, after the windows that were opened on it.
    std::unique_ptr<QuizFolder> folder_;
    std::unique_ptr<TrainerWindows> windows_;
};

void AttemptFlowTest::init()
{
    folder_ = std::make_unique<QuizFolder>();
    QVERIFY(folder_->isValid());
    // The second topic asks for seven questions and the first leaves the number out, which gives
    // five. The different totals show in the grid which topic a row belongs to.
    folder_->writeQuiz({{kFirst, QStringLiteral("a.bmp")}, {kSecond, QStringLiteral("b.bmp"), 7}});
    folder_->writeFeedbackPictures();
    windows_ = std::make_unique<TrainerWindows>();
    windows_->form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&windows_->form1));
    // The tests count visible windows after each change, so the start must be exactly one.
    QCOMPARE(windows_->visibleWindows(), 1);
}

void AttemptFlowTest::cleanup()
{
    QCOMPARE(windows_->reporter.messages, QStringList());
    // Windows before the folder, as their quiz lies in it.
    windows_.reset();
    folder_.reset();
}

void AttemptFlowTest::finishedAttemptShowsTheResultsGrid()
{
    windows_->clickTopic(kFirst);
    windows_->finishAttempt();

    const TForm3& results = windows_->form3;
    QVERIFY(results.isVisible());
    // Still one: the results have taken the place of the quiz window instead of opening beside it.
    QCOMPARE(windows_->visibleWindows(), 1);
    QCOMPARE(results.windowTitle(), QStringLiteral("3"));
    QTableView& table = grid(results);
    QCOMPARE(table.model()->rowCount(), 1);
    const QStringList headers{QStringLiteral("Задание"), QStringLiteral("Всего заданий"),
                              QStringLiteral("Число ошибок"), QStringLiteral("Режим")};
    for (int column = 0; column < 4; ++column) {
        QCOMPARE(table.model()->headerData(column, Qt::Horizontal).toString(), headers[column]);
        QCOMPARE(table.columnWidth(column), TForm3::kColumnWidths[column]);
    }
    QCOMPARE(row(results, 0), (QStringList{kFirst, QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("Обучение")}));

    // Cells are read-only: neither a double click nor F2 opens an editor.
    const QRect cell = table.visualRect(table.model()->index(0, 1));
    // The single click makes the cell current, which F2 needs in order to have something to edit.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table.viewport(), Qt::LeftButton, {}, cell.center());
    QTest::keyClick(&table, Qt::Key_F2);
    // An open editor would be a line edit inside the viewport, so finding none means that neither
    // way opened one.
    QVERIFY(table.viewport()->findChildren<QLineEdit*>().isEmpty());
}

void AttemptFlowTest::quizAndResultsWindowsAreMadeWhenFirstNeeded()
{
    // A program of its own: the fixture's asks for all three windows.
    const int quizWindows = windowsOfKind<TForm2>();
    // Both counts are taken before the second program exists, so that later differences come from
    // that program alone.
    const int resultsWindows = windowsOfKind<TForm3>();
    RecordingErrorReporter reporter;
    TrainerProgram program(reporter, std::make_unique<ClockSeededRandom>(7));
    program.show();
    QVERIFY(QTest::qWaitForWindowExposed(&program.Form1));
    // Showing the main window must make neither of the others.
    QCOMPARE(windowsOfKind<TForm2>(), quizWindows);
    QCOMPARE(windowsOfKind<TForm3>(), resultsWindows);

    // The first topic's button is used directly, because the click helper of the fixture works on
    // the fixture's windows.
    QTest::mouseClick(program.Form1.topicButtons().front(), Qt::LeftButton);
    QCOMPARE(windowsOfKind<TForm2>(), quizWindows + 1);
    QCOMPARE(windowsOfKind<TForm3>(), resultsWindows);
    // Asked for only after the count above, so that the count shows the click made the window and
    // not this call.
    TForm2& quiz = program.Form2();
    QVERIFY(quiz.isVisible());
    QVERIFY(!program.Form1.isVisible());

    auto* next = TrainerWindows::control<QPushButton>(quiz, "Button1");
    // Five rounds are expected, a right answer and then "Button1" in each. The limit ends the test
    // with a failure below, instead of a hang, if the attempt does not finish.
    for (int round = 0; round < 256 && quiz.isVisible(); ++round) {
        QTest::mouseClick(quiz.answerButtons()[static_cast<std::size_t>(program.engine.correctPos())], Qt::LeftButton);
        // Asked again after the answer, so that the button is not clicked in a window that has
        // already closed.
        if (quiz.isVisible())
            QTest::mouseClick(next, Qt::LeftButton);
    }
    // Finishing made the results window. It is counted before it is asked for, as with the quiz
    // window.
    QCOMPARE(windowsOfKind<TForm3>(), resultsWindows + 1);
    QVERIFY(program.Form3().isVisible());
    QCOMPARE(row(program.Form3(), 0), (QStringList{kFirst, QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("Обучение")}));
    QCOMPARE(reporter.messages, QStringList());

    // Once made, they are the ones shown again.
    QTest::mouseClick(TrainerWindows::control<QPushButton>(program.Form3(), "Button1"), Qt::LeftButton);
    QVERIFY(program.Form1.isVisible());
    QTest::mouseClick(program.Form1.topicButtons().back(), Qt::LeftButton);
    QVERIFY(quiz.isVisible());
    // The reference taken earlier is visible again and the count has not grown, so the same window
    // is reused.
    QCOMPARE(windowsOfKind<TForm2>(), quizWindows + 1);
}

// An abandoned attempt keeps its place in the grid but none of its data: the wrong answer given
// here shows nowhere, and the finished attempt comes second.
void AttemptFlowTest::closingTheQuizWindowAbandonsTheAttemptAndLeavesAnEmptyRow()
{
    windows_->clickTopic(kFirst);
    QTest::mouseClick(windows_->wrongAnswer(), Qt::LeftButton);
    windows_->form2.close();
    QVERIFY(windows_->form1.isVisible());
    QCOMPARE(windows_->visibleWindows(), 1);
    // Closing the window must also stop the attempt in the engine, not just hide it.
    QVERIFY(!windows_->engine.running());

    windows_->clickTopic(kSecond);
    windows_->finishAttempt(1);
    QVERIFY(windows_->form3.isVisible());
    QCOMPARE(grid(windows_->form3).model()->rowCount(), 2);
    QCOMPARE(row(windows_->form3, 0), (QStringList{QString(), QStringLiteral("0"), QStringLiteral("0"), QString()}));
    QCOMPARE(row(windows_->form3, 1), (QStringList{kSecond, QStringLiteral("7"), QStringLiteral("1"), QStringLiteral("Обучение")}));
}

// Each row is a run of its own with init and cleanup around it. The value picks the branch in the
// test, and the row name appears in the output.
void AttemptFlowTest::leavingTheResultsReturnsToTheMainWindow_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("Закрыть") << QStringLiteral("button");
    QTest::newRow("title bar close") << QStringLiteral("close");
    QTest::newRow("Enter") << QStringLiteral("enter");
    QTest::newRow("Escape") << QStringLiteral("escape");
}

void AttemptFlowTest::leavingTheResultsReturnsToTheMainWindow()
{
    QFETCH(QString, way);
    TForm3& results = windows_->form3;
    // Leaves the results in the way under test. The flag matters only for keys: false sends them
    // to the button and true to the grid. A failed check in here returns from the lambda only, and
    // the test function goes on.
    const auto leave = [&](bool fromGrid) {
        if (way == QStringLiteral("button")) {
            QTest::mouseClick(TrainerWindows::control<QPushButton>(results, "Button1"), Qt::LeftButton);
        } else if (way == QStringLiteral("close")) {
            results.close();
        } else {
            // The key goes to the grid, which holds the focus after the
            // window opens and passes it on, or to "Закрыть".
            QWidget* target = results.focusWidget();
            // The grid must have the focus after each opening, even when the key then goes to the
            // button.
            QCOMPARE(target, &grid(results));
            if (!fromGrid)
                target = TrainerWindows::control(results, "Button1");
            QTest::keyClick(target, way == QStringLiteral("enter") ? Qt::Key_Return : Qt::Key_Escape);
        }
    };

    // Two attempts, so that each key is tried once on the button and once on the grid.
    for (const QString& topic : {kFirst, kSecond}) {
        windows_->clickTopic(topic);
        windows_->finishAttempt();
        QVERIFY(results.isVisible());
        leave(topic == kSecond);
        QVERIFY(!results.isVisible());
        QVERIFY(windows_->form1.isVisible());
        QCOMPARE(windows_->visibleWindows(), 1);
    }
    // The grid is rebuilt at every showing: both attempts, nothing twice.
    results.show();
    // This is the third showing. If rows were added instead of rebuilt, 1, 2 and 2 rows would make
    // 5.
    QCOMPARE(grid(results).model()->rowCount(), 2);
    QCOMPARE(row(results, 0).front(), kFirst);
    QCOMPARE(row(results, 1).front(), kSecond);
}

void AttemptFlowTest::keyHeldFromTheQuizWindowDoesNotLeaveTheResults()
{
    // Enter held down on the last question: its press continues, which
    // finishes the attempt, and the rest of it reaches the results.
    windows_->clickTopic(kFirst);
    TForm2& quiz = windows_->form2;
    // Four clicks bring up the fifth and last question. No answer is given on the way, as
    // continuing does not require one.
    for (int question = 2; question <= 5; ++question)
        QTest::mouseClick(TrainerWindows::control<QPushButton>(quiz, "Button1"), Qt::LeftButton);
    // Pressed without a release, so the key is still down when the results appear.
    QTest::keyPress(quiz.focusWidget(), Qt::Key_Return);
    TForm3& results = windows_->form3;
    QVERIFY(results.isVisible());
    TrainerWindows::sendHeldKey(results, Qt::Key_Return);
    QTest::keyRelease(results.focusWidget(), Qt::Key_Return);
    // Escape would close the window just as Enter would, so a held one must be ignored too.
    TrainerWindows::sendHeldKey(results, Qt::Key_Escape);
    QVERIFY2(results.isVisible(), "a held key closed the results");
    QCOMPARE(windows_->visibleWindows(), 1);

    // A fresh press and release still works: only the held key is ignored.
    QTest::keyClick(results.focusWidget(), Qt::Key_Escape);
    QVERIFY(!results.isVisible());
    QVERIFY(windows_->form1.isVisible());
}

// Minimises each of the three windows in turn and leaves it, then checks that it is shown at
// normal size when it is next needed.
void AttemptFlowTest::windowsMinimisedBeforeTheyWereLeftComeBackNormal()
{
    // The quiz window minimised and then closed from the task bar: the
    // next topic must not open it minimised, with no other window shown.
    windows_->clickTopic(kFirst);
    TForm2& quiz = windows_->form2;
    quiz.setWindowState(Qt::WindowMinimized);
    quiz.close();
    QVERIFY(windows_->form1.isVisible());
    QVERIFY(!windows_->form1.isMinimized());
    windows_->clickTopic(kSecond);
    QVERIFY(quiz.isVisible());
    QVERIFY2(!quiz.isMinimized(), "the quiz window came back minimised");

    // The same for the results window, and for the main window behind it.
    windows_->form1.setWindowState(Qt::WindowMinimized);
    // The attempt finishes with the main window minimised behind it, so that closing the results
    // has to restore that window.
    windows_->finishAttempt();
    TForm3& results = windows_->form3;
    QVERIFY(results.isVisible());
    QVERIFY(!results.isMinimized());
    results.setWindowState(Qt::WindowMinimized);
    results.close();
    QVERIFY(windows_->form1.isVisible());
    QVERIFY2(!windows_->form1.isMinimized(), "the main window came back minimised");
    // A second attempt is needed to bring up the results window that was left minimised.
    windows_->clickTopic(kFirst);
    windows_->finishAttempt();
    QVERIFY(results.isVisible());
    QVERIFY2(!results.isMinimized(), "the results window came back minimised");
}

// Three ways of activating a button, since keys and mouse clicks reach it through different
// events.
void AttemptFlowTest::topicActivatedTwiceInOneTurnStartsOneAttempt_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Enter") << QStringLiteral("Enter");
    QTest::newRow("Space") << QStringLiteral("Space");
    QTest::newRow("mouse") << QStringLiteral("mouse");
}

void AttemptFlowTest::topicActivatedTwiceInOneTurnStartsOneAttempt()
{
    QFETCH(QString, how);
    TForm1& main = windows_->form1;
    // The last topic is the one with seven questions, so a lost or extra question shows in the
    // count below.
    QPushButton* topic = main.topicButtons().back();
    QCOMPARE(topic->text(), kSecond);
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    // The posted keys are addressed to the button, which should be in the state a user finds it
    // in: focused in an active window.
    topic->setFocus();

    // Both activations wait in the queue when the first is handled, as
    // when keys or clicks come faster than the windows change.
    for (int i = 0; i < 2; ++i) {
        if (how == QStringLiteral("mouse")) {
            const QPoint centre = topic->rect().center();
            // Posted events are owned and deleted by the queue, hence the new. The release names
            // the left button as its cause but no longer as held down.
            for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                QCoreApplication::postEvent(topic, new QMouseEvent(type, centre, topic->mapToGlobal(centre),
                                                                   Qt::LeftButton, type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                                                   Qt::NoModifier));
        } else {
            const Qt::Key key = how == QStringLiteral("Enter") ? Qt::Key_Return : Qt::Key_Space;
            const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
            QCoreApplication::postEvent(topic, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
            QCoreApplication::postEvent(topic, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
        }
    }
    // The second activation is handled right after the first, when the main window has already
    // given way to the quiz.
    QCoreApplication::processEvents();

    QVERIFY(windows_->form2.isVisible());
    // One attempt was started. A second would have claimed another result.
    QCOMPARE(windows_->state.resultCount, 1u);
    int questions = 0;
    auto* next = TrainerWindows::control<QPushButton>(windows_->form2, "Button1");
    // Allows one round more than the seven expected, so a surplus question is counted as 8 instead
    // of looping on.
    while (windows_->form2.isVisible() && questions <= 7) {
        ++questions;
        QTest::mouseClick(windows_->rightAnswer(), Qt::LeftButton);
        if (windows_->form2.isVisible())
            QTest::mouseClick(next, Qt::LeftButton);
    }
    // Fewer than seven would mean that the second key or click had moved the quiz on by itself.
    QCOMPARE(questions, 7);
    QVERIFY(windows_->form3.isVisible());
    QCOMPARE(grid(windows_->form3).model()->rowCount(), 1);
    QCOMPARE(row(windows_->form3, 0), (QStringList{kSecond, QStringLiteral("7"), QStringLiteral("0"), QStringLiteral("Обучение")}));
}

QTEST_MAIN(AttemptFlowTest)
#include "AttemptFlowTest.moc"
