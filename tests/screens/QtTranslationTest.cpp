// The toolkit's own dialogs speak Russian, like the rest of the program,
// on a desktop of any language: the results window's save dialog.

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

using namespace trainer;
using namespace trainer::testing;

class QtTranslationTest : public QObject {
    Q_OBJECT

private slots:
    void saveDialogSpeaksRussian();
};

void QtTranslationTest::saveDialogSpeaksRussian()
{
    QVERIFY2(QLocale().language() != QLocale::Russian, "the test runs on a desktop of another language");
    QVERIFY(installQtTranslation(*QCoreApplication::instance()));

    const TemporaryHome home;
    QVERIFY(home.makeDocuments());
    QuizFolder folder;
    folder.writeQuiz({{QStringLiteral("Тема"), QStringLiteral("a.bmp")}});
    folder.writeFeedbackPictures();
    TrainerWindows windows;
    windows.form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&windows.form1));
    windows.clickTopic(QStringLiteral("Тема"));
    windows.finishAttempt();
    QVERIFY(windows.form3.isVisible());
    windows.form3.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&windows.form3));

    // The dialog is read while it waits for the user, then cancelled.
    QStringList buttons;
    QStringList labels;
    bool seen = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        seen = true;
        for (const QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->isVisible())
                buttons.append(button->text().remove(u'&'));
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            if (label->isVisible() && !label->text().isEmpty())
                labels.append(label->text().remove(u'&'));
        dialog->reject();
    });
    poll.start(50);
    QTest::keyClick(&windows.form3, Qt::Key_S, Qt::ControlModifier);
    poll.stop();

    QVERIFY(seen);
    QVERIFY2(buttons.contains(QStringLiteral("Сохранить")), qPrintable(buttons.join(u'|')));
    QVERIFY2(buttons.contains(QStringLiteral("Отмена")), qPrintable(buttons.join(u'|')));
    for (const char* english : {"Look in:", "File name:", "Files of type:"})
        QVERIFY2(!labels.contains(QLatin1String(english)), qPrintable(labels.join(u'|')));
}

QTEST_MAIN(QtTranslationTest)
#include "QtTranslationTest.moc"
