/*
 * Checks the way an error takes to the user: runReported() calls a handler, turns what it throws
 * into a sentence and passes that to an ErrorReporter. The text rules, for the full stop and for
 * the program's title, are tested from tables of examples. The recording reporter stands in for
 * the box in the handler test, and the last test opens the real message box and closes it from a
 * timer.
 */
#include "content/TaskFileReader.h"
#include "pictures/PictureError.h"
#include "screens/ApplicationTitle.h"
#include "screens/ErrorReporter.h"
#include "screens/MessageBoxReporter.h"

#include "RecordingErrorReporter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <stdexcept>

using namespace trainer;
using namespace trainer::testing;

class ReportingTest : public QObject {
    Q_OBJECT

private slots:
    void applicationTitleComesFromTheProgramFile_data();
    void applicationTitleComesFromTheProgramFile();
    void messagesEndWithAFullStop_data();
    void messagesEndWithAFullStop();
    void handlerErrorsAreReportedAndTheCallerGoesOn();
    void messageBoxShowsAnErrorWithOneOkButton();
};

void ReportingTest::applicationTitleComesFromTheProgramFile_data()
{
    QTest::addColumn<QString>("programFile");
    QTest::addColumn<QString>("title");
    QTest::newRow("installed") << "/usr/bin/quiz-trainer" << "Quiz-trainer";
    // The folder goes first, leaving QUIZ.Trainer.exe; the cut leaves QUIZ, and with all but the
    // first letter in lower case the title is Quiz.
    QTest::newRow("cut at the first full stop") << "/opt/QUIZ.Trainer.exe" << "Quiz";
    QTest::newRow("no folder") << "quiz-trainer" << "Quiz-trainer";
    QTest::newRow("cyrillic") << "/tmp/ТРЕНАЖЁР" << "Тренажёр";
}

void ReportingTest::applicationTitleComesFromTheProgramFile()
{
    QFETCH(QString, programFile);
    QFETCH(QString, title);
    QCOMPARE(applicationTitle(programFile), title);
}

void ReportingTest::messagesEndWithAFullStop_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("added") << "File not found" << "File not found.";
    QTest::newRow("kept") << "Готово." << "Готово.";
    // Only a full stop at the very end counts; the one inside x.bmp does not keep another from
    // being added.
    QTest::newRow("path") << "Cannot open file basa/x.bmp" << "Cannot open file basa/x.bmp.";
}

void ReportingTest::messagesEndWithAFullStop()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(userMessage(message.toStdString()), shown);
}

void ReportingTest::handlerErrorsAreReportedAndTheCallerGoesOn()
{
    RecordingErrorReporter reporter;
    int reached = 0;
    QVERIFY(runReported(reporter, [&] { ++reached; }));
    // Counts before it throws, so `reached` shows that the handler ran and that false means it was
    // cut short.
    QVERIFY(!runReported(reporter, [&] {
        ++reached;
        throw TaskFileError(ENOENT);
    }));
    QVERIFY(!runReported(reporter, [] { throw PictureError("Bitmap image is not valid"); }));
    QVERIFY(!runReported(reporter, [] { throw std::out_of_range("bad index"); }));
    // An int is no std::exception and carries no text, so the general message takes its place.
    QVERIFY(!runReported(reporter, [] { throw 42; }));
    QCOMPARE(reached, 2);
    // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
    // The order of the messages is that of the calls above.
    QCOMPARE(reporter.messages, (QStringList{QStringLiteral("File not found."), QStringLiteral("Bitmap image is not valid."),
                                             QStringLiteral("bad index."), QStringLiteral("Unknown error.")}));
}

void ReportingTest::messageBoxShowsAnErrorWithOneOkButton()
{
    MessageBoxReporter reporter(QStringLiteral("Quiz-trainer"));
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    // Must be set before report(), which returns only after the box is closed. The timer fires
    // inside the box's own event loop, copies out what the box shows and clicks OK.
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // With no box the values keep their initial state, and the comparisons at the end fail.
        if (!box)
            return;
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = int(box->buttons().size());
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            QTest::mouseClick(ok, Qt::LeftButton);
    });
    reporter.report(QStringLiteral("File not found."));
    QCOMPARE(caption, QStringLiteral("Quiz-trainer"));
    QCOMPARE(text, QStringLiteral("File not found."));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(buttons, 1);
}

QTEST_MAIN(ReportingTest)
#include "ReportingTest.moc"
