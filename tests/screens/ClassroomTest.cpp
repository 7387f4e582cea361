/*
 * Runs the program with and without a class results folder, and checks who is asked for a name,
 * what is written and what the teacher sees. An attempt's record passes through a queue with an
 * outbox in the user's data folder and ends as a file in the results folder, which a reader turns
 * back into records. The home folder and quiz folder are temporary and are set up before the
 * windows, because these pick up the quiz and settings when they are made. Deliveries and the
 * teacher's view finish in their own time, so the tests wait for them with a limit.
 */
#include "QuizFolder.h"
#include "TemporaryHome.h"
#include "TrainerWindows.h"

#include "classroom/ClassFolderReader.h"
#include "screens/classroom/ClassResultsWindow.h"
#include "screens/classroom/ClassroomSession.h"
#include "pictures/PictureNames.h"
#include "screens/classroom/PupilForm.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace trainer;
using namespace trainer::testing;

namespace {

const QString kTopic = QStringLiteral("Первая");

// The attempts delivered into `folder`, once the deliveries have ended.
std::vector<AttemptRecord> attemptsIn(const QString& folder)
{
    // A new reader has seen nothing yet, so what it calls new is everything readable in the
    // folder. Repeated calls therefore give totals, not differences.
    ClassFolderReader reader(folder.toStdString());
    return reader.lookAgain().newAttempts;
}

// Finds an input the way a screen reader user does, by its spoken name. Gives null when there is
// none, which the caller checks.
QLineEdit* field(QWidget& form, const QString& accessibleName)
{
    for (QLineEdit* edit : form.findChildren<QLineEdit*>())
        if (edit->accessibleName() == accessibleName)
            return edit;
    return nullptr;
}

// Types `text`, Cyrillic letters too, into `widget`, key by key.
void typeText(QWidget* widget, const QString& text)
{
    // The character travels as the event's text, which line edits insert. No key code or keyboard
    // layout for Cyrillic is needed.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Fills the pupil's form when it comes up, by keys alone, or cancels it
// with Escape when `name` is null.
void answerPupilForm(const QString& name, const QString& className, bool* asked)
{
    // Must be called before the click that opens the form: the form is modal, and the click does
    // not return until it is closed. The timer then fires inside the form's own event loop.
    // Arguments are copied, but the flag behind the pointer must live until the timer has fired.
    QTimer::singleShot(0, [=] {
        auto* form = qobject_cast<PupilForm*>(QApplication::activeModalWidget());
        *asked = form != nullptr;
        // No form came up: the flag is now false, and there is nothing to fill in.
        if (!form)
            return;
        QLineEdit* nameField = field(*form, QStringLiteral("Фамилия и имя"));
        QLineEdit* classField = field(*form, QStringLiteral("Класс"));
        QVERIFY(nameField && classField);
        // The login's full name is offered, and the focus waits after it.
        const QString offered = ClassroomSession::fullNameOfLogin();
        QCOMPARE(nameField->text(), offered);
        // With a name offered only the class is left to type, so the focus starts there; otherwise
        // it starts on the name.
        QCOMPARE(form->focusWidget(), offered.isEmpty() ? nameField : classField);
        if (name.isNull()) {
            QTest::keyClick(form->focusWidget(), Qt::Key_Escape);
            return;
        }
        // Going back and forth with Tab shows that both fields can be reached without a mouse.
        QTest::keyClick(classField, Qt::Key_Backtab);
        QCOMPARE(form->focusWidget(), nameField);
        // The offered name is removed first, so that Return meets an empty field and the typed
        // name is not added to the old one.
        QTest::keyClick(nameField, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(nameField, Qt::Key_Delete);
        // No name: «Продолжить» waits.
        QTest::keyClick(nameField, Qt::Key_Return);
        QVERIFY(form->isVisible());
        typeText(nameField, name);
        QTest::keyClick(nameField, Qt::Key_Tab);
        QCOMPARE(form->focusWidget(), classField);
        typeText(classField, className);
        // With a name given, Return in the last field accepts the form.
        QTest::keyClick(classField, Qt::Key_Return);
    });
}

// A finished attempt whose texts would do something if they were interpreted: markup in the topic
// and a leading equals sign in the question. Records made with the same id stand for one attempt.
AttemptRecord sample(const std::string& id, const std::string& pupil, std::size_t errors)
{
    AttemptRecord record;
    record.id = id;
    record.pupil = pupil;
    record.className = "7Б";
    record.login = "pupil";
    record.machine = "pc";
    record.quiz = "география";
    record.attempt.topic = "<b>Столицы</b>";
    record.attempt.modeName = "Обучение";
    // Starting now puts it under today, which the teacher's view selects when it opens.
    record.attempt.started = std::chrono::system_clock::now();
    record.attempt.ended = record.attempt.started + std::chrono::minutes(3);
    record.attempt.questions = 5;
    record.attempt.errors = errors;
    record.attempt.finished = true;
    record.attempt.asked = {{"=1+1", "2", {"3", "2"}, false}};
    return record;
}

}  // namespace

class ClassroomTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Without these variables the user's data falls back to .local/share under the home
        // folder, and no settings of the machine running the test can name a results folder.
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CONFIG_DIRS");
        home_ = std::make_unique<TemporaryHome>();
        quiz_ = std::make_unique<QuizFolder>();
        quiz_->writeQuiz({{kTopic, QStringLiteral("1.bmp"), 5}});
        quiz_->writeFeedbackPictures();
    }
    void cleanup()
    {
        // Undone in the reverse of the order in which init made them.
        quiz_.reset();
        home_.reset();
    }

    // The control case: without a results folder the program must behave as if there were no class
    // at all, with no question, status bar, menu entry or data folder.
    void withoutAResultsFolderNothingIsAskedOrWritten()
    {
        TrainerWindows windows(quizInWorkingFolder());
        windows.form1.show();
        bool asked = false;
        // Ready to fill the form in, so that an unexpected form fails the check below instead of
        // blocking the test.
        answerPupilForm(QStringLiteral("Иванов"), QStringLiteral("7Б"), &asked);
        windows.clickTopic(kTopic);
        // Lets the timer fire if no form did it. Only after that does the flag say whether the
        // pupil was asked.
        QCoreApplication::processEvents();
        QVERIFY(!asked);
        QVERIFY(windows.form2.isVisible());
        windows.finishAttempt();
        QVERIFY(windows.form3.isVisible());
        QVERIFY(!windows.form1.statusBar()->isVisible());
        for (QAction* action : windows.form1.menuBar()->actions())
            QVERIFY(action->text() != QStringLiteral("Итоги класса…"));
        QVERIFY(!windows.program.classroom().resultsFolder());
        // Not even an empty folder may be left behind after a finished attempt.
        QVERIFY(!QDir(QDir(home_->path()).filePath(QStringLiteral(".local/share/quiz-trainer"))).exists());
    }

    // Three clicks on the topic in one run: cancelled, then finished with one error, then
    // abandoned. The pupil is asked at the first two only, and two records must arrive.
    void pupilIsAskedOnceAndEveryAttemptReachesTheResultsFolder()
    {
        // Found whatever the case of its name.
        QVERIFY(QDir(quiz_->path()).mkdir(QStringLiteral("ИТОГИ")));
        const QString results = QDir(quiz_->path()).filePath(QStringLiteral("ИТОГИ"));
        TrainerWindows windows(quizInWorkingFolder());
        windows.form1.show();
        // The path keeps the upper case found on disk, although the program looks for the folder
        // regardless of case.
        QCOMPARE(windows.program.classroom().resultsFolder().value_or(QString()), QDir::cleanPath(results));
        QVERIFY(windows.form1.statusBar()->isVisible());
        QVERIFY(windows.form1.statusBar()->findChild<QLabel*>()->text().contains(results));

        // Cancelled: no attempt.
        bool asked = false;
        // A null name, unlike an empty one, tells the helper to cancel with Escape.
        answerPupilForm(QString(), QString(), &asked);
        windows.clickTopic(kTopic);
        QVERIFY(asked);
        QVERIFY(!windows.form2.isVisible());
        // Cancelling must not leave an empty row among the results either.
        QCOMPARE(windows.state.resultCount, std::size_t{0});

        answerPupilForm(QStringLiteral("Иванов Иван"), QStringLiteral("7Б"), &asked);
        windows.clickTopic(kTopic);
        QVERIFY(asked);
        QVERIFY(windows.form2.isVisible());
        // Pictures were read when the quiz opened: the attempt never reads
        // the quiz folder again.
        QVERIFY(QDir(QDir(quiz_->path()).filePath(QStringLiteral("basa"))).removeRecursively());
        windows.finishAttempt(1);
        QVERIFY(windows.form3.isVisible());
        QVERIFY(windows.reporter.messages.isEmpty());
        // The topic's picture too, should its row be made or checked again.
        const std::string picture = topicPictureName(windows.state.topics.front());
        // The check runs first, as it might discard what is held in memory. The picture must still
        // load after it although its file is gone.
        windows.program.pictures.check(picture);
        QVERIFY(!windows.program.pictures.load(picture).isNull());

        // The second attempt of the run asks nothing; an abandoned one counts too.
        QTest::mouseClick(TrainerWindows::control<QPushButton>(windows.form3, "Button1"), Qt::LeftButton);
        asked = false;
        // A different name is offered, so a form that came up again would be noticed by the flag
        // and by the pupil's name in the second record.
        answerPupilForm(QStringLiteral("Другой"), QString(), &asked);
        windows.clickTopic(kTopic);
        QCoreApplication::processEvents();
        QVERIFY(!asked);
        QVERIFY(windows.form2.isVisible());
        windows.form2.close();

        // Delivery goes on after the window closes. The queue is asked first, so the folder is
        // read only once nothing is being written.
        QTRY_VERIFY_WITH_TIMEOUT(!windows.program.classroom().queue().busy() && attemptsIn(results).size() == 2, 5000);
        std::vector<AttemptRecord> attempts = attemptsIn(results);
        // The order of files in a folder is not fixed. The finished attempt is put first, since
        // true is greater than false.
        std::sort(attempts.begin(), attempts.end(),
                  [](const AttemptRecord& a, const AttemptRecord& b) { return a.attempt.finished > b.attempt.finished; });
        const AttemptRecord& finished = attempts[0];
        QCOMPARE(finished.pupil, std::string("Иванов Иван"));
        QCOMPARE(finished.className, std::string("7Б"));
        // The quiz is known by the name of its folder.
        QCOMPARE(finished.quiz, QDir(quiz_->path()).dirName().toStdString());
        QCOMPARE(finished.attempt.topic, kTopic.toStdString());
        QCOMPARE(finished.attempt.questions, std::size_t{5});
        QCOMPARE(finished.attempt.errors, std::size_t{1});
        QCOMPARE(finished.attempt.asked.size(), std::size_t{5});
        // The single wrong answer was given to the first question, so that one was not right at
        // the first try.
        QVERIFY(!finished.attempt.asked[0].firstRight);
        QVERIFY(!finished.machine.empty() && !finished.login.empty());
        QCOMPARE(attempts[1].pupil, std::string("Иванов Иван"));
        QVERIFY(!attempts[1].attempt.finished);
        // The id tells a second attempt from a second copy of the same one.
        QVERIFY(attempts[0].id != attempts[1].id);
        // A delivered record must leave the outbox, or it would be sent again.
        QVERIFY(QDir(QDir(home_->path()).filePath(QStringLiteral(".local/share/quiz-trainer/outbox")))
                    .entryList(QDir::Files)
                    .isEmpty());
    }

    void administratorsSettingNamesTheResultsFolder()
    {
        TemporaryFolder system;
        system.write("quiz-trainer/quiz-trainer.conf", "[class]\nresults=/srv/школа/итоги\n");
        qputenv("XDG_CONFIG_DIRS", QByteArray(system.path().c_str()));
        // A folder that would be found by its name lies beside the quiz, so the test shows that
        // the setting takes precedence.
        QVERIFY(QDir(quiz_->path()).mkdir(QStringLiteral("итоги")));
        TrainerWindows windows(quizInWorkingFolder());
        // The variable is needed only while the windows are made; removing it here keeps it from
        // the next test. The results folder found then stays in use.
        qunsetenv("XDG_CONFIG_DIRS");
        // Taken as written, although no such folder was made here.
        QCOMPARE(windows.program.classroom().resultsFolder().value_or(QString()), QStringLiteral("/srv/школа/итоги"));
    }

    // Five files hold two readable attempts: one is a second copy, one is cut short and one is not
    // text at all. The view must count, sort and show them without interpreting their contents.
    void teachersViewCountsEachAttemptOnceAndShowsFileTextsAsPlainText()
    {
        TemporaryFolder folder;
        const auto write = [&](const std::string& name, const std::string& bytes) { folder.write(name, bytes); };
        write("a.txt", attemptFileText(sample("a", "=HYPERLINK(\"http://x\";\"Иван\")", 2)));
        write("a-copy.txt", attemptFileText(sample("a", "=HYPERLINK(\"http://x\";\"Иван\")", 2)));
        write("b.txt", attemptFileText(sample("b", "<b>Петрова</b>", 0)));
        // Only the first 120 bytes, like a file whose copying was interrupted. It is completed
        // later in the test.
        write("cut.txt", attemptFileText(sample("c", "Сидоров", 1)).substr(0, 120));
        // The length is given because the data starts with a zero byte, at which a plain string
        // constructor would stop.
        write("binary.bin", std::string("\0\1\2\3\xff", 5));

        ClassResultsWindow view(QString::fromStdString(folder.path().string()));
        view.show();
        // The table includes its header, so two pupils make three rows. Reading goes on in the
        // background, hence the wait.
        QTRY_VERIFY_WITH_TIMEOUT(view.pupilTable().size() == 3, 5000);
        QCOMPARE(view.dayFilter().currentIndex(), 0);  // today
        QVERIFY(view.skippedLine().contains(QStringLiteral("Попыток: 2")));
        QVERIFY(view.skippedLine().contains(QStringLiteral("пропущено файлов: 2")));
        // Sorted by pupil within the class: "<" before "=".
        QCOMPARE(view.pupilTable()[1][0], std::string("<b>Петрова</b>"));
        // Errors out of questions asked: this sample was made with none.
        QCOMPARE(view.pupilTable()[1][4], std::string("0 из 5"));
        // The model has no header row, so its row 0 is row 1 of the table above.
        const QModelIndex cell = view.pupilView().model()->index(0, 0);
        QCOMPARE(cell.data().toString(), QStringLiteral("<b>Петрова</b>"));
        // The attempt delivered twice counts once.
        QCOMPARE(view.pupilTable()[2][6], std::string("1"));

        // Choosing a pupil fills the two lower tables. Model row 1 is the pupil with two errors.
        view.pupilView().setCurrentIndex(view.pupilView().model()->index(1, 0));
        QCOMPARE(view.attemptTable().size(), std::size_t{2});
        QCOMPARE(view.attemptTable()[1][5], std::string("2 из 5"));
        // A header and one missed question; both copies of the file together list it once.
        QCOMPARE(view.missedTable().size(), std::size_t{2});
        QCOMPARE(view.missedTable()[1][0], std::string("=1+1"));

        // Saved as CSV with formula-safe cells.
        const TemporaryFolder documents;
        const QString csvPath = QString::fromStdString((documents / "out.csv").string());
        // Answers in place of the file dialog, which would wait for a user.
        view.setSavePathQuestion([&](QWidget&, const QString&) { return csvPath; });
        QVERIFY(view.saveTable());
        QFile csv(csvPath);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QString saved = QString::fromUtf8(csv.readAll());
        // An apostrophe before the equals sign makes a spreadsheet take the cell as text.
        QVERIFY(saved.contains(QStringLiteral("'=HYPERLINK")));
        // A cell begins after a comma or at the start of a line, so both places are searched for a
        // bare formula.
        QVERIFY(!saved.contains(QStringLiteral(",=HYPERLINK")) && !saved.contains(QStringLiteral("\n=HYPERLINK")));

        // A new file, and the cut one made whole, are found by the next look.
        write("cut.txt", attemptFileText(sample("c", "Сидоров", 1)));
        write("d.txt", attemptFileText(sample("d", "Абрамов", 3)));
        // Asks for a look at once instead of waiting for the view's own time.
        view.lookNow();
        // Four pupils and the header. The cut file was skipped before, so its completed form must
        // be read anew under the same name.
        QTRY_VERIFY_WITH_TIMEOUT(view.pupilTable().size() == 5, 5000);
        QVERIFY(view.skippedLine().contains(QStringLiteral("Попыток: 4")));
        // Only the binary file is still skipped.
        QVERIFY(view.skippedLine().contains(QStringLiteral("пропущено файлов: 1")));

        // Another day: nothing of today's.
        view.dayFilter().setCurrentIndex(view.dayFilter().count() - 1);  // all days
        // The samples all start today, so widening the filter to all days must neither lose nor
        // repeat a pupil.
        QCOMPARE(view.pupilTable().size(), std::size_t{5});
    }

private:
    // Declared first and so destroyed last, after the quiz folder.
    std::unique_ptr<TemporaryHome> home_;
    std::unique_ptr<QuizFolder> quiz_;
};

QTEST_MAIN(ClassroomTest)
#include "ClassroomTest.moc"
