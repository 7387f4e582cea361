// Every window lies inside the screen's available area, title bar and frame
// included, whatever the screen: at its designed place and size where that
// fits, moved just enough where it does not, and with its contents
// scrolling inside it where a fixed-size window is larger than the area.
// Run in X displays of several sizes, with a window manager, and with
// text scaled as desktops' "large text" does.

#include "QuizFolder.h"
#include "TrainerWindows.h"

#include <QApplication>
#include <QtMath>
#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QWindow>

#include <cmath>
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

// The widths of the frame the window manager put round `window`, in the
// screen's pixels (_NET_FRAME_EXTENTS: left, right, top, bottom).
QList<int> frameExtents(const QWidget& window)
{
    return xNumbers(QStringLiteral("xprop"),
                    {QStringLiteral("-id"), QString::number(window.winId()), QStringLiteral("_NET_FRAME_EXTENTS")},
                    QStringLiteral("="));
}

// The frame the window manager put round `window`, in the screen's pixels,
// as X tells it: the client area's place on the root window grown by the
// frame's extents.
QRect managedFrame(const QWidget& window)
{
    const QString id = QString::number(window.winId());
    const QList<int> at = xNumbers(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id}, QStringLiteral("Absolute upper-left"));
    const QList<int> size = xNumbers(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id}, QStringLiteral("Width:")) +
                            xNumbers(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id}, QStringLiteral("Height:"));
    const QList<int> extents = frameExtents(window);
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

// How far, in pixels of either kind, a window's edge may stray past the
// area's through rounding: the toolkit's coordinates are the screen's pixels
// divided by the scale, rounded, so at a fractional scale an edge put on the
// area's edge may land one pixel off it; at a whole scale, none.
int roundingSlack(const QWidget& window)
{
    const qreal scale = window.devicePixelRatio();
    return qFuzzyCompare(scale, std::round(scale)) ? 0 : 1;
}

// Waits until the window manager has framed `window` and put it where it
// stays, then tells whether the frame lies inside the available area, as
// the toolkit sees it and as the window manager measures it.
bool framedInsideScreen(QWidget& window)
{
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    // The window manager frames a window in steps (a frame of one pixel
    // first, the window moved into it, then moved where the program asks):
    // the place counts once it is framed and neither the toolkit's nor the
    // window manager's idea of it has changed for a while.
    const QDeadlineTimer deadline(10000);
    QRect frame;
    QRect qtFrame;
    int unchanged = 0;
    while (unchanged < 6 && !deadline.hasExpired()) {
        QTest::qWait(50);
        const QRect nowFrame = managedFrame(window);
        const QRect nowQtFrame = window.frameGeometry();
        unchanged = !nowFrame.isEmpty() && nowFrame == frame && nowQtFrame == qtFrame ? unchanged + 1 : 0;
        frame = nowFrame;
        qtFrame = nowQtFrame;
    }
    const int slack = roundingSlack(window);
    const QRect area = window.screen()->availableGeometry();
    if (!area.adjusted(-slack, -slack, slack, slack).contains(window.frameGeometry())) {
        qWarning() << window.objectName() << window.frameGeometry() << "outside" << area;
        return false;
    }
    const QRect pixels = workArea();
    qInfo() << window.objectName() << "framed by the window manager at" << frame << "in" << pixels;
    if (frame.isEmpty() || pixels.isEmpty() || !pixels.adjusted(-slack, -slack, slack, slack).contains(frame)) {
        qWarning() << window.objectName() << "framed by the window manager at" << frame << "in" << pixels
                   << "; to the toolkit at" << window.frameGeometry() << "around" << window.geometry()
                   << window.windowHandle()->frameMargins();
        return false;
    }
    return true;
}

// Whether the frame the window manager put round `window`, around a client
// area of size `client`, fits the available area. The window manager's
// measure, not the toolkit's: while it frames a window the toolkit may be
// told of a frame it never had, and keep it.
bool fits(const QWidget& window, QSize client)
{
    const QList<int> extents = frameExtents(window);
    if (extents.size() != 4)
        return false;
    const qreal scale = window.devicePixelRatio();
    const QSize frame(qCeil((extents[0] + extents[1]) / scale), qCeil((extents[2] + extents[3]) / scale));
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
        // Moved no further than it takes: to the area's right or bottom
        // edge (inside it, as checked above, but for the rounding).
        const int slack = roundingSlack(results);
        QVERIFY2(frame.left() == TForm3::kLeft || frame.right() >= area.right() - slack,
                 qPrintable(QStringLiteral("%1 in %2").arg(frame.right()).arg(area.right())));
        QVERIFY2(frame.top() == TForm3::kTop || frame.bottom() >= area.bottom() - slack,
                 qPrintable(QStringLiteral("%1 in %2").arg(frame.bottom()).arg(area.bottom())));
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
