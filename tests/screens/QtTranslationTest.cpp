// The toolkit's own dialogs speak Russian, like the rest of the program,
// on a desktop of any language: the results window's save dialog and the
// main window's quiz dialog.

#include "QuizFolder.h"
#include "TemporaryHome.h"
#include "TrainerWindows.h"

#include "screens/QtTranslation.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace trainer;
using namespace trainer::testing;

namespace {

// What a file dialog opened by `open` shows: its visible buttons and
// labels, without their "&" marks. The dialog is read while it waits for
// the user, then cancelled. Empty when no file dialog opened.
struct DialogTexts {
    // Button and label texts go in as the dialog gives them, so an untranslated one shows up here
    // in English.
    QStringList buttons;
    QStringList labels;
};

// Opening the dialog blocks `open` in the dialog's own event loop, so the reading is done by a
// timer that fires inside that loop. If `open` returns without running a loop, no tick comes and
// both lists stay empty.
DialogTexts fileDialogTexts(const std::function<void()>& open)
{
    DialogTexts texts;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&texts] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // A tick that comes before the dialog is up, or after it was rejected and hidden, changes
        // nothing. The dialog is thus read once.
        if (!dialog || !dialog->isVisible())
            return;
        for (const QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->isVisible())
                texts.buttons.append(button->text().remove(u'&'));
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            if (label->isVisible() && !label->text().isEmpty())
                texts.labels.append(label->text().remove(u'&'));
        // Ends the dialog's loop, which lets `open` return to the caller.
        dialog->reject();
    });
    poll.start(50);
    open();
    return texts;
}

}  // namespace

class QtTranslationTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void saveDialogSpeaksRussian();
    void quizDialogSpeaksRussian();

private:
    std::unique_ptr<TemporaryHome> home_;
    std::unique_ptr<QuizFolder> folder_;
    std::unique_ptr<TrainerWindows> windows_;
};

void QtTranslationTest::initTestCase()
{
    // On a Russian desktop the texts could be Russian without the installed translation, and the
    // tests would prove nothing.
    QVERIFY2(QLocale().language() != QLocale::Russian, "the test runs on a desktop of another language");
    QVERIFY(installQtTranslation(*QCoreApplication::instance()));
}

void QtTranslationTest::init()
{
    // The temporary home comes before the windows, and cleanup() takes everything down in the
    // opposite order.
    home_ = std::make_unique<TemporaryHome>();
    QVERIFY(home_->makeDocuments());
    folder_ = std::make_unique<QuizFolder>();
    folder_->writeQuiz({{QStringLiteral("Тема"), QStringLiteral("a.bmp")}});
    folder_->writeFeedbackPictures();
    windows_ = std::make_unique<TrainerWindows>();
    windows_->form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&windows_->form1));
    windows_->form1.activateWindow();
    // The shortcuts the tests press reach only an active window.
    QVERIFY(QTest::qWaitForWindowActive(&windows_->form1));
}

void QtTranslationTest::cleanup()
{
    // The windows go first, while the quiz folder and the home they were built over still exist.
    windows_.reset();
    folder_.reset();
    home_.reset();
}

void QtTranslationTest::saveDialogSpeaksRussian()
{
    TrainerWindows& w = *windows_;
    w.clickTopic(QStringLiteral("Тема"));
    // Finishing the attempt brings up the results window, whose Ctrl+S opens the save dialog.
    w.finishAttempt();
    QVERIFY(w.form3.isVisible());
    w.form3.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.form3));

    const DialogTexts texts = fileDialogTexts([&w] { QTest::keyClick(&w.form3, Qt::Key_S, Qt::ControlModifier); });

    QVERIFY2(texts.buttons.contains(QStringLiteral("Сохранить")), qPrintable(texts.buttons.join(u'|')));
    QVERIFY2(texts.buttons.contains(QStringLiteral("Отмена")), qPrintable(texts.buttons.join(u'|')));
    // With no dialog there would be no labels and this loop would pass; the button checks above
    // fail first in that case.
    for (const char* english : {"Look in:", "File name:", "Files of type:"})
        QVERIFY2(!texts.labels.contains(QLatin1String(english)), qPrintable(texts.labels.join(u'|')));
}

void QtTranslationTest::quizDialogSpeaksRussian()
{
    TrainerWindows& w = *windows_;
    const DialogTexts texts = fileDialogTexts([&w] { QTest::keyClick(&w.form1, Qt::Key_O, Qt::ControlModifier); });

    // This dialog is accepted with "Выбрать", not with the "Сохранить" of the save dialog.
    QVERIFY2(texts.buttons.contains(QStringLiteral("Выбрать")), qPrintable(texts.buttons.join(u'|')));
    QVERIFY2(texts.buttons.contains(QStringLiteral("Отмена")), qPrintable(texts.buttons.join(u'|')));
    // Cancelling the dialog is no error, so nothing is reported.
    QCOMPARE(w.reporter.messages, QStringList());
}

QTEST_MAIN(QtTranslationTest)
#include "QtTranslationTest.moc"
