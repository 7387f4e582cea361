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

// Waits until the window manager has framed `window`, then tells whether
// the frame lies inside the available area.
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

QTEST_MAIN(SmallScreensTest)
#include "SmallScreensTest.moc"
