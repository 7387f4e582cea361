// Every window lies inside the screen's available area, title bar and frame
// included, whatever the screen: at its designed place and size where that
// fits, moved just enough where it does not, and with its contents
// scrolling inside it where a fixed-size window is larger than the area.
// Run in X displays of several sizes, with a window manager, and with
// text scaled as desktops' "large text" does.

#include "QuizFolder.h"
#include "TrainerWindows.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

#include <memory>

using namespace trainer;
using namespace trainer::testing;

namespace {

// The numbers an X tool prints for `what`, in the order printed.
QList<int> xNumbers(const QString& tool, const QStringList& arguments, const QString& what)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(5000))
        return {};
    QList<int> numbers;
    const QRegularExpression number(QStringLiteral("-?\\d+"));
    for (const QString& line : QString::fromLocal8Bit(process.readAllStandardOutput()).split(u'\n')) {
        if (!line.contains(what))
            continue;
        for (auto match = number.globalMatch(line.mid(line.indexOf(what) + what.size())); match.hasNext();)
            numbers << match.next().captured().toInt();
    }
    return numbers;
}

// The frame the window manager put round `window`, in the screen's pixels,
// as X tells it: the client area's place on the root window grown by the
// frame's extents (_NET_FRAME_EXTENTS: left, right, top, bottom).
QRect managedFrame(const QWidget& window)
{
    const QString id = QString::number(window.winId());
    const QList<int> at = xNumbers(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id}, QStringLiteral("Absolute upper-left"));
    const QList<int> size = xNumbers(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id}, QStringLiteral("Width:")) +
                            xNumbers(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id}, QStringLiteral("Height:"));
    const QList<int> extents = xNumbers(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")},
                                        QStringLiteral("="));
    if (at.size() != 2 || size.size() != 2 || extents.size() != 4)
        return {};
    return QRect(at[0], at[1], size[0], size[1]).adjusted(-extents[0], -extents[2], extents[1], extents[3]);
}

// The area windows may take, in the screen's pixels, as the window manager
// tells it (_NET_WORKAREA of the first desktop).
QRect workArea()
{
    const QList<int> area =
        xNumbers(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")}, QStringLiteral("="));
    return area.size() >= 4 ? QRect(area[0], area[1], area[2], area[3]) : QRect();
}

// Waits until the window manager has framed `window`, then tells whether
// the frame lies inside the available area, as the toolkit sees it and as
// the window manager measures it.
bool framedInsideScreen(QWidget& window)
{
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    const QDeadlineTimer deadline(5000);
    while (window.frameGeometry() == window.geometry() && !deadline.hasExpired())
        QTest::qWait(20);
    // Moves the window asked for are done.
    QTest::qWait(300);
    const QRect area = window.screen()->availableGeometry();
    if (!area.contains(window.frameGeometry())) {
        qWarning() << window.objectName() << window.frameGeometry() << "outside" << area;
        return false;
    }
    const QRect frame = managedFrame(window);
    const QRect pixels = workArea();
    qInfo() << window.objectName() << "framed by the window manager at" << frame << "in" << pixels;
    if (frame.isEmpty() || pixels.isEmpty() || !pixels.contains(frame)) {
        qWarning() << window.objectName() << "framed by the window manager at" << frame << "in" << pixels;
        return false;
    }
    return true;
}

// Whether a frame of `window`'s frame margins around `client` fits the
// available area.
bool fits(const QWidget& window, QSize client)
{
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    const QSize frame = outer.size() - inner.size();
    const QSize area = window.screen()->availableGeometry().size();
    return client.width() + frame.width() <= area.width() && client.height() + frame.height() <= area.height();
}

// Whether `control` can be scrolled into view in `window`: shown whole
// within the window's client area once its scroll area has moved to it.
bool reachable(QWidget& window, QWidget& control)
{
    if (auto* area = window.findChild<QScrollArea*>(QStringLiteral("windowScrollArea")))
        area->ensureWidgetVisible(&control, 0, 0);
    QApplication::processEvents();
    const QRect shown(control.mapTo(&window, QPoint(0, 0)), control.size());
    return window.rect().contains(shown);
}

}  // namespace

class SmallScreensTest : public QObject {
    Q_OBJECT

private slots:
    void everyWindowLiesInsideTheScreenAndShowsAllItHolds();
    void theQuizEditorLiesInsideTheScreen();
};

void SmallScreensTest::everyWindowLiesInsideTheScreenAndShowsAllItHolds()
{
    QuizFolder folder;
    QVERIFY(folder.isValid());
    folder.writeQuiz({{QStringLiteral("Столицы"), QStringLiteral("a.bmp")}});
    folder.writeFeedbackPictures();
    TrainerWindows windows;
    qInfo() << "screen" << QGuiApplication::primaryScreen()->availableGeometry() << "scale"
            << qgetenv("QT_SCALE_FACTOR");

    TForm1& main = windows.form1;
    main.show();
    QVERIFY(framedInsideScreen(main));
    const QSize mainDesigned(TForm1::kClientWidth, main.menuBar()->height() + TForm1::kClientHeight);
    if (fits(main, mainDesigned)) {
        QCOMPARE(main.size(), mainDesigned);
        QVERIFY(!main.findChild<QScrollArea*>(QStringLiteral("windowScrollArea")));
    }
    QVERIFY(reachable(main, *main.topicButtons().front()));

    windows.clickTopic(QStringLiteral("Столицы"));
    TForm2& quiz = windows.form2;
    QVERIFY(framedInsideScreen(quiz));
    if (fits(quiz, QSize(TForm2::kClientWidth, TForm2::kClientHeight)))
        QCOMPARE(quiz.size(), QSize(TForm2::kClientWidth, TForm2::kClientHeight));
    // «Продолжить» and the error count are there to be seen.
    QVERIFY(reachable(quiz, *TrainerWindows::control(quiz, "Button1")));
    QVERIFY(reachable(quiz, *TrainerWindows::control(quiz, "Panel6")));
    QVERIFY(reachable(quiz, *quiz.answerButtons().front()));

    windows.finishAttempt();
    TForm3& results = windows.form3;
    QVERIFY(framedInsideScreen(results));
    QVERIFY(reachable(results, *TrainerWindows::control(results, "Button1")));
    const QRect area = results.screen()->availableGeometry();
    const QRect frame = results.frameGeometry();
    const QRect designed(QPoint(TForm3::kLeft, TForm3::kTop), frame.size());
    if (area.contains(designed)) {
        QCOMPARE(frame.topLeft(), designed.topLeft());
    } else {
        // Moved no further than it takes: to the area's right or bottom edge.
        QVERIFY2(frame.left() == TForm3::kLeft || frame.right() == area.right(), qPrintable(QString::number(frame.left())));
        QVERIFY2(frame.top() == TForm3::kTop || frame.bottom() == area.bottom(), qPrintable(QString::number(frame.bottom())));
    }
    QCOMPARE(windows.reporter.messages, QStringList());
}

void SmallScreensTest::theQuizEditorLiesInsideTheScreen()
{
    QuizFolder folder;
    QVERIFY(folder.isValid());
    folder.writeQuiz({{QStringLiteral("Столицы"), QStringLiteral("a.bmp")}});
    TrainerWindows windows(TrainerProgram::StartInEditor{quizInFolder(folder.path().toStdString())});
    windows.program.show();
    QWidget* editor = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QStringLiteral("quizEditor") && window->isVisible())
            editor = window;
    QVERIFY(editor);
    QVERIFY(framedInsideScreen(*editor));
    QCOMPARE(windows.reporter.messages, QStringList());
}

QTEST_MAIN(SmallScreensTest)
#include "SmallScreensTest.moc"
