/*
 * Drives the quiz window as a user would, with mouse clicks and key presses, and reads the result
 * back from widgets found by their object names. init() writes a quiz folder before each test,
 * startAttempt() then makes the windows and opens a topic, and cleanup() takes both down again. A
 * test that needs other files changes them before the windows read them. Feedback pictures are
 * told apart by the colour of their middle pixel, and errors are read from the recording reporter,
 * so no message box stops a run.
 */
#include "QuizFolder.h"
#include "TrainerWindows.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QRadioButton>
#include <QTest>
#include <QWindow>

using namespace trainer;
using namespace trainer::testing;

namespace {

// init() gives this topic six items, one more than the five answers on screen, so an attempt on it
// has six questions.
const QString kTopic = QStringLiteral("Столицы");

// The colour in the middle of the picture Image1 shows, or an invalid
// colour when it shows none.
QColor shownColour(const TForm2& form)
{
    const QPixmap pixmap = TrainerWindows::control<QLabel>(form, "Image1")->pixmap();
    if (pixmap.isNull())
        return {};
    // Feedback pictures are filled with one colour, so a single pixel tells which one is shown.
    const QImage image = pixmap.toImage();
    return QColor(image.pixel(image.width() / 2, image.height() / 2));
}

QString text(const QWidget& form, const char* name)
{
    return TrainerWindows::control<QLabel>(form, name)->text();
}

bool isShown(const QWidget& form, const char* name)
{
    // isVisible() is true only when the parents are visible too, so this also fails for a control
    // in a hidden window.
    return TrainerWindows::control(form, name)->isVisible();
}

// The number key that presses `button`.
Qt::Key keyOf(const TForm2& form, const QPushButton* button)
{
    // The first button gives Key_1, the third Key_3. `button` must be one of answerButtons(): for
    // another one the search ends past the last button and yields a key that belongs to no answer.
    const auto& buttons = form.answerButtons();
    const auto at = std::find(buttons.begin(), buttons.end(), button);
    return Qt::Key(Qt::Key_1 + int(at - buttons.begin()));
}

int visibleAnswers(const TForm2& form)
{
    int count = 0;
    for (const QPushButton* button : form.answerButtons())
        count += button->isVisible() ? 1 : 0;
    return count;
}

}  // namespace

// Qt Test runs init() and cleanup() around each test slot, and around each row of a slot that has
// a _data() partner, so no attempt, error count or changed picture carries over from one to the
// next.
class QuizScreenTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstShowingAsksTheFirstQuestion();
    void rightAnswerJoinsQuestionAndAnswerAndShowsTheRightPicture();
    void feedbackPictureIsLoadedOnceInAnAttempt();
    void modesLockTheQuestionAfterTheirWrongAnswers_data();
    void modesLockTheQuestionAfterTheirWrongAnswers();
    void continuingSkipsAnUnansweredQuestion();
    void missingFeedbackPicturesAreReportedAndTheAttemptGoesOn();
    void numberKeysPressVisibleAnswersAndEnterContinues();
    void heldKeysActOnce();
    void errorDisplayStartsAtZeroEveryAttemptWhileTheRunningTotalStays();
    void longQuestionsAndAnswersStayReadable();
    void topicNameShowsAsWrittenInTheTitle_data();
    void topicNameShowsAsWrittenInTheTitle();

private:
    // Opens the quiz window on kTopic, in control mode when `control`.
    void startAttempt(bool control = false);

    // Declared before windows_, so that even without cleanup() the windows are destroyed first,
    // while the folder still exists.
    std::unique_ptr<QuizFolder> folder_;
    std::unique_ptr<TrainerWindows> windows_;
};

void QuizScreenTest::init()
{
    folder_ = std::make_unique<QuizFolder>();
    QVERIFY(folder_->isValid());
    // The second topic names no item count and gets the default of five. The files must be in
    // place before startAttempt(), since the start picture is read as the quiz window opens.
    folder_->writeQuiz({{kTopic, QStringLiteral("c.bmp"), 6}, {QStringLiteral("Другая"), QStringLiteral("d.bmp")}});
    folder_->writeFeedbackPictures();
}

void QuizScreenTest::cleanup()
{
    // The windows go while the quiz folder is still the working folder; resetting folder_ then
    // brings the previous one back.
    windows_.reset();
    folder_.reset();
}

// QVERIFY and QCOMPARE return from the function they stand in, so a check that fails here ends
// this helper and not the test that called it.
void QuizScreenTest::startAttempt(bool control)
{
    windows_ = std::make_unique<TrainerWindows>();
    TForm1& main = windows_->form1;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    if (control) {
        QMenuBar* bar = main.menuBar();
        // A menu bar entry is no widget of its own, so the click goes to the bar, at the middle of
        // the area the action takes up.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(main.findChild<QAction*>("N1")).center());
        // A radio button reacts only over its indicator and text. The default point, the middle of
        // the widget, can lie beside them when the widget is wide, so the click goes near the left
        // edge.
        QTest::mouseClick(TrainerWindows::control<QRadioButton>(main, "RadioGroup1Item0"), Qt::LeftButton, {},
                          QPoint(5, 5));
        QTest::mouseClick(TrainerWindows::control<QPushButton>(main, "Button1"), Qt::LeftButton);
        // Checked before the topic is opened, so a mode that was not taken over fails here and not
        // later as a wrong count of answers.
        QCOMPARE(windows_->state.mode, Mode::Control);
    }
    windows_->clickTopic(kTopic);
    QVERIFY(windows_->form2.isVisible());
    // One visible window means that the main window has hidden itself behind the quiz.
    QCOMPARE(windows_->visibleWindows(), 1);
}

void QuizScreenTest::firstShowingAsksTheFirstQuestion()
{
    startAttempt();
    const TForm2& quiz = windows_->form2;
    QCOMPARE(quiz.windowTitle(), kTopic);
    QCOMPARE(TrainerWindows::control<QPushButton>(quiz, "Button1")->text(), QStringLiteral("Продолжить"));
    QCOMPARE(text(quiz, "Label2"), QStringLiteral("Задание № 1"));
    QVERIFY(isShown(quiz, "Label2"));
    QVERIFY(text(quiz, "Label1").startsWith(QStringLiteral("Вопрос ")));
    QVERIFY(isShown(quiz, "Label1"));
    QCOMPARE(text(quiz, "Panel6"), QStringLiteral("0"));
    QVERIFY(isShown(quiz, "Panel6"));
    QVERIFY(isShown(quiz, "Label4"));
    QVERIFY(TrainerWindows::control(quiz, "Panel2")->isEnabled());
    QCOMPARE(shownColour(quiz), kStartColour);
    QCOMPARE(visibleAnswers(quiz), 5);
    QVERIFY(windows_->rightAnswer());
    for (int i = 0; i < kAnswerCount; ++i) {
        const QPushButton* button = quiz.answerButtons()[std::size_t(i)];
        QCOMPARE(button->parentWidget(), TrainerWindows::control(quiz, "Panel2"));
        // Answers stand 109 pixels apart: the first three tops are 25, 134 and 243. The position
        // is relative to Panel2, the parent checked on the line before.
        QCOMPARE(button->geometry(), QRect(128, i * 109 + 25, 200, 50));
        QVERIFY(button->text().startsWith(QStringLiteral("Ответ ")));
    }
    // An empty list also shows that the start picture was read without an error.
    QCOMPARE(windows_->reporter.messages, QStringList());
}

void QuizScreenTest::rightAnswerJoinsQuestionAndAnswerAndShowsTheRightPicture()
{
    startAttempt();
    const TForm2& quiz = windows_->form2;
    QPushButton* right = windows_->rightAnswer();
    QVERIFY(right);
    // Both texts are taken before the click, because the click rewrites Label1. "Вопрос 3"
    // answered by "Ответ 3" must then read "Вопрос 3-Ответ 3".
    const QString question = text(quiz, "Label1");
    const QString answer = right->text();

    QTest::mouseClick(right, Qt::LeftButton);
    QCOMPARE(text(quiz, "Label1"), question + u'-' + answer);
    QVERIFY(!right->isVisible());
    QCOMPARE(visibleAnswers(quiz), 4);
    // The answer buttons are children of Panel2, so disabling the panel locks all of them at once
    // while they stay visible.
    QVERIFY(!TrainerWindows::control(quiz, "Panel2")->isEnabled());
    QCOMPARE(shownColour(quiz), kRightColour);
    QCOMPARE(TrainerWindows::control(quiz, "Image1")->accessibleName(), QStringLiteral("Верно"));
    QCOMPARE(text(quiz, "Panel6"), QStringLiteral("0"));

    // A locked question takes no more clicks.
    QPushButton* other = windows_->wrongAnswer();
    // Neither hiding the button nor counting an error may follow: a wrong answer that was taken
    // would do both.
    QTest::mouseClick(other, Qt::LeftButton);
    QVERIFY(other->isVisible());
    QCOMPARE(text(quiz, "Panel6"), QStringLiteral("0"));

    // The picture stays until the next answer.
    QTest::mouseClick(TrainerWindows::control<QPushButton>(quiz, "Button1"), Qt::LeftButton);
    QCOMPARE(text(quiz, "Label2"), QStringLiteral("Задание № 2"));
    // Going on to the next question does not bring the start picture back.
    QCOMPARE(shownColour(quiz), kRightColour);
}

// A picture changed on disk during an attempt shows from the next
// attempt on; within one, each picture is read at its first showing.
void QuizScreenTest::feedbackPictureIsLoadedOnceInAnAttempt()
{
    startAttempt();
    TForm2& quiz = windows_->form2;
    QTest::mouseClick(windows_->wrongAnswer(), Qt::LeftButton);
    QCOMPARE(shownColour(quiz), kWrongColour);
    QCOMPARE(TrainerWindows::control(quiz, "Image1")->accessibleName(), QStringLiteral("Неверно"));

    const QColor changed(10, 20, 30);
    // At this point p.bmp has been shown and x.bmp has not. Changing both files lets one attempt
    // prove both halves of the rule: the next wrong answer keeps the old colour, the first right
    // answer shows the new one.
    folder_->writePicture(QStringLiteral("basa/p.bmp"), changed);
    folder_->writePicture(QStringLiteral("basa/x.bmp"), changed);
    // Moves to a fresh question first. A second wrong answer to the same question would lock it in
    // training mode, and the right answer below could not be clicked.
    QTest::mouseClick(TrainerWindows::control<QPushButton>(quiz, "Button1"), Qt::LeftButton);
    QTest::mouseClick(windows_->wrongAnswer(), Qt::LeftButton);
    QCOMPARE(shownColour(quiz), kWrongColour);
    QTest::mouseClick(windows_->rightAnswer(), Qt::LeftButton);
    QCOMPARE(shownColour(quiz), changed);

    // Closing the quiz brings back the main window, where the topic can be clicked again for a new
    // attempt.
    quiz.close();
    windows_->clickTopic(kTopic);
    QVERIFY(quiz.isVisible());
    // p.bmp is read afresh in this attempt, so the colour that stayed hidden above now appears.
    QTest::mouseClick(windows_->wrongAnswer(), Qt::LeftButton);
    QCOMPARE(shownColour(quiz), changed);
}

void QuizScreenTest::modesLockTheQuestionAfterTheirWrongAnswers_data()
{
    QTest::addColumn<bool>("control");
    QTest::addColumn<int>("wrongAnswersTaken");
    QTest::newRow("control locks at the first") << true << 1;
    QTest::newRow("training locks at the second") << false << 2;
}

void QuizScreenTest::modesLockTheQuestionAfterTheirWrongAnswers()
{
    QFETCH(bool, control);
    QFETCH(int, wrongAnswersTaken);
    startAttempt(control);
    const TForm2& quiz = windows_->form2;
    QWidget* answers = TrainerWindows::control(quiz, "Panel2");

    // In training the first pass leaves the panel enabled with 4 answers visible, the second takes
    // the count to 2 and leaves 3. In control mode one pass is enough. Panel5 and Panel6 agree
    // only because this is the first attempt since the windows were made.
    for (int wrong = 1; wrong <= wrongAnswersTaken; ++wrong) {
        QVERIFY(answers->isEnabled());
        QTest::mouseClick(windows_->wrongAnswer(), Qt::LeftButton);
        QCOMPARE(text(quiz, "Panel6"), QString::number(wrong));
        QCOMPARE(text(quiz, "Panel5"), QString::number(wrong));
        QCOMPARE(visibleAnswers(quiz), 5 - wrong);
    }
    QVERIFY(!answers->isEnabled());
    QPushButton* right = windows_->rightAnswer();
    // A right answer that is taken hides its button, so a button still visible afterwards proves
    // that the lock held.
    QTest::mouseClick(right, Qt::LeftButton);
    QVERIFY2(right->isVisible(), "a locked question was answered");

    QTest::mouseClick(TrainerWindows::control<QPushButton>(quiz, "Button1"), Qt::LeftButton);
    QVERIFY(answers->isEnabled());
    QCOMPARE(visibleAnswers(quiz), 5);
    // The next question gets all five answers back, but the error count goes on through the
    // attempt.
    QCOMPARE(text(quiz, "Panel6"), QString::number(wrongAnswersTaken));
}

void QuizScreenTest::continuingSkipsAnUnansweredQuestion()
{
    startAttempt();
    const TForm2& quiz = windows_->form2;
    auto* next = TrainerWindows::control<QPushButton>(quiz, "Button1");
    // Holds the first question already, so the loop starts at the second.
    QStringList asked{text(quiz, "Label1")};
    for (int question = 2; question <= 6; ++question) {
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(text(quiz, "Label2"), QStringLiteral("Задание № %1").arg(question));
        // Questions are compared by text, which works because each item of the generated topic has
        // its own number.
        QVERIFY2(!asked.contains(text(quiz, "Label1")), "a skipped question came back");
        asked.append(text(quiz, "Label1"));
    }
    QCOMPARE(text(quiz, "Panel6"), QStringLiteral("0"));
    // The sixth question is the last one. Answering it opens form3 at once, without a press of
    // Button1, although the five before it were never answered.
    QTest::mouseClick(windows_->rightAnswer(), Qt::LeftButton);
    QVERIFY(windows_->form3.isVisible());
    QCOMPARE(windows_->visibleWindows(), 1);
}

void QuizScreenTest::missingFeedbackPicturesAreReportedAndTheAttemptGoesOn()
{
    // Two ways to fail are set up: a file that is absent and one that exists but holds no bitmap.
    // Both must be ready before startAttempt() reads the start picture.
    folder_->remove(QStringLiteral("basa/уд.bmp"));
    folder_->remove(QStringLiteral("basa/x.bmp"));
    folder_->writeGarbage(QStringLiteral("basa/p.bmp"));
    startAttempt();
    const TForm2& quiz = windows_->form2;
    // Just one message so far: the other two pictures are not tried until an answer calls for
    // them.
    QCOMPARE(windows_->reporter.messages, QStringList{QStringLiteral("Cannot open file basa/уд.bmp.")});
    QCOMPARE(text(quiz, "Label2"), QStringLiteral("Задание № 1"));
    QCOMPARE(visibleAnswers(quiz), 5);
    // An invalid colour stands for no picture at all.
    QVERIFY(!shownColour(quiz).isValid());

    QTest::mouseClick(windows_->wrongAnswer(), Qt::LeftButton);
    QCOMPARE(windows_->reporter.messages.size(), 2);
    QCOMPARE(windows_->reporter.messages.back(), QStringLiteral("Bitmap image is not valid."));
    // The answer counts as an error even though its picture could not be shown.
    QCOMPARE(text(quiz, "Panel6"), QStringLiteral("1"));

    QTest::mouseClick(windows_->rightAnswer(), Qt::LeftButton);
    QCOMPARE(windows_->reporter.messages.back(), QStringLiteral("Cannot open file basa/x.bmp."));
    QVERIFY(!shownColour(quiz).isValid());
    // Generated questions hold no hyphen, so one in Label1 means that the answer was joined on and
    // the question handled to the end.
    QVERIFY(text(quiz, "Label1").contains(u'-'));

    QTest::mouseClick(TrainerWindows::control<QPushButton>(quiz, "Button1"), Qt::LeftButton);
    QCOMPARE(text(quiz, "Label2"), QStringLiteral("Задание № 2"));
}

void QuizScreenTest::numberKeysPressVisibleAnswersAndEnterContinues()
{
    startAttempt();
    TForm2& quiz = windows_->form2;
    // QApplication::focusWidget() is null while no window of the program is active, so the keys
    // below need the window to be active first.
    quiz.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&quiz));
    // Hides the function of the same name inside this test; the leading :: reaches the outer one.
    const auto keyOf = [&](const QPushButton* button) { return ::keyOf(quiz, button); };
    // A focus widget that is hidden or disabled would leave the keyboard user with nothing to act
    // on, so this is checked after each step that takes a button away.
    const auto focusIsReachable = [&] {
        const QWidget* focused = QApplication::focusWidget();
        return focused && focused->isVisible() && focused->isEnabled();
    };
    QVERIFY(focusIsReachable());

    QPushButton* wrong = windows_->wrongAnswer();
    // Focus is put on the very button that is about to vanish, which forces the window to move it
    // elsewhere.
    wrong->setFocus();
    QTest::keyClick(QApplication::focusWidget(), keyOf(wrong));
    QVERIFY(!wrong->isVisible());
    QCOMPARE(text(quiz, "Panel6"), QStringLiteral("1"));
    QVERIFY2(focusIsReachable(), "focus stayed on the hidden answer");

    QTest::keyClick(QApplication::focusWidget(), keyOf(wrong));
    QCOMPARE(text(quiz, "Panel6"), QStringLiteral("1"));  // a hidden answer takes no key

    QPushButton* right = windows_->rightAnswer();
    // One wrong answer does not lock a question in training mode, so the right answer is still
    // taken here and locks it.
    QTest::keyClick(QApplication::focusWidget(), keyOf(right));
    QVERIFY(!right->isVisible());
    QVERIFY(!TrainerWindows::control(quiz, "Panel2")->isEnabled());
    QVERIFY2(focusIsReachable(), "focus stayed on a disabled answer");

    QPushButton* locked = windows_->wrongAnswer();
    QTest::keyClick(QApplication::focusWidget(), keyOf(locked));
    QVERIFY(locked->isVisible());  // a locked question takes no key
    QCOMPARE(text(quiz, "Panel6"), QStringLiteral("1"));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(text(quiz, "Label2"), QStringLiteral("Задание № 2"));
    // The Enter key of the number pad has its own key code and modifier, apart from Return, so
    // both are tried.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(text(quiz, "Label2"), QStringLiteral("Задание № 3"));
    QVERIFY(focusIsReachable());
}

void QuizScreenTest::heldKeysActOnce()
{
    startAttempt();
    TForm2& quiz = windows_->form2;
    QPushButton* right = windows_->rightAnswer();
    const Qt::Key rightKey = keyOf(quiz, right);

    // Keys held down since before the window opened arrive only as
    // repeated presses, and do nothing.
    TrainerWindows::sendHeldKey(quiz, rightKey);
    // Both keys that continue are tried. Had either acted, Label2 would have moved past the first
    // question.
    TrainerWindows::sendHeldKey(quiz, Qt::Key_Return);
    TrainerWindows::sendHeldKey(quiz, Qt::Key_Enter);
    QVERIFY2(right->isVisible(), "a held number key answered");
    QCOMPARE(text(quiz, "Label2"), QStringLiteral("Задание № 1"));

    // A key pressed here acts once, however long it is then held.
    QTest::keyPress(quiz.focusWidget(), rightKey);
    // The question is locked by now, so repeats of the number key must leave it as it is.
    TrainerWindows::sendHeldKey(quiz, rightKey);
    // The focus widget is asked for again at each step, since hiding the answer can move focus.
    // quiz.focusWidget() also works when the window is not active, so this test does not wait for
    // activation.
    QTest::keyRelease(quiz.focusWidget(), rightKey);
    QVERIFY(!right->isVisible());
    QTest::keyPress(quiz.focusWidget(), Qt::Key_Return);
    // If repeats of Return counted as presses, the attempt would run past question 2 and might
    // even end, which the visibility check below would show.
    TrainerWindows::sendHeldKey(quiz, Qt::Key_Return, 20);
    QTest::keyRelease(quiz.focusWidget(), Qt::Key_Return);
    QCOMPARE(text(quiz, "Label2"), QStringLiteral("Задание № 2"));
    QVERIFY(quiz.isVisible());

    // After the release a new press acts again, so ignoring repeats does not leave the key dead.
    QTest::keyClick(quiz.focusWidget(), Qt::Key_Return);
    QCOMPARE(text(quiz, "Label2"), QStringLiteral("Задание № 3"));
}

void QuizScreenTest::errorDisplayStartsAtZeroEveryAttemptWhileTheRunningTotalStays()
{
    startAttempt();
    TForm2& quiz = windows_->form2;
    QTest::mouseClick(windows_->wrongAnswer(), Qt::LeftButton);
    QCOMPARE(text(quiz, "Panel6"), QStringLiteral("1"));
    quiz.close();
    QVERIFY(windows_->form1.isVisible());

    // Another topic in the same windows: Panel6 begins again at 0, while Panel5 keeps the error of
    // the first attempt. One more wrong answer makes them 1 and 2.
    windows_->clickTopic(QStringLiteral("Другая"));
    QCOMPARE(quiz.windowTitle(), QStringLiteral("Другая"));
    QCOMPARE(text(quiz, "Panel6"), QStringLiteral("0"));
    QCOMPARE(text(quiz, "Label2"), QStringLiteral("Задание № 1"));
    QTest::mouseClick(windows_->wrongAnswer(), Qt::LeftButton);
    QCOMPARE(text(quiz, "Panel6"), QStringLiteral("1"));
    QCOMPARE(text(quiz, "Panel5"), QStringLiteral("2"));
}

void QuizScreenTest::longQuestionsAndAnswersStayReadable()
{
    // Thirty wide letters, the longest text an item keeps, as one word and
    // as words.
    QString items;
    // Three items with no space to break at. With the two below that makes five, so all of them
    // are on screen as answers at once.
    for (const QChar letter : QStringLiteral("ЖШЩ"))
        items += QString(30, letter) + u'-' + QString(30, letter) + u'\n';
    // Four words of five letters, one of six and four spaces make 30 characters as well. The order
    // differs, so the two items stay distinct.
    for (const QString& words : {QStringLiteral("ЖЖЖЖЖ ШШШШШ ЩЩЩЩЩ ЮЮЮЮЮ ММММММ"), QStringLiteral("ММММММ ЖЖЖЖЖ ШШШШШ ЩЩЩЩЩ ЮЮЮЮЮ")})
        items += words + u'-' + words + u'\n';
    // Replaces the task file from init() before the windows are made; c.bmp from init() is still
    // there for the topic.
    folder_->writeTaskFile((kTopic + QStringLiteral("\nc.bmp\n") + items + QStringLiteral("#\n")).toUtf8());
    startAttempt();
    const TForm2& quiz = windows_->form2;
    // Each line is measured for itself against the width, then the whole text against the height,
    // so text that runs over either edge is found.
    const auto fitsIn = [](const QWidget& control, const QString& shown, QSize room) {
        const QFontMetrics metrics(control.font());
        for (const QString& line : shown.split(u'\n')) {
            if (metrics.horizontalAdvance(line) > room.width())
                return false;
        }
        return metrics.size(0, shown).height() <= room.height();
    };

    for (const QPushButton* button : quiz.answerButtons()) {
        QCOMPARE(button->accessibleName().size(), 30);
        // The accessible name keeps the plain text of 30 characters, while the shown text has line
        // breaks. Spaces are dropped on both sides as well, so a break put in place of a space
        // does not count as a difference.
        QCOMPARE(QString(button->text()).remove(u'\n').remove(u' '), QString(button->accessibleName()).remove(u' '));
        QVERIFY2(fitsIn(*button, button->text(), button->size()), "answer cut off");
    }
    const auto* label = TrainerWindows::control<QLabel>(quiz, "Label1");
    const QString question = label->accessibleName();
    QPushButton* right = nullptr;
    for (QPushButton* button : quiz.answerButtons()) {
        // Question and answer are the same text in each of these items, so the right button is the
        // one whose name equals the question.
        if (button->accessibleName() == question)
            right = button;
    }
    QVERIFY(right);
    QTest::mouseClick(right, Qt::LeftButton);
    // The joined text is the longest case for the label: 30 + 1 + 30 = 61 characters.
    QCOMPARE(label->accessibleName(), question + u'-' + question);
    // The width that counts runs from the label's left edge to the width of Panel1, not to the
    // label's own right edge.
    const int room = TrainerWindows::control(quiz, "Panel1")->width() - label->x();
    QVERIFY2(fitsIn(*label, label->text(), QSize(room, label->height())), "question cut off");
}

void QuizScreenTest::topicNameShowsAsWrittenInTheTitle_data()
{
    QTest::addColumn<QString>("name");
    // Qt treats [*] in a window title as the place of the "modified" mark and removes it when the
    // window is not modified; a doubled one stands for the literal text. The rows cover a single
    // one, a doubled one next to a single one, and an unclosed one that must not change.
    QTest::newRow("placeholder") << QStringLiteral("Тема [*]");
    QTest::newRow("two placeholders") << QStringLiteral("[*][*] и [*]");
    QTest::newRow("no placeholder") << QStringLiteral("Тема [*");
}

void QuizScreenTest::topicNameShowsAsWrittenInTheTitle()
{
    QFETCH(QString, name);
    folder_->writeQuiz({{name, QStringLiteral("n.bmp")}});
    // startAttempt() is not used because it opens kTopic, which this task file does not hold.
    windows_ = std::make_unique<TrainerWindows>();
    windows_->form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&windows_->form1));
    windows_->clickTopic(name);
    TForm2& quiz = windows_->form2;
    QVERIFY(quiz.isVisible());
    QVERIFY(quiz.windowHandle());
    // windowTitle() would return the string as it was set. The title of the native window is what
    // is left after Qt has dealt with the placeholders, so it is the one to compare.
    QCOMPARE(quiz.windowHandle()->title(), name);
}

QTEST_MAIN(QuizScreenTest)
#include "QuizScreenTest.moc"
