// «Открыть…» (Ctrl+O) in the main window: the quiz chosen replaces the
// topics and the run's results go on; a quiz that cannot be read is
// reported as at start-up and the topics stay.

#include "QuizFolder.h"
#include "TrainerWindows.h"

#include "screens/QuizDialog.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <memory>

using namespace trainer;
using namespace trainer::testing;

namespace {

// Subfolder of the quiz folder that holds the second quiz, with its own task file and its own basa
// folder.
const QString kOther = QStringLiteral("другая");

// Six topics, so that the panel of the first quiz grows and scrolls.
std::vector<TopicFixture> firstQuiz()
{
    std::vector<TopicFixture> topics;
    for (int i = 1; i <= 6; ++i)
        topics.push_back({QStringLiteral("Тема %1").arg(i), QStringLiteral("t%1.bmp").arg(i)});
    return topics;
}

// The 6 is the item count of "Числа" and comes back as the total of its result once the attempt is
// finished.
const std::vector<TopicFixture> kOtherQuiz{{QStringLiteral("Столицы"), QStringLiteral("s.bmp")},
                                           {QStringLiteral("Числа"), QStringLiteral("n.bmp"), 6}};

// Rows not made yet get a placeholder, so comparing two of these lists also compares which rows
// exist. A list that should show real names fails if one of its rows was never made.
QStringList shownTopics(const TForm1& form)
{
    QStringList shown;
    for (const QPushButton* button : form.topicButtons())
        shown.append(button ? button->text() : QStringLiteral("<not made>"));
    return shown;
}

// Lists the pictures first and the buttons after them, so six topics give twelve entries, with an
// empty rectangle for a row not made yet.
QList<QRect> rowGeometries(const TForm1& form)
{
    QList<QRect> rows;
    for (const QLabel* image : form.topicImages())
        rows.append(image ? image->geometry() : QRect());
    for (const QPushButton* button : form.topicButtons())
        rows.append(button ? button->geometry() : QRect());
    return rows;
}

}  // namespace

// Qt Test calls init() and cleanup() around each test, and around each row of its table, so every
// case starts with new files, new windows and a count of zero.
class OpenQuizTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void chosenQuizReplacesTheTopicsAndTheResultsGoOn_data();
    void chosenQuizReplacesTheTopicsAndTheResultsGoOn();
    void quizThatCannotBeReadIsReportedAndTheTopicsStay_data();
    void quizThatCannotBeReadIsReportedAndTheTopicsStay();
    void dialogTakesAFolderOrATaskFile_data();
    void dialogTakesAFolderOrATaskFile();

private:
    // Chooses «Открыть…» with the mouse or with Ctrl+O; the dialog answers
    // `chosen` (a path below the quiz folder, or empty for a cancel).
    void open(const QString& chosen, bool byKey);

    std::unique_ptr<QuizFolder> folder_;
    std::unique_ptr<TrainerWindows> windows_;
    // Counts how often the main window asked for a quiz; a question for another window is not
    // counted.
    int questions_ = 0;
};

void OpenQuizTest::init()
{
    folder_ = std::make_unique<QuizFolder>();
    QVERIFY(folder_->isValid());
    folder_->writeQuiz(firstQuiz());
    folder_->writeFeedbackPictures();
    // The name is in upper case, so choosing the folder works only if the task file is found
    // whatever its case.
    folder_->writeFile(kOther + QStringLiteral("/1.TXT"), taskFile(kOtherQuiz));
    // Blue is the colour looked for later at the centre of each picture, and the files lie in the
    // second quiz's own basa folder.
    for (const TopicFixture& topic : kOtherQuiz)
        folder_->writeDrawing(kOther + QStringLiteral("/basa/") + topic.picture, Qt::white, Qt::blue);
    for (const char* picture : {"уд.bmp", "x.bmp", "p.bmp"})
        folder_->writePicture(kOther + QStringLiteral("/basa/") + QString::fromUtf8(picture), Qt::green);
    // A folder in place of the task file: it exists, but cannot be read.
    folder_->writeFile(QStringLiteral("сломанная/1.txt/x"), "x");

    // Made after all the files, since the form reads the first quiz while it is constructed. The
    // window must then become active, because Ctrl+O reaches a shortcut only in an active window.
    windows_ = std::make_unique<TrainerWindows>();
    questions_ = 0;
    windows_->form1.show();
    QVERIFY(QTest::qWaitForWindowActive(&windows_->form1));
    QCOMPARE(windows_->reporter.messages, QStringList());
}

void OpenQuizTest::cleanup()
{
    // The windows go first, while the folder they work with still exists.
    windows_.reset();
    folder_.reset();
}

void OpenQuizTest::open(const QString& chosen, bool byKey)
{
    TForm1& form = windows_->form1;
    // Stands in for the dialog, so no test has to operate a real one here. The function stays with
    // the form after open() returns, which is why it holds its own copy of `chosen`. An empty
    // string is how a cancel is passed back.
    form.setQuizQuestion([this, &form, chosen](QWidget& window) {
        if (&window == &form)
            ++questions_;
        return chosen.isEmpty() ? QString() : QDir(folder_->path()).filePath(chosen);
    });
    if (byKey) {
        QTest::keyClick(&form, Qt::Key_O, Qt::ControlModifier);
        return;
    }
    QMenuBar* bar = form.menuBar();
    auto* action = form.findChild<QAction*>(QStringLiteral("openAction"));
    QVERIFY(action);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(action).center());
}

void OpenQuizTest::chosenQuizReplacesTheTopicsAndTheResultsGoOn_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("byKey");
    QTest::newRow("folder, by the menu") << kOther << false;
    QTest::newRow("task file, by Ctrl+O") << kOther + QStringLiteral("/1.TXT") << true;
}

// Finishes an attempt in the first quiz before opening the second, so that there is a result to
// lose. After the change another attempt is finished, and both must be in the list.
void OpenQuizTest::chosenQuizReplacesTheTopicsAndTheResultsGoOn()
{
    QFETCH(QString, chosen);
    QFETCH(bool, byKey);
    TrainerWindows& w = *windows_;
    w.clickTopic(QStringLiteral("Тема 1"));
    w.finishAttempt();
    QVERIFY(w.form3.isVisible());
    QTest::mouseClick(TrainerWindows::control<QPushButton>(w.form3, "Button1"), Qt::LeftButton);
    // Closing the result window has to make the main window active again, or Ctrl+O in the second
    // case would go nowhere.
    QVERIFY(QTest::qWaitForWindowActive(&w.form1));
    // The panel of six topics is scrolled down before the other quiz comes.
    w.form1.findChild<QScrollArea*>(QStringLiteral("TopicArea"))->verticalScrollBar()->setValue(200);

    open(chosen, byKey);

    QCOMPARE(questions_, 1);
    QCOMPARE(w.reporter.messages, QStringList());
    QCOMPARE(shownTopics(w.form1), (QStringList{QStringLiteral("Столицы"), QStringLiteral("Числа")}));
    // Laid out as a program started on that quiz lays it out, its pictures
    // from its own folder.
    const TrainerWindows fresh(quizAt(QDir(folder_->path()).filePath(kOther).toStdString()));
    // The fresh window starts on the second quiz, so equal geometries mean that nothing of the
    // six-topic panel or its scrolling is left over.
    QCOMPARE(rowGeometries(w.form1), rowGeometries(fresh.form1));
    for (const QLabel* image : w.form1.topicImages())
        QCOMPARE(image->pixmap().toImage().pixelColor(image->pixmap().width() / 2, image->pixmap().height() / 2),
                 QColor(Qt::blue));

    w.clickTopic(QStringLiteral("Числа"));
    QVERIFY(w.form2.isVisible());
    w.finishAttempt(1);
    QCOMPARE(w.reporter.messages, QStringList());
    // Results are numbered from 1 here: entry 1 is the attempt from the first quiz, entry 2 the
    // one just finished.
    QCOMPARE(w.state.resultCount, std::size_t(2));
    QCOMPARE(w.state.results[1].topic, std::string("Тема 1"));
    QCOMPARE(w.state.results[2].topic, std::string("Числа"));
    QCOMPARE(w.state.results[2].total, 6);
}

// A failure adds its text to the path chosen: for a folder whose task file can't be read that
// gives the folder, then "/1.txt: I/O error 21." A cancel reports nothing.
void OpenQuizTest::quizThatCannotBeReadIsReportedAndTheTopicsStay_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("message");  // after the path the dialog gave
    QTest::newRow("missing") << QStringLiteral("нет такой") << QStringLiteral(": File not found.");
    QTest::newRow("unreadable") << QStringLiteral("сломанная") << QStringLiteral("/1.txt: I/O error 21.");
    QTest::newRow("cancelled") << QString() << QString();
}

void OpenQuizTest::quizThatCannotBeReadIsReportedAndTheTopicsStay()
{
    QFETCH(QString, chosen);
    QFETCH(QString, message);
    TrainerWindows& w = *windows_;
    // Names and positions are taken before the attempt to open, so the comparison afterwards also
    // notices rows that were made anew elsewhere or dropped.
    const QStringList before = shownTopics(w.form1);
    const QList<QRect> rowsBefore = rowGeometries(w.form1);

    open(chosen, true);

    QCOMPARE(questions_, 1);
    const QStringList expected =
        chosen.isEmpty() ? QStringList() : QStringList{QDir(folder_->path()).filePath(chosen) + message};
    QCOMPARE(w.reporter.messages, expected);
    QCOMPARE(shownTopics(w.form1), before);
    QCOMPARE(rowGeometries(w.form1), rowsBefore);
    // Seeing the old names isn't enough: a topic must still open, so the quiz data behind the
    // buttons has to be intact too.
    w.clickTopic(QStringLiteral("Тема 1"));
    QVERIFY(w.form2.isVisible());
}

void OpenQuizTest::dialogTakesAFolderOrATaskFile_data()
{
    QTest::addColumn<QString>("selected");  // below the quiz folder; empty: nothing selected
    QTest::addColumn<QString>("chosen");    // empty: the dialog stays open
    QTest::newRow("folder") << kOther << kOther;
    QTest::newRow("task file") << kOther + QStringLiteral("/1.TXT") << kOther + QStringLiteral("/1.TXT");
    // The dot stands for the quiz folder itself, which the dialog shows when nothing is selected.
    QTest::newRow("nothing: the folder shown") << QString() << QString(".");
    QTest::newRow("missing") << QStringLiteral("нет такой") << QString();
}

void OpenQuizTest::dialogTakesAFolderOrATaskFile()
{
    QFETCH(QString, selected);
    QFETCH(QString, chosen);
    const QDir quiz(folder_->path());
    QuizDialog dialog(&windows_->form1);
    dialog.setDirectory(quiz.path());
    if (!selected.isEmpty())
        dialog.selectFile(quiz.filePath(selected));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    // Called directly in place of a click on the dialog's button. With a path that doesn't exist
    // the dialog must stay open and chosen() must stay empty.
    dialog.accept();

    QCOMPARE(dialog.isVisible(), chosen.isEmpty());
    // cleanPath removes the trailing "/." that the dot leaves, so that row expects the plain path
    // of the folder.
    QCOMPARE(dialog.chosen(), chosen.isEmpty() ? QString() : QDir::cleanPath(quiz.filePath(chosen)));
    // Closes the dialog in the case where accept() left it open.
    dialog.reject();
}

// Each test source has its own main(), so the two test classes are built as separate programs.
QTEST_MAIN(OpenQuizTest)
#include "OpenQuizTest.moc"
