/*
 * Drives the main window, TForm1, with simulated mouse and key events and checks its topic list,
 * its mode setting and the errors it reports. A test writes a quiz to disk first and builds the
 * windows after it, because the form reads the task file and makes the first rows while it is
 * being constructed. Rows further down exist only once they are scrolled or tabbed to, so their
 * entries in topicButtons() and topicImages() stay null until then. Errors are collected as
 * strings in the reporter, and their order is part of what is checked. Tests that read the
 * application-wide focus must first wait for the window to become active.
 */
#include "QuizFolder.h"
#include "TrainerWindows.h"

#include "quiz/ClockSeededRandom.h"

#include <QAction>
#include <QFile>
#include <QFontMetrics>
#include <QMenuBar>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <algorithm>

using namespace trainer;
using namespace trainer::testing;

namespace {

// Names and pictures are numbered from 1 while the vector counts from 0: numberedTopics(2) gives
// "Тема 1" with t1.bmp at index 0 and "Тема 2" with t2.bmp at index 1. Tests rebuild the same
// names from an index, so the two must stay in step.
std::vector<TopicFixture> numberedTopics(int count)
{
    std::vector<TopicFixture> topics;
    for (int i = 0; i < count; ++i)
        topics.push_back({QStringLiteral("Тема %1").arg(i + 1), QStringLiteral("t%1.bmp").arg(i + 1)});
    return topics;
}

// Finds the action by its object name and clicks the middle of the area the menu bar gives it, so
// it works only for an action that sits directly on the bar. A failing QVERIFY leaves just this
// helper: the test is marked as failed, but the caller runs on.
void clickMenuItem(TForm1& form, const char* name)
{
    QMenuBar* bar = form.menuBar();
    auto* action = form.findChild<QAction*>(QString::fromLatin1(name));
    QVERIFY(action);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(action).center());
}

// Returns false when the window isn't exposed within Qt's default timeout, so callers wrap the
// call in QVERIFY. Waiting also lets the event loop run, which the later picture checks depend on.
bool showAndWait(QWidget& window)
{
    window.show();
    return QTest::qWaitForWindowExposed(&window);
}

}  // namespace

// Qt Test runs each private slot as a test, in the order declared here, and takes a slot ending in
// _data as the table for the slot of the same name. The tests keep no members, so they don't
// depend on that order.
class MainScreenTest : public QObject {
    Q_OBJECT

private slots:
    void topicRowsFollowTheLayout_data();
    void topicRowsFollowTheLayout();
    void topicPictureBackgroundLetsThePanelShowThrough();
    void missingTaskFileLeavesAnEmptyPanelAndWorkingSettings();
    void badTopicPicturesAreReportedAndEveryTopicStaysChoosable();
    void pictureErrorsFarDownTheListAreReportedOnceShownInTopicOrder();
    void rowScrolledInBeforeTheChecksReportsItsPictureOnce();
    void topicWithTooFewItemsIsRefused();
    void settingsReplaceTopicsUntilAccepted_data();
    void settingsReplaceTopicsUntilAccepted();
    void startUpResetsResultsAndMode();
    void longTopicNamesFitTheirButtons();
    void rowsAreMadeAsTheyScrollInAndTabKeepsTopicOrder();
    void tabAndShiftTabGoRoundEveryTopic();
    void escapeLeavesTheSettingWithoutChangingTheMode();
    void enterOnAFocusedButtonPressesIt();
    void menuBarIsReachedFromTheKeyboard();
};

// Rows are 128 pixels apart, starting at 13: the third is at 13 + 2 * 128 = 269. A single topic is
// the exception and sits at 141, where the second row of a longer list would be.
void MainScreenTest::topicRowsFollowTheLayout_data()
{
    QTest::addColumn<int>("topicCount");
    QTest::addColumn<QList<int>>("pictureTops");
    QTest::newRow("one topic") << 1 << QList<int>{141};
    QTest::newRow("four topics") << 4 << QList<int>{13, 141, 269, 397};
    QTest::newRow("six topics, scrolling") << 6 << QList<int>{13, 141, 269, 397, 525, 653};
}

// Checks three things for each table row: how many rows exist at first, where every row lies once
// all are made, and that the last topic can be scrolled to and opened.
void MainScreenTest::topicRowsFollowTheLayout()
{
    QFETCH(int, topicCount);
    QFETCH(QList<int>, pictureTops);
    QuizFolder folder;
    QVERIFY(folder.isValid());
    folder.writeQuiz(numberedTopics(topicCount));
    TrainerWindows windows;
    QVERIFY(showAndWait(windows.form1));
    QCOMPARE(windows.reporter.messages, QStringList());

    auto* panel = TrainerWindows::control(windows.form1, "Panel1");
    auto* area = TrainerWindows::control<QScrollArea>(windows.form1, "TopicArea");
    const auto& images = windows.form1.topicImages();
    const auto& buttons = windows.form1.topicButtons();
    // The rows in view are made at once; the others as they scroll into
    // view.
    const auto madeRows = std::count_if(buttons.begin(), buttons.end(), [](QPushButton* b) { return b != nullptr; });
    // A row counts as in view as soon as its top edge is, even if its lower part is cut off. Of
    // six topics the fifth, from 525 to 640, counts although the client area checked below ends at
    // 634; the sixth, at 653, does not.
    const auto rowsInView =
        std::count_if(pictureTops.begin(), pictureTops.end(), [](int top) { return top < TForm1::kClientHeight; });
    QCOMPARE(madeRows, rowsInView);
    // Going to the end makes the rows still missing, one in the case of six topics. Without this
    // the loop below would dereference null entries.
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    QCOMPARE(int(images.size()), topicCount);
    QCOMPARE(int(buttons.size()), topicCount);
    for (int i = 0; i < topicCount; ++i) {
        const QString name = QStringLiteral("Тема %1").arg(i + 1);
        QLabel* image = images[std::size_t(i)];
        QPushButton* button = buttons[std::size_t(i)];
        QCOMPARE(image->parentWidget(), panel);
        QCOMPARE(button->parentWidget(), panel);
        // Geometry is relative to the panel, not to the window, so the expected positions hold
        // although the list is now scrolled to its end.
        QCOMPARE(image->geometry(), QRect(203, pictureTops[i], 230, 115));
        QCOMPARE(button->geometry(), QRect(453, pictureTops[i] + 30, 200, 50));
        QCOMPARE(button->text(), name);
        QCOMPARE(image->accessibleName(), name);
        QVERIFY(!image->pixmap().isNull());
        QVERIFY(image->hasScaledContents());
    }

    // Every topic can be brought into the client area and chosen.
    area->verticalScrollBar()->setValue(0);
    // The list was put back to the top first, so the last button has to be brought into view from
    // there. Its rectangle is then mapped to the central widget, because only those coordinates
    // tell whether the whole button lies in the client area.
    QPushButton* last = buttons.back();
    area->ensureWidgetVisible(last);
    const QRect inClientArea(last->mapTo(windows.form1.centralWidget(), QPoint(0, 0)), last->size());
    QVERIFY2(QRect(0, 0, 886, 634).contains(inClientArea), "the last topic cannot be reached");
    QTest::mouseClick(last, Qt::LeftButton);
    QVERIFY(windows.form2.isVisible());
    QCOMPARE(windows.form2.windowTitle(), QStringLiteral("Тема %1").arg(topicCount));
}

// The white around the drawing must come out fully transparent, checked at two opposite corners,
// while the red at the centre is kept. The window needn't be shown: the first row and its pixmap
// are ready once the form is constructed.
void MainScreenTest::topicPictureBackgroundLetsThePanelShowThrough()
{
    QuizFolder folder;
    folder.writeTaskFile(taskFile({{QStringLiteral("Тема"), QStringLiteral("t.bmp")}}));
    folder.writeDrawing(QStringLiteral("basa/t.bmp"), Qt::white, Qt::red);
    TrainerWindows windows;

    const QImage shown = windows.form1.topicImages().front()->pixmap().toImage();
    QCOMPARE(qAlpha(shown.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(shown.pixel(shown.width() - 1, shown.height() - 1)), 0);
    QCOMPARE(QColor(shown.pixel(shown.width() / 2, shown.height() / 2)), QColor(Qt::red));
}

void MainScreenTest::missingTaskFileLeavesAnEmptyPanelAndWorkingSettings()
{
    // The folder is left empty on purpose: the form then finds no task file, reports that once and
    // still has to come up.
    QuizFolder folder;
    TrainerWindows windows;
    QVERIFY(showAndWait(windows.form1));

    QCOMPARE(windows.reporter.messages, QStringList{QStringLiteral("File not found.")});
    QVERIFY(windows.form1.topicButtons().empty());
    QVERIFY(TrainerWindows::control(windows.form1, "Panel1")->findChildren<QWidget*>().isEmpty());

    // The setting must open and close as usual without any topics, and accepting it brings back
    // the empty panel.
    clickMenuItem(windows.form1, "N1");
    QVERIFY(TrainerWindows::control(windows.form1, "RadioGroup1")->isVisible());
    QTest::mouseClick(TrainerWindows::control<QPushButton>(windows.form1, "Button1"), Qt::LeftButton);
    QVERIFY(TrainerWindows::control(windows.form1, "Panel1")->isVisible());
}

void MainScreenTest::badTopicPicturesAreReportedAndEveryTopicStaysChoosable()
{
    QuizFolder folder;
    // Four cases in one list: a good picture, one that doesn't exist, one in a subfolder written
    // with a backslash whose contents are garbage, and one whose name differs from the file's in
    // case only.
    folder.writeTaskFile(taskFile({{QStringLiteral("Первая"), QStringLiteral("a.bmp")},
                                   {QStringLiteral("Вторая"), QStringLiteral("нет.bmp")},
                                   {QStringLiteral("Третья"), QStringLiteral("sub\\c.bmp")},
                                   {QStringLiteral("Четвёртая"), QStringLiteral("D.BMP")}}));
    folder.writeDrawing(QStringLiteral("basa/a.bmp"), Qt::white, Qt::blue);
    folder.writeGarbage(QStringLiteral("basa/sub/c.bmp"));
    folder.writeDrawing(QStringLiteral("basa/d.bmp"), Qt::white, Qt::blue);
    folder.writeFeedbackPictures();
    TrainerWindows windows;
    QVERIFY(showAndWait(windows.form1));

    // Just the second and third topics are reported, in topic order. The third message is about
    // the contents and not about opening, which shows that the path with the backslash did lead to
    // the file.
    QCOMPARE(windows.reporter.messages,
             (QStringList{QStringLiteral("Cannot open file basa/нет.bmp."), QStringLiteral("Bitmap image is not valid.")}));
    const auto& images = windows.form1.topicImages();
    QCOMPARE(images.size(), std::size_t(4));
    QVERIFY(!images[0]->pixmap().isNull());
    QVERIFY(images[1]->pixmap().isNull());
    QVERIFY(images[2]->pixmap().isNull());
    QVERIFY2(!images[3]->pixmap().isNull(), "a picture found by a case-insensitive match");
    for (QPushButton* button : windows.form1.topicButtons())
        QVERIFY(button->isVisible());

    // A topic whose picture failed must still open its quiz, so the third one is chosen here.
    windows.clickTopic(QStringLiteral("Третья"));
    QVERIFY(windows.form2.isVisible());
    QCOMPARE(windows.form2.windowTitle(), QStringLiteral("Третья"));
}

namespace {

constexpr int kManyTopics = 30;

// A quiz of kManyTopics topics whose pictures 3 (in the first view), 20,
// 25 and 28 (far below it) cannot be shown, in the working folder.
void writeQuizWithBadPicturesFarDown(QuizFolder& folder)
{
    // The fixtures are changed before writeQuiz, so that the task file names the bad pictures, and
    // the files are spoiled after it, since writeQuiz would otherwise write good ones over them.
    // Topics 20 and 25 share one file name: removing one file makes both fail.
    std::vector<TopicFixture> topics = numberedTopics(kManyTopics);
    // Topics counted from 1.
    const auto topic = [&](int number) -> TopicFixture& { return topics[std::size_t(number - 1)]; };
    topic(3).picture = QStringLiteral("garbage.bmp");
    topic(20).picture = QStringLiteral("нет.bmp");
    topic(25).picture = QStringLiteral("нет.bmp");
    topic(28).picture = QStringLiteral("cut.bmp");
    folder.writeQuiz(topics);
    folder.remove(QStringLiteral("basa/нет.bmp"));
    folder.writeGarbage(QStringLiteral("basa/garbage.bmp"));
    // The relative path works because the quiz folder is the working folder. A file cut to half
    // its size is still there to be opened, so topic 28 gives the message about an invalid bitmap
    // and not the one about a missing file.
    QFile cut(QStringLiteral("basa/cut.bmp"));
    QVERIFY(cut.resize(cut.size() / 2));
}

// Numbers count from 1 and must match the topics that writeQuizWithBadPicturesFarDown spoils.
bool isBadPictureFarDown(int number)
{
    return number == 3 || number == 20 || number == 25 || number == 28;
}

const QString kNotABitmap = QStringLiteral("Bitmap image is not valid.");
const QString kMissing = QStringLiteral("Cannot open file basa/нет.bmp.");

}  // namespace

// Follows the messages in two stages: at construction only topic 3 is reported, since its row is
// made then; the pictures of rows not yet made are checked after the window is shown, without
// making those rows.
void MainScreenTest::pictureErrorsFarDownTheListAreReportedOnceShownInTopicOrder()
{
    QuizFolder folder;
    writeQuizWithBadPicturesFarDown(folder);

    TrainerWindows windows;
    QCOMPARE(windows.reporter.messages, QStringList{kNotABitmap});
    // Index 19 is topic 20, the first bad picture below the view. Its row must still be null, or
    // its error would have been reported already.
    QVERIFY2(!windows.form1.topicButtons()[19], "the rows far down are made at start-up");
    QVERIFY(showAndWait(windows.form1));
    // In order, these belong to topics 3, 20, 25 and 28. The checks run from the event loop, so
    // the comparison is retried until they are done or the timeout ends.
    const QStringList onceShown{kNotABitmap, kMissing, kMissing, kNotABitmap};
    QTRY_COMPARE(windows.reporter.messages, onceShown);

    // Scrolling through the list reports nothing more, and the rows of
    // the bad pictures keep their frames empty.
    QScrollBar* scrollBar = TrainerWindows::control<QScrollArea>(windows.form1, "TopicArea")->verticalScrollBar();
    // Steps of 100 are shorter than the 128 pixels between rows, so no row is jumped over. The
    // maximum needn't be a multiple of 100, hence the separate move to the end after the loop.
    for (int value = 0; value <= scrollBar->maximum(); value += 100)
        scrollBar->setValue(value);
    scrollBar->setValue(scrollBar->maximum());
    QCOMPARE(windows.reporter.messages, onceShown);
    const auto& images = windows.form1.topicImages();
    for (int number = 1; number <= kManyTopics; ++number) {
        const QLabel* image = images[std::size_t(number - 1)];
        QVERIFY2(image, qPrintable(QStringLiteral("topic %1 was never made").arg(number)));
        QCOMPARE(image->pixmap().isNull(), isBadPictureFarDown(number));
    }
}

// Covers the other order of events: a row is made, and reports its own picture, before the checks
// get to it. They must then leave that topic out, or topic 28 would be reported twice.
void MainScreenTest::rowScrolledInBeforeTheChecksReportsItsPictureOnce()
{
    QuizFolder folder;
    writeQuizWithBadPicturesFarDown(folder);
    TrainerWindows windows;

    // The checks wait for the window's first paint; the last rows are made
    // before it and load their own pictures, 28 failing.
    windows.form1.show();
    // No events may be processed between show() and this scroll. A wait here would let the first
    // paint happen and the checks start, and the order tested below would be lost.
    QScrollBar* scrollBar = TrainerWindows::control<QScrollArea>(windows.form1, "TopicArea")->verticalScrollBar();
    scrollBar->setValue(scrollBar->maximum());
    // Indexes count from 0: topic 28 is made by the jump to the end, while topic 25 lies above
    // that view and is still null. The messages so far are therefore those of topics 3 and 28.
    QVERIFY(windows.form1.topicButtons()[27]);
    QVERIFY(!windows.form1.topicButtons()[24]);
    QCOMPARE(windows.reporter.messages, (QStringList{kNotABitmap, kNotABitmap}));

    QVERIFY(QTest::qWaitForWindowExposed(&windows.form1));
    // The checks add topics 20 and 25 behind topic 28, so the order here is 3, 28, 20, 25 and not
    // topic order.
    const QStringList reported{kNotABitmap, kNotABitmap, kMissing, kMissing};
    QTRY_COMPARE(windows.reporter.messages, reported);
    scrollBar->setValue(0);
    // Gives a late or repeated report 50 ms to arrive; comparing at once could miss it.
    QTest::qWait(50);
    QCOMPARE(windows.reporter.messages, reported);
}

// The fixture's third value gives the topic four items. Choosing it must yield one message that
// names the topic, leave the main window in place and take no result slot.
void MainScreenTest::topicWithTooFewItemsIsRefused()
{
    QuizFolder folder;
    folder.writeQuiz({{QStringLiteral("Маленькая"), QStringLiteral("s.bmp"), 4}});
    folder.writeFeedbackPictures();
    TrainerWindows windows;
    QVERIFY(showAndWait(windows.form1));

    windows.clickTopic(QStringLiteral("Маленькая"));
    QCOMPARE(windows.reporter.messages.size(), 1);
    QVERIFY(windows.reporter.messages.front().contains(QStringLiteral("Маленькая")));
    QVERIFY(windows.form1.isVisible());
    QVERIFY(!windows.form2.isVisible());
    QCOMPARE(windows.state.resultCount, std::size_t(0));
}

// An empty choice means that no radio button is clicked before accepting. The mode then stays
// Training, which is what the form sets at start-up.
void MainScreenTest::settingsReplaceTopicsUntilAccepted_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<Mode>("mode");
    QTest::newRow("control") << QStringLiteral("RadioGroup1Item0") << Mode::Control;
    QTest::newRow("training") << QStringLiteral("RadioGroup1Item1") << Mode::Training;
    QTest::newRow("unchanged") << QString() << Mode::Training;
}

void MainScreenTest::settingsReplaceTopicsUntilAccepted()
{
    QFETCH(QString, choice);
    QFETCH(Mode, mode);
    QuizFolder folder;
    folder.writeQuiz(numberedTopics(2));
    TrainerWindows windows;
    QVERIFY(showAndWait(windows.form1));
    QWidget* panel = TrainerWindows::control(windows.form1, "Panel1");
    QWidget* radioGroup = TrainerWindows::control(windows.form1, "RadioGroup1");
    auto* accept = TrainerWindows::control<QPushButton>(windows.form1, "Button1");
    QVERIFY(panel->isVisible());
    QVERIFY(!radioGroup->isVisible());
    QVERIFY(!accept->isVisible());

    // The menu item is clicked twice because it opens the setting and doesn't toggle it: a second
    // click while it is open must leave it as it is.
    for (int press = 0; press < 2; ++press) {
        clickMenuItem(windows.form1, "N1");
        QVERIFY(!panel->isVisible());
        QVERIFY(!windows.form1.topicButtons().front()->isVisible());
        QVERIFY(radioGroup->isVisible());
        QVERIFY(accept->isVisible());
        QVERIFY(TrainerWindows::control<QRadioButton>(windows.form1, "RadioGroup1Item1")->isChecked());
    }
    // A radio button takes clicks on its indicator and label only. The point (5, 5) aims at the
    // indicator, while the default, the widget's centre, may be blank space.
    if (!choice.isEmpty())
        QTest::mouseClick(windows.form1.findChild<QRadioButton*>(choice), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(windows.state.mode, Mode::Training);  // only "Принять" sets the mode

    QTest::mouseClick(accept, Qt::LeftButton);
    QCOMPARE(windows.state.mode, mode);
    QVERIFY(panel->isVisible());
    QVERIFY(windows.form1.topicButtons().front()->isVisible());
    QVERIFY(!radioGroup->isVisible());
    QVERIFY(!accept->isVisible());
}

// Runs the same steps for both modes, since a setting that always fell back to Training would pass
// with Training alone.
void MainScreenTest::escapeLeavesTheSettingWithoutChangingTheMode()
{
    QuizFolder folder;
    folder.writeQuiz(numberedTopics(2));
    TrainerWindows windows;
    QVERIFY(showAndWait(windows.form1));
    auto* control = TrainerWindows::control<QRadioButton>(windows.form1, "RadioGroup1Item0");
    auto* training = TrainerWindows::control<QRadioButton>(windows.form1, "RadioGroup1Item1");
    QWidget* radioGroup = TrainerWindows::control(windows.form1, "RadioGroup1");

    // Escape leaves whichever mode is in effect, and the setting shows it
    // when it opens again.
    for (const Mode inEffect : {Mode::Training, Mode::Control}) {
        // Writes the mode straight into the shared state, so the setting has to read it each time
        // it opens and can't rely on what was last clicked.
        windows.state.mode = inEffect;
        clickMenuItem(windows.form1, "N1");
        // The button of the other mode is picked, so that Escape has a changed choice to throw
        // away.
        QRadioButton* other = inEffect == Mode::Training ? control : training;
        QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(other->isChecked());
        QTest::keyClick(other, Qt::Key_Escape);

        QCOMPARE(windows.state.mode, inEffect);
        QVERIFY(!radioGroup->isVisible());
        QVERIFY(windows.form1.topicButtons().front()->isVisible());
        clickMenuItem(windows.form1, "N1");
        // On reopening, the button for the mode in effect must be checked again, not the one left
        // behind by Escape. Accepting then keeps that mode and closes the setting, so the next
        // pass starts from the topic list.
        QVERIFY((inEffect == Mode::Control ? control : training)->isChecked());
        QTest::mouseClick(TrainerWindows::control<QPushButton>(windows.form1, "Button1"), Qt::LeftButton);
        QCOMPARE(windows.state.mode, inEffect);
    }
    // Escape elsewhere changes nothing.
    QTest::keyClick(windows.form1.topicButtons().front(), Qt::Key_Escape);
    QVERIFY(windows.form1.isVisible());
    QVERIFY(windows.form1.topicButtons().front()->isVisible());
}

// A push button in a main window usually answers to Space alone, so Enter needs support from the
// form. The main Return key is tried on a topic and the keypad's Enter on the accept button, as Qt
// reports them as different keys.
void MainScreenTest::enterOnAFocusedButtonPressesIt()
{
    QuizFolder folder;
    folder.writeQuiz(numberedTopics(2));
    TrainerWindows windows;
    QVERIFY(showAndWait(windows.form1));

    QPushButton* second = windows.form1.topicButtons()[1];
    second->setFocus();
    QTest::keyClick(second, Qt::Key_Return);
    QVERIFY(windows.form2.isVisible());
    QCOMPARE(windows.form2.windowTitle(), second->text());
    windows.form2.close();
    QVERIFY(windows.form1.isVisible());

    clickMenuItem(windows.form1, "N1");
    QTest::mouseClick(TrainerWindows::control<QRadioButton>(windows.form1, "RadioGroup1Item0"), Qt::LeftButton, {},
                      QPoint(5, 5));
    auto* accept = TrainerWindows::control<QPushButton>(windows.form1, "Button1");
    accept->setFocus();
    QTest::keyClick(accept, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(windows.state.mode, Mode::Control);
    QVERIFY(!accept->isVisible());
}

// F10 must move the focus to the menu bar and highlight its first item, so that Return alone opens
// the setting.
void MainScreenTest::menuBarIsReachedFromTheKeyboard()
{
    QuizFolder folder;
    folder.writeQuiz(numberedTopics(2));
    TrainerWindows windows;
    QVERIFY(showAndWait(windows.form1));
    windows.form1.activateWindow();
    // QApplication::focusWidget() is null while no window of the program is active, so the focus
    // checks below need this wait.
    QVERIFY(QTest::qWaitForWindowActive(&windows.form1));
    auto* bar = TrainerWindows::control<QMenuBar>(windows.form1, "MainMenu1");
    QWidget* settings = TrainerWindows::control(windows.form1, "RadioGroup1");

    QTest::keyClick(windows.form1.focusWidget(), Qt::Key_F10);
    QCOMPARE(QApplication::focusWidget(), bar);
    QCOMPARE(bar->activeAction()->text(), QStringLiteral("Настройки"));
    QTest::keyClick(bar, Qt::Key_Return);
    QVERIFY(settings->isVisible());
}

// Builds the form by hand instead of through TrainerWindows, so that the state can be filled with
// an old mode, a result slot and a topic before the form sees it. No quiz is written, so the old
// topic must go even though nothing replaces it.
void MainScreenTest::startUpResetsResultsAndMode()
{
    SharedState state;
    state.mode = Mode::Control;
    state.reserveResultSlot();
    state.topics.push_back({"старая", "old.bmp", {}});
    ClockSeededRandom random(1);
    AttemptEngine engine(state, random);
    RecordingErrorReporter reporter;
    PictureLoader pictures;
    // Declared last, so it is destroyed first, while the state, engine, reporter and loader passed
    // to it still exist.
    TForm1 form(state, engine, reporter, pictures);

    QCOMPARE(state.mode, Mode::Training);
    QCOMPARE(state.resultCount, std::size_t(0));
    QVERIFY(state.topics.empty());
    QVERIFY(form.topicButtons().empty());
}

// A long name must be broken into lines that fit its button without losing a character, while a
// short one keeps its text and the 8-point font.
void MainScreenTest::longTopicNamesFitTheirButtons()
{
    const QString longName = QStringLiteral("Очень длинное название темы, которое никак не помещается в одну строку кнопки & даже в две");
    QuizFolder folder;
    folder.writeQuiz({{longName, QStringLiteral("a.bmp")}, {QStringLiteral("Короткая"), QStringLiteral("b.bmp")}});
    TrainerWindows windows;

    const QPushButton* wrapped = windows.form1.topicButtons()[0];
    const QPushButton* plain = windows.form1.topicButtons()[1];
    QCOMPARE(wrapped->accessibleName(), longName);
    QCOMPARE(plain->text(), QStringLiteral("Короткая"));
    QCOMPARE(plain->font().pointSize(), 8);
    const QFontMetrics metrics(wrapped->font());
    // Qt takes a single & in a button's text as the mark of a shortcut key, so the name's & is
    // stored doubled. It is turned back here, because the comparison and the measurements are
    // about the text as drawn.
    const QString shown = QString(wrapped->text()).replace(QStringLiteral("&&"), QStringLiteral("&"));
    // Each line break stands in place of one space, so putting the spaces back must give the name
    // exactly.
    QCOMPARE(QString(shown).replace(u'\n', u' '), longName);
    QVERIFY(shown.contains(u'\n'));
    for (const QString& line : shown.split(u'\n'))
        QVERIFY2(metrics.horizontalAdvance(line) < wrapped->width(), "topic name runs off its button");
    QVERIFY2(metrics.size(0, shown).height() < wrapped->height(), "topic name runs off its button");
}

// Qt's own tab order follows the order in which widgets are created. Making the end and the middle
// before the rows between them would upset it, so this shows that the form keeps topic order
// itself.
void MainScreenTest::rowsAreMadeAsTheyScrollInAndTabKeepsTopicOrder()
{
    constexpr int kTopics = 60;
    QuizFolder folder;
    folder.writeQuiz(numberedTopics(kTopics));
    TrainerWindows windows;
    QVERIFY(showAndWait(windows.form1));
    QCOMPARE(windows.reporter.messages, QStringList());
    // A reference, not a copy: rows made later show up in it, and madeRows() counts anew at every
    // call.
    const auto& buttons = windows.form1.topicButtons();
    const auto madeRows = [&] { return int(std::count_if(buttons.begin(), buttons.end(), [](auto* b) { return b; })); };
    QCOMPARE(int(buttons.size()), kTopics);
    QCOMPARE(madeRows(), 5);  // the five rows in view

    // Jumping to the end and then to the middle makes the rows there, out
    // of topic order, each in its place with its picture.
    QScrollBar* scrollBar = TrainerWindows::control<QScrollArea>(windows.form1, "TopicArea")->verticalScrollBar();
    scrollBar->setValue(scrollBar->maximum());
    QVERIFY(buttons.back());
    // A jump makes the rows where it lands and not those it passes, so the middle is still null
    // after going to the end.
    QVERIFY(!buttons[kTopics / 2]);
    scrollBar->setValue(scrollBar->maximum() / 2);
    QVERIFY(buttons[kTopics / 2]);
    QVERIFY(madeRows() < kTopics / 2);
    for (int i = 0; i < kTopics; ++i) {
        if (!buttons[std::size_t(i)])
            continue;
        // The position depends on the index alone, not on when the row was made: index 30 has its
        // picture at 13 + 30 * 128 = 3853 and its button 30 lower, at 3883.
        QCOMPARE(buttons[std::size_t(i)]->geometry(), QRect(453, 13 + i * 128 + 30, 200, 50));
        QCOMPARE(windows.form1.topicImages()[std::size_t(i)]->geometry(), QRect(203, 13 + i * 128, 230, 115));
        QVERIFY(!windows.form1.topicImages()[std::size_t(i)]->pixmap().isNull());
    }

    // Tab from the first topic reaches every topic in order, each in view.
    scrollBar->setValue(0);
    windows.form1.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&windows.form1));
    buttons.front()->setFocus();
    for (int i = 1; i < kTopics; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Read after the key press, because the row may be made only by that Tab; the entry can be
        // null before it.
        QPushButton* next = buttons[std::size_t(i)];
        QVERIFY2(next && QApplication::focusWidget() == next, qPrintable(QStringLiteral("topic %1").arg(i + 1)));
        const QRect shown(next->mapTo(windows.form1.centralWidget(), QPoint(0, 0)), next->size());
        QVERIFY(QRect(0, 0, 886, 634).contains(shown));
    }
    QCOMPARE(madeRows(), kTopics);
}

// Tab order is a ring over all topics. It is walked backwards from the first topic, which asks at
// once for the last row while nearly all the others aren't made.
void MainScreenTest::tabAndShiftTabGoRoundEveryTopic()
{
    constexpr int kTopics = 30;
    QuizFolder folder;
    folder.writeQuiz(numberedTopics(kTopics));
    TrainerWindows windows;
    QVERIFY(showAndWait(windows.form1));
    windows.form1.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&windows.form1));
    const auto& buttons = windows.form1.topicButtons();
    // The topic whose button has the focus, counted from 0, when it is in
    // view; -1 otherwise.
    const auto focusedTopicInView = [&] {
        const auto at = std::find(buttons.begin(), buttons.end(), QApplication::focusWidget());
        if (at == buttons.end())
            return -1;
        const QRect shown((*at)->mapTo(windows.form1.centralWidget(), QPoint(0, 0)), (*at)->size());
        return QRect(0, 0, 886, 634).contains(shown) ? int(at - buttons.begin()) : -1;
    };

    // Shift+Tab from the first topic goes round to the last, and then back
    // through every topic, rows not made yet included.
    buttons.front()->setFocus();
    for (int topic = kTopics - 1; topic >= 0; --topic) {
        // Qt delivers Shift+Tab as Key_Backtab with the Shift modifier. The first press goes from
        // topic 0 to 29 and the thirtieth ends on 0 again.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focusedTopicInView(), topic);
    }
    // Tab from the last topic goes round to the first.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focusedTopicInView(), kTopics - 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(focusedTopicInView(), 0);

    // Entering the list from the list itself starts at either end.
    TrainerWindows::control(windows.form1, "TopicArea")->setFocus();
    // With the focus on the scroll area itself, Tab goes to the first topic and Shift+Tab to the
    // last, whichever topic had the focus before.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(focusedTopicInView(), 0);
    TrainerWindows::control(windows.form1, "TopicArea")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focusedTopicInView(), kTopics - 1);
}

// Supplies main() with a QApplication, which widgets need. The .moc file is included because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(MainScreenTest)
#include "MainScreenTest.moc"
