/*
 * Drives the real windows with simulated mouse clicks and keys, then asks Qt's accessibility
 * interfaces what a screen reader would get: names, descriptions, roles, states and name changes.
 * Each test starts from a freshly written quiz with its topic already open, and cleanup fails it
 * if an error was reported meanwhile. Announcements are caught by a log object that routes Qt's
 * accessibility updates into one global list. That list is shared, so a test creates the log after
 * reading the starting values and drains it object by object after each step.
 */
#include "QuizFolder.h"
#include "TrainerWindows.h"

#include <QAccessible>
#include <QAccessibleEvent>
#include <QAccessibleInterface>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <vector>

using namespace trainer;
using namespace trainer::testing;

namespace {

const QString kTopic = QStringLiteral("Столицы");

// The objects whose accessible name changed, in the order screen readers
// were told, while a NameChangeLog lives.
std::vector<const QObject*> gNameChanges;

// Qt takes a plain function pointer as its update handler, so the record has to go into a global
// rather than into the log object. The pointers stored there are only compared, not dereferenced,
// so an entry may outlive its object.
void recordUpdate(QAccessibleEvent* event)
{
    // Focus, state and other events come through the same handler. Counting them would make the
    // exact counts in the tests below fail.
    if (event->type() == QAccessible::NameChanged)
        gNameChanges.push_back(event->object());
}

// Installs the recorder for as long as it lives. Only one may exist at a time: a second would
// clear the shared list, and its destructor would stop recording for the first.
class NameChangeLog {
public:
    NameChangeLog()
    {
        // Entries of an earlier test are dropped before the handler goes in, so counting starts at
        // zero.
        gNameChanges.clear();
        QAccessible::installUpdateHandler(recordUpdate);
    }
    ~NameChangeLog() { QAccessible::installUpdateHandler(nullptr); }
    // A copy would remove the handler when it dies, while the original still expects to record.
    NameChangeLog(const NameChangeLog&) = delete;
    NameChangeLog& operator=(const NameChangeLog&) = delete;

    // How often screen readers were told of a new name of `object` since
    // the last call, which forgets them.
    int takeChanges(const QObject* object)
    {
        // Only the entries of the object asked about are counted and removed. With errors,
        // running, errors in the list, asking for errors gives 2 and leaves running for the next
        // call.
        const auto count = std::count(gNameChanges.begin(), gNameChanges.end(), object);
        gNameChanges.erase(std::remove(gNameChanges.begin(), gNameChanges.end(), object), gNameChanges.end());
        return int(count);
    }
};

// What a screen reader reads as the name of `object`.
QString spokenName(QObject* object)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
    // The placeholder makes a comparison fail with a readable text when the object has no
    // interface, instead of crashing the whole run.
    return accessible ? accessible->text(QAccessible::Name) : QStringLiteral("<not accessible>");
}

}  // namespace

// What a screen reader hears of the quiz and results windows: every control
// that shows a changing value is read with that value, and a change is
// announced as a new name.
class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs the private slots: this one once before the rest, init and cleanup around each
    // test, and the others in the order of their declaration.
    void initTestCase();
    void init();
    void cleanup();

    void countsAreReadWithTheirNumberAndChangesAnnounced();
    void headingQuestionAndAnswersAreReadAsShownAndChangesAnnounced();
    void resultCellsAreReadAsShown();

    void windowsAreFramesAndTheirPanelsArePanels();
    void focusMovesToWhatIsToBeReadAfterEachStep();
    void resultsOpenOnTheNewestRowAndTabLeavesTheGrid();
    void everyTopicIsInTheTreeWhetherItsRowIsMadeOrNot();
    void aDisplayBelowTheWindowsEdgeIsNotVisible();

private:
    // Declared before the windows so that it is destroyed after them, the same order that cleanup
    // keeps.
    std::unique_ptr<QuizFolder> folder_;
    std::unique_ptr<TrainerWindows> windows_;
};

// The check is repeated for up to ten seconds, because the bridge may become active only after the
// application has started. If it stays inactive the run stops here, rather than failing later with
// announcements that never came.
void AccessibilityTest::initTestCase()
{
    // Qt tells of changes only while a screen reader bridge is active.
    QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 10000);
}

// The quiz is written before the windows are made, since they show what is in the folder. When
// init returns, the quiz window is open on the first of six questions and no answer has been
// given.
void AccessibilityTest::init()
{
    folder_ = std::make_unique<QuizFolder>();
    QVERIFY(folder_->isValid());
    folder_->writeQuiz({{kTopic, QStringLiteral("c.bmp"), 6}});
    folder_->writeFeedbackPictures();
    windows_ = std::make_unique<TrainerWindows>();
    windows_->form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&windows_->form1));
    windows_->clickTopic(kTopic);
    QVERIFY(windows_->form2.isVisible());
}

void AccessibilityTest::cleanup()
{
    // A test that passed its own checks still fails here if the program reported an error on the
    // way.
    QCOMPARE(windows_->reporter.messages, QStringList());
    // The windows go first, while the folder they were opened on still exists.
    windows_.reset();
    folder_.reset();
}

// Follows two counters through one abandoned attempt and the start of the next. Panel6 counts the
// current attempt and Panel5 the whole run: after two wrong answers they read 2 and 2, after
// reopening the topic 0 and 2.
void AccessibilityTest::countsAreReadWithTheirNumberAndChangesAnnounced()
{
    QObject* errors = TrainerWindows::control(windows_->form2, "Panel6");
    QObject* running = TrainerWindows::control(windows_->form2, "Panel5");
    QCOMPARE(spokenName(errors), QStringLiteral("Число ошибок: 0"));
    QCOMPARE(spokenName(running), QStringLiteral("Ошибок за всё время: 0"));

    // Made after the first readings, so that announcements from opening the window are not
    // counted.
    NameChangeLog log;
    QTest::mouseClick(windows_->wrongAnswer(), Qt::LeftButton);
    QCOMPARE(spokenName(errors), QStringLiteral("Число ошибок: 1"));
    QCOMPARE(spokenName(running), QStringLiteral("Ошибок за всё время: 1"));
    // Exactly one: a second announcement of the same value would be read out twice. Taking the
    // count also empties it, so the next check sees only the next click.
    QCOMPARE(log.takeChanges(errors), 1);
    QCOMPARE(log.takeChanges(running), 1);

    QTest::mouseClick(windows_->wrongAnswer(), Qt::LeftButton);
    QCOMPARE(spokenName(errors), QStringLiteral("Число ошибок: 2"));
    QCOMPARE(log.takeChanges(errors), 1);
    QCOMPARE(log.takeChanges(running), 1);

    // Continuing changes no count: nothing is announced for them.
    QTest::mouseClick(TrainerWindows::control<QPushButton>(windows_->form2, "Button1"), Qt::LeftButton);
    QCOMPARE(spokenName(errors), QStringLiteral("Число ошибок: 2"));
    QCOMPARE(log.takeChanges(errors), 0);
    QCOMPARE(log.takeChanges(running), 0);

    // A new attempt starts its error display at zero, announced.
    windows_->form2.close();
    // Closing the window abandoned the attempt, so this click starts a new one. The running total
    // keeps the two errors of the old one.
    windows_->clickTopic(kTopic);
    QCOMPARE(spokenName(errors), QStringLiteral("Число ошибок: 0"));
    QCOMPARE(spokenName(running), QStringLiteral("Ошибок за всё время: 2"));
    QCOMPARE(log.takeChanges(errors), 1);
}

// Checks that labels and buttons are read with the very text they show, through a right answer and
// the step to the next question.
void AccessibilityTest::headingQuestionAndAnswersAreReadAsShownAndChangesAnnounced()
{
    TForm2& quiz = windows_->form2;
    auto* heading = TrainerWindows::control<QLabel>(quiz, "Label2");
    auto* question = TrainerWindows::control<QLabel>(quiz, "Label1");
    QCOMPARE(spokenName(heading), QStringLiteral("Задание № 1"));
    QCOMPARE(spokenName(question), question->text());
    for (QPushButton* answer : quiz.answerButtons())
        QCOMPARE(spokenName(answer), answer->text());

    NameChangeLog log;
    QPushButton* right = windows_->rightAnswer();
    // Copied before the click, because answering changes the label's text.
    const QString asked = question->text();
    QTest::mouseClick(right, Qt::LeftButton);
    // A right answer is appended to the question after a hyphen, so a question 1+1 answered with 2
    // is read as 1+1-2.
    QCOMPARE(spokenName(question), asked + u'-' + right->text());
    // At least one, not exactly one: the test does not fix how many steps the label takes to its
    // new text. The heading and the answers must stay silent, as nothing about them changed.
    QVERIFY(log.takeChanges(question) >= 1);
    QCOMPARE(log.takeChanges(heading), 0);
    for (QPushButton* answer : quiz.answerButtons())
        QCOMPARE(log.takeChanges(answer), 0);

    QTest::mouseClick(TrainerWindows::control<QPushButton>(quiz, "Button1"), Qt::LeftButton);
    QCOMPARE(spokenName(heading), QStringLiteral("Задание № 2"));
    QVERIFY(log.takeChanges(heading) >= 1);
    QVERIFY(spokenName(question) != asked);
    QVERIFY(log.takeChanges(question) >= 1);
    // Two questions can put the same text on the same button, and an unchanged button need not be
    // announced. So one changed button is enough, while the name of each must match its text.
    int changedAnswers = 0;
    for (QPushButton* answer : quiz.answerButtons()) {
        QCOMPARE(spokenName(answer), answer->text());
        changedAnswers += log.takeChanges(answer) > 0 ? 1 : 0;
    }
    QVERIFY2(changedAnswers > 0, "new answers were not announced");
}

void AccessibilityTest::resultCellsAreReadAsShown()
{
    // The attempt is finished with one wrong answer, which is the 1 expected in the third column
    // below.
    windows_->finishAttempt(1);
    QVERIFY(windows_->form3.isVisible());
    auto* grid = TrainerWindows::control<QTableView>(windows_->form3, "StringGrid1");
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    // The table interface is what lets a screen reader move by cell and ask for a cell's headers,
    // so both it and its owner must exist.
    QVERIFY(table && table->tableInterface());
    QAccessibleTableInterface* cells = table->tableInterface();
    // One attempt makes one row; the header is reached through the cells and is not counted.
    QCOMPARE(cells->rowCount(), 1);
    QCOMPARE(cells->columnCount(), 4);
    const QStringList headers{QStringLiteral("Задание"), QStringLiteral("Всего заданий"),
                              QStringLiteral("Число ошибок"), QStringLiteral("Режим")};
    const QStringList shown{kTopic, QStringLiteral("6"), QStringLiteral("1"), QStringLiteral("Обучение")};
    for (int column = 0; column < 4; ++column) {
        QAccessibleInterface* cell = cells->cellAt(0, column);
        QVERIFY(cell);
        QCOMPARE(cell->text(QAccessible::Name), shown[column]);
        // Header cells are made for the caller, who has them deleted.
        QString headerName;
        for (QAccessibleInterface* header : cell->tableCellInterface()->columnHeaderCells()) {
            headerName = header->text(QAccessible::Name);
            // Interfaces are deleted by id, and registering the header is what gives it one.
            QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(header));
        }
        QCOMPARE(headerName, headers[column]);
    }
}

namespace {

// Expects an object that has an accessible interface; unlike spokenName it has no fallback for a
// missing one.
QAccessible::Role roleOf(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object)->role();
}

QString describedAs(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Description);
}

}  // namespace

// Compares roles and names as a screen reader gets them. The results window is checked although it
// has not been shown yet.
void AccessibilityTest::windowsAreFramesAndTheirPanelsArePanels()
{
    // A panel read as a frame is taken by screen readers for a window of
    // its own, and focus changes inside it are dropped.
    QCOMPARE(roleOf(&windows_->form1), QAccessible::Window);
    QCOMPARE(roleOf(&windows_->form2), QAccessible::Window);
    QCOMPARE(roleOf(&windows_->form3), QAccessible::Window);
    for (const char* panel : {"Panel1", "Panel2", "Panel3"})
        QCOMPARE(roleOf(TrainerWindows::control(windows_->form2, panel)), QAccessible::Pane);
    QCOMPARE(roleOf(TrainerWindows::control(windows_->form3, "Panel1")), QAccessible::Pane);
    QCOMPARE(roleOf(TrainerWindows::control(windows_->form1, "Panel1")), QAccessible::Pane);
    QCOMPARE(roleOf(TrainerWindows::control(windows_->form2, "Label2")), QAccessible::Heading);

    // Each is named for what it is; the captions stay as they are.
    QCOMPARE(spokenName(&windows_->form1), QStringLiteral("Темы викторины"));
    // The spoken name says what kind of window it is before the topic, while the title bar shows
    // the topic alone.
    QCOMPARE(spokenName(&windows_->form2), QStringLiteral("Викторина: ") + kTopic);
    QCOMPARE(windows_->form2.windowTitle(), kTopic);
    QCOMPARE(spokenName(&windows_->form3), QStringLiteral("Итоги викторины"));
}

// Walks through two questions by keys alone. Focus goes from the heading to the picture on an
// answer, and back to the heading on continuing, so each step puts it on what has just changed.
void AccessibilityTest::focusMovesToWhatIsToBeReadAfterEachStep()
{
    TForm2& quiz = windows_->form2;
    quiz.activateWindow();
    // Focus events are delivered only to an active window, so the keys wait for that.
    QVERIFY(QTest::qWaitForWindowActive(&quiz));
    auto* heading = TrainerWindows::control<QLabel>(quiz, "Label2");
    auto* question = TrainerWindows::control<QLabel>(quiz, "Label1");
    QWidget* picture = TrainerWindows::control(quiz, "Image1");
    QCOMPARE(quiz.focusWidget(), heading);
    // The question is the heading's description, so landing on the heading reads out both.
    QCOMPARE(describedAs(heading), question->accessibleName());

    // A wrong answer by key, then another while the picture has the focus:
    // the picture is presented anew, so that it is read again.
    const auto keyOf = [&quiz](const QPushButton* answer) {
        // Answers are chosen by digit keys in button order: index 0 gives Key_1 and index 2 gives
        // Key_3.
        const auto& buttons = quiz.answerButtons();
        return Qt::Key(Qt::Key_1 + int(std::find(buttons.begin(), buttons.end(), answer) - buttons.begin()));
    };
    // Keys go to whichever widget has the focus, the heading now and the picture next, so the
    // digits must work from both.
    QTest::keyClick(quiz.focusWidget(), keyOf(windows_->wrongAnswer()));
    QCOMPARE(quiz.focusWidget(), picture);
    QCOMPARE(spokenName(picture), QStringLiteral("Неверно"));
    QCOMPARE(describedAs(picture), QStringLiteral("Число ошибок: 1"));
    // An id belongs to one interface. Focus is already on the picture and cannot move there again,
    // so a different id after the second wrong answer shows that the picture got a new interface.
    const QAccessible::Id firstRead = QAccessible::uniqueId(QAccessible::queryAccessibleInterface(picture));
    QTest::keyClick(quiz.focusWidget(), keyOf(windows_->wrongAnswer()));
    QCOMPARE(quiz.focusWidget(), picture);
    QCOMPARE(describedAs(picture), QStringLiteral("Число ошибок: 2"));
    QVERIFY(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(picture)) != firstRead);

    QTest::keyClick(quiz.focusWidget(), Qt::Key_Return);
    QCOMPARE(quiz.focusWidget(), heading);
    QCOMPARE(heading->text(), QStringLiteral("Задание № 2"));
    QCOMPARE(describedAs(heading), question->accessibleName());

    // Read from the engine before the right answer, which must leave it as it was: the picture
    // still tells of the two earlier errors.
    const int errors = windows_->engine.errorCount();
    const Qt::Key rightKey = keyOf(windows_->rightAnswer());
    QTest::keyClick(quiz.focusWidget(), rightKey);
    QCOMPARE(quiz.focusWidget(), picture);
    QCOMPARE(spokenName(picture), QStringLiteral("Верно"));
    QCOMPARE(describedAs(picture), QStringLiteral("Число ошибок: %1").arg(errors));
}

// Two attempts are finished so that the newest row, index 1, differs from the first.
void AccessibilityTest::resultsOpenOnTheNewestRowAndTabLeavesTheGrid()
{
    windows_->finishAttempt();
    windows_->form3.close();
    windows_->clickTopic(kTopic);
    windows_->finishAttempt();
    TForm3& results = windows_->form3;
    results.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&results));
    auto* grid = TrainerWindows::control<QTableView>(results, "StringGrid1");
    auto* close = TrainerWindows::control<QPushButton>(results, "Button1");
    // Retried, because focus may settle only after the window has become active.
    QTRY_COMPARE(results.focusWidget(), grid);
    QCOMPARE(grid->currentIndex().row(), 1);
    // The current row alone tells a screen reader where to start; a selection would also colour
    // the row.
    QVERIFY2(!grid->selectionModel()->hasSelection(), "the newest row looks other than the rest");

    // By default a table view uses Tab to step through its cells, which would keep keyboard users
    // inside the grid.
    QTest::keyClick(grid, Qt::Key_Tab);
    QCOMPARE(results.focusWidget(), close);
    QTest::keyClick(close, Qt::Key_Backtab);
    QCOMPARE(results.focusWidget(), grid);
}

void AccessibilityTest::everyTopicIsInTheTreeWhetherItsRowIsMadeOrNot()
{
    // The windows made by init show the one-topic quiz, so they go before it is overwritten and
    // new ones are made.
    windows_.reset();
    QStringList names;
    std::vector<TopicFixture> topics;
    for (int i = 1; i <= 12; ++i) {
        names.append(QStringLiteral("Тема %1").arg(i));
        topics.push_back({names.back(), QStringLiteral("c.bmp"), 5});
    }
    folder_->writeQuiz(topics);
    windows_ = std::make_unique<TrainerWindows>();
    windows_->form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&windows_->form1));
    const auto& buttons = windows_->form1.topicButtons();
    // A null button stands for a row not made yet. Without one the test would pass without
    // touching the case it is for.
    QVERIFY2(!buttons.back(), "every row was made: the test shows nothing");

    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(TrainerWindows::control(windows_->form1, "Panel1"));
    // Two children per topic, with the button second: topic 0 is child 1 and topic 11 is child 23
    // of 24.
    QCOMPARE(list->childCount(), 2 * names.size());
    for (int i = 0; i < names.size(); ++i) {
        QAccessibleInterface* button = list->child(2 * i + 1);
        QCOMPARE(button->role(), QAccessible::Button);
        QCOMPARE(button->text(QAccessible::Name), names[i]);
        // The way back must agree with the way down, or a screen reader loses its place when it
        // moves to a neighbour.
        QCOMPARE(list->indexOfChild(button), 2 * i + 1);
        QCOMPARE(button->parent()->object(), list->object());
    }

    // A topic not drawn yet is not showing, and pressing it opens it.
    QAccessibleInterface* last = list->child(2 * int(names.size()) - 1);
    // This is child 23, the topic whose button was null above.
    QVERIFY(last->state().offscreen);
    QVERIFY(last->actionInterface());
    // Pressed through the accessible interface, since there may be no button to click.
    last->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(windows_->form2.isVisible());
    QCOMPARE(windows_->form2.windowTitle(), names.back());
}

void AccessibilityTest::aDisplayBelowTheWindowsEdgeIsNotVisible()
{
    QObject* running = TrainerWindows::control(windows_->form2, "Panel5");
    QObject* shown = TrainerWindows::control(windows_->form2, "Panel6");
    QAccessibleInterface* cutOff = QAccessible::queryAccessibleInterface(running);
    QVERIFY(cutOff->state().invisible);
    QCOMPARE(cutOff->text(QAccessible::Name), QStringLiteral("Ошибок за всё время: 0"));
    // Asked again after the name was read: reading it must not make the display count as visible.
    QVERIFY(cutOff->state().invisible);
    // The counterpart within the window's edge, so that the check fails if everything is reported
    // invisible.
    QVERIFY(!QAccessible::queryAccessibleInterface(shown)->state().invisible);
    QVERIFY(QAccessible::queryAccessibleInterface(TrainerWindows::control(windows_->form2, "Label3"))->state().invisible);
}

// The class with Q_OBJECT is defined in a source file, so its generated code is included after it.
QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
