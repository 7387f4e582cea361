// The results outlive the run only when the user asks: Ctrl+C or
// «Копировать» puts the rows on the clipboard, Ctrl+S or «Сохранить…»
// writes them to the CSV file the user chooses, never into the quiz folder,
// and Ctrl+P or «Печать…» prints them.

#include "QuizFolder.h"
#include "TemporaryHome.h"
#include "TrainerWindows.h"

#include "content/ResultTable.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

using namespace trainer;
using namespace trainer::testing;

namespace {

// The double quotes and the comma in this name force a CSV writer to quote the cell and double its
// inner quotes, which is the form kCopied and kSaved expect.
const QString kAwkward = QStringLiteral("Тема \"1\", часть; A");
const QString kSecond = QStringLiteral("Вторая");

// The rows after the three attempts of init(): the awkward topic finished
// after one wrong answer, the second abandoned, the second finished. %1 to
// %3 stand for the attempts' start times, %4 for the quiz's folder name.
const QString kCopied = QStringLiteral("Задание\tВсего заданий\tЧисло ошибок\tРежим\tНачало попытки\tПапка викторины\n"
                                       "\"Тема \"\"1\"\", часть; A\"\t5\t1\tОбучение\t%1\t%4\n"
                                       "\t0\t0\t\t%2\t%4\n"
                                       "Вторая\t7\t0\tОбучение\t%3\t%4\n");
// After the byte order mark.
const QString kSaved = QStringLiteral("Задание,Всего заданий,Число ошибок,Режим,Начало попытки,Папка викторины\r\n"
                                      "\"Тема \"\"1\"\", часть; A\",5,1,Обучение,%1,%4\r\n"
                                      ",0,0,,%2,%4\r\n"
                                      "Вторая,7,0,Обучение,%3,%4\r\n");

// Takes a const form but hands back a mutable grid, so a test can move the current cell through
// it.
QTableView& grid(const TForm3& form)
{
    return *TrainerWindows::control<QTableView>(form, "StringGrid1");
}

// The grid's context menu item named `text`, or null.
QAction* menuItem(const TForm3& form, const QString& text)
{
    // Qt builds a context menu from a widget's own actions under this policy alone. With another
    // policy an action could be attached yet never appear on a right click, so it counts as
    // missing here.
    if (grid(form).contextMenuPolicy() != Qt::ActionsContextMenu)
        return nullptr;
    // The text must match exactly, including the single ellipsis character in names such as
    // «Сохранить…».
    for (QAction* action : grid(form).actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// Every file and folder below `root` with its size.
QStringList listing(const QString& root)
{
    QStringList entries;
    // Hidden entries are included so that a temporary file with a leading dot, left behind by a
    // write, would show up in a comparison.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        // An entry reads like "sub/a.bmp 120". With the size in it, a file rewritten under the
        // same name shows up too, provided its length changed.
        entries.append(QDir(root).relativeFilePath(entry.filePath()) + u' ' + QString::number(entry.size()));
    }
    // The iterator gives entries in no fixed order, so two listings of an unchanged folder compare
    // equal only once sorted.
    entries.sort();
    return entries;
}

// A file that cannot be opened gives a marker instead of empty bytes, so a missing file is not
// mistaken for an empty one.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

}  // namespace

// Each test, and each of its data rows, starts from the state init() builds: a temporary home, a
// quiz folder, and a results window with three rows. The test then sets chosen_, triggers a
// command by key or by menu action, and reads the clipboard, the file or the reporter's messages.
// The callback installed in init() links the two sides by recording the offered path and answering
// with chosen_. cleanup() then checks that the quiz folder has not changed.
class ResultsExportTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void copyPutsEveryRowWithTheHeaderOnTheClipboard_data();
    void copyPutsEveryRowWithTheHeaderOnTheClipboard();
    void saveWritesTheRowsAsCsvWhereTheUserChose_data();
    void saveWritesTheRowsAsCsvWhereTheUserChose();
    void saveOffersTheHomeFolderWhenThereIsNoDocumentsFolder();
    void printedResultsHoldTheTitleAndEveryRow_data();
    void printedResultsHoldTheTitleAndEveryRow();
    void fileThatCannotBeWrittenIsReportedAndTheRowsStay_data();
    void fileThatCannotBeWrittenIsReportedAndTheRowsStay();

private:
    // Presses `keys` in the results window, with the focus on `focus`.
    void press(QKeySequence::StandardKey keys, QWidget* focus);

    std::unique_ptr<TemporaryHome> home_;
    std::unique_ptr<QuizFolder> folder_;
    std::unique_ptr<TrainerWindows> windows_;
    // `text`, a table of `separator`-separated cells whose last two cells
    // in a row are a start time and a folder name, as `expected` has it
    // when every start lies between the times init() read before the
    // first attempt and after the last, in attempt order.
    void compareWithStartTimes(const QString& text, const QString& expected, QChar separator);

    // Taken once the quiz files are written and before any window exists, so it holds nothing the
    // program itself might have added.
    QStringList quizBefore_;
    QDateTime beforeAttempts_;
    QDateTime afterAttempts_;
    // The paths proposed by the save question, one entry for each time it was asked for the
    // results window.
    QStringList offered_;
    // The answer to the save question. Left empty, it plays a user who cancels.
    QString chosen_;
};

void ResultsExportTest::init()
{
    home_ = std::make_unique<TemporaryHome>();
    QVERIFY(home_->isValid());
    // The save test expects this folder to be offered; the test for a home without one removes it
    // again.
    QVERIFY(home_->makeDocuments());
    folder_ = std::make_unique<QuizFolder>();
    QVERIFY(folder_->isValid());
    // The 7 is the second topic's number of tasks and comes back as the total in its finished row.
    // The first topic names no number, and its row shows 5.
    folder_->writeQuiz({{kAwkward, QStringLiteral("a.bmp")}, {kSecond, QStringLiteral("b.bmp"), 7}});
    folder_->writeFeedbackPictures();
    quizBefore_ = listing(folder_->path());

    // Start times are written to the second.
    beforeAttempts_ = QDateTime::currentDateTime();
    // Dropping the milliseconds keeps the lower bound fair. An attempt started at 10:00:05.700 is
    // written as 10:00:05, which would lie before an untruncated bound of 10:00:05.650. The upper
    // bound needs no such step, since truncation only moves a start earlier.
    beforeAttempts_.setTime(QTime(beforeAttempts_.time().hour(), beforeAttempts_.time().minute(),
                                  beforeAttempts_.time().second()));
    windows_ = std::make_unique<TrainerWindows>();
    windows_->form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&windows_->form1));
    windows_->clickTopic(kAwkward);
    windows_->finishAttempt(1);
    QTest::mouseClick(TrainerWindows::control<QPushButton>(windows_->form3, "Button1"), Qt::LeftButton);
    windows_->clickTopic(kSecond);
    // Closing the window in mid-attempt abandons it. Its row keeps a start time and the folder
    // name but has an empty topic, an empty mode and zero counts.
    windows_->form2.close();
    windows_->clickTopic(kSecond);
    windows_->finishAttempt();
    QVERIFY(windows_->form3.isVisible());
    // The abandoned attempt takes up a row as well; the expected texts rely on all three being
    // there.
    QCOMPARE(grid(windows_->form3).model()->rowCount(), 3);
    afterAttempts_ = QDateTime::currentDateTime();

    offered_.clear();
    chosen_.clear();
    // Stands in for the file dialog. chosen_ is read when the question is asked, so a test may set
    // it after init(). A question asked for another window is not recorded, and the check of
    // offered_ then fails.
    windows_->form3.setSavePathQuestion([this](QWidget& window, const QString& offered) {
        if (&window == &windows_->form3)
            offered_.append(offered);
        return chosen_;
    });
    // The clipboard outlives a single test row. Without this, text copied by the row before could
    // satisfy the next one even if its copy did nothing.
    QGuiApplication::clipboard()->clear();
}

void ResultsExportTest::cleanup()
{
    // Whatever the user did with the results, the quiz folder is as it was.
    QCOMPARE(listing(folder_->path()), quizBefore_);
    // Released in the reverse of the order in which init() created them.
    windows_.reset();
    folder_.reset();
    home_.reset();
}

void ResultsExportTest::compareWithStartTimes(const QString& text, const QString& expected, QChar separator)
{
    QStringList starts;
    // Either line ending is accepted while the start times are collected. The comparison of the
    // whole text at the end still requires the exact one, "\n" for the clipboard and "\r\n" for
    // the file.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    // One header line and three attempts.
    QCOMPARE(lines.size(), 4);
    for (const QString& line : lines.mid(1)) {
        const QStringList cells = line.split(separator);
        QVERIFY2(cells.size() >= 2, qPrintable(line));
        // Counted from the end because the awkward topic contains a comma. Splitting its CSV line
        // at commas gives 7 pieces for 6 columns, yet the start time is still the last but one, at
        // index 5.
        const QString start = cells[cells.size() - 2];
        const QDateTime time = QDateTime::fromString(start, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QVERIFY2(time.isValid(), qPrintable(start));
        QVERIFY2(time >= beforeAttempts_ && time <= afterAttempts_, qPrintable(start));
        // Equal times are allowed, since two attempts can start within the same second.
        QVERIFY(starts.isEmpty() || QDateTime::fromString(starts.back(), QStringLiteral("yyyy-MM-dd HH:mm:ss")) <= time);
        starts.append(start);
    }
    // The start times were checked above and are now put into the expected text, so this one
    // comparison covers the header, quoting, line ends and row order. This form of arg() replaces
    // the placeholders in a single pass, so a percent sign in the folder name is not expanded
    // again.
    QCOMPARE(text, expected.arg(starts[0], starts[1], starts[2], QDir(folder_->path()).dirName()));
}

void ResultsExportTest::press(QKeySequence::StandardKey keys, QWidget* focus)
{
    windows_->form3.activateWindow();
    // Activation is asynchronous, and shortcuts are matched against the active window, so the keys
    // must wait for it.
    QVERIFY(QTest::qWaitForWindowActive(&windows_->form3));
    focus->setFocus();
    // The standard key is resolved to the platform's own binding, Ctrl+C for Copy on Linux for
    // instance.
    QTest::keySequence(focus, QKeySequence(keys));
}

void ResultsExportTest::copyPutsEveryRowWithTheHeaderOnTheClipboard_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("Ctrl+C") << QStringLiteral("keys");
    // Qt's item views handle the copy key themselves and copy just the current cell, so focus on
    // the grid is a case of its own.
    QTest::newRow("Ctrl+C on the grid") << QStringLiteral("keys on grid");
    QTest::newRow("«Копировать»") << QStringLiteral("menu");
}

void ResultsExportTest::copyPutsEveryRowWithTheHeaderOnTheClipboard()
{
    QFETCH(QString, way);
    TForm3& results = windows_->form3;
    if (way == QStringLiteral("menu")) {
        QAction* copy = menuItem(results, QStringLiteral("Копировать"));
        QVERIFY(copy);
        // Triggering the action runs the command as picking the item would, without opening the
        // menu.
        copy->trigger();
    } else {
        // Only one cell is current, yet every row is copied.
        grid(results).setCurrentIndex(grid(results).model()->index(1, 2));
        press(QKeySequence::Copy, way == QStringLiteral("keys") ? TrainerWindows::control(results, "Button1")
                                                                 : &grid(results));
    }
    compareWithStartTimes(QGuiApplication::clipboard()->text(), kCopied, u'\t');
    QVERIFY(results.isVisible());
    QCOMPARE(windows_->reporter.messages, QStringList());
}

void ResultsExportTest::saveWritesTheRowsAsCsvWhereTheUserChose_data()
{
    QTest::addColumn<bool>("fromMenu");
    QTest::newRow("Ctrl+S") << false;
    QTest::newRow("«Сохранить…»") << true;
}

void ResultsExportTest::saveWritesTheRowsAsCsvWhereTheUserChose()
{
    QFETCH(bool, fromMenu);
    TForm3& results = windows_->form3;
    chosen_ = QDir(home_->path()).filePath(QStringLiteral("урок 5.csv"));
    if (fromMenu) {
        QAction* save = menuItem(results, QStringLiteral("Сохранить…"));
        QVERIFY(save);
        save->trigger();
    } else {
        press(QKeySequence::Save, TrainerWindows::control(results, "Button1"));
    }

    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // Comparing the whole list also proves that the question was asked exactly once.
    QCOMPARE(offered_, QStringList{QDir(home_->documents()).filePath(QStringLiteral("итоги-%1.csv").arg(today))});
    const QByteArray saved = contentOf(chosen_);
    // The three bytes are the UTF-8 byte order mark. They are cut off before the comparison, as
    // kSaved starts at the header.
    QVERIFY(saved.startsWith("\xEF\xBB\xBF"));
    compareWithStartTimes(QString::fromUtf8(saved.mid(3)), kSaved, u',');
    QCOMPARE(windows_->reporter.messages, QStringList());
    QVERIFY(results.isVisible());
}

void ResultsExportTest::saveOffersTheHomeFolderWhenThereIsNoDocumentsFolder()
{
    // chosen_ stays empty in this test, so it covers both the fallback folder and a cancelled
    // question.
    QVERIFY(QDir(home_->documents()).removeRecursively());
    press(QKeySequence::Save, TrainerWindows::control(windows_->form3, "Button1"));

    QCOMPARE(offered_.size(), 1);
    QCOMPARE(QFileInfo(offered_.front()).absolutePath(), QFileInfo(home_->path()).absoluteFilePath());
    // The user cancelled: nothing is written anywhere.
    QCOMPARE(listing(home_->path()), QStringList());
    QCOMPARE(windows_->reporter.messages, QStringList());
}

void ResultsExportTest::printedResultsHoldTheTitleAndEveryRow_data()
{
    QTest::addColumn<bool>("fromMenu");
    QTest::newRow("Ctrl+P") << false;
    QTest::newRow("«Печать…»") << true;
}

void ResultsExportTest::printedResultsHoldTheTitleAndEveryRow()
{
#ifndef PDFTOTEXT
    QSKIP("pdftotext (poppler-utils) is needed to read the printed file");
#else
    QFETCH(bool, fromMenu);
    TForm3& results = windows_->form3;
    const QString pdf = QDir(home_->path()).filePath(QStringLiteral("итоги.pdf"));
    // The user prints from the preview to a PDF file.
    bool previewed = false;
    // Printing opens a modal dialog that blocks this function until it closes. The timer keeps
    // firing in the dialog's own event loop and acts as the user there, so it has to be running
    // before the command is triggered.
    QTimer user;
    user.setInterval(20);
    connect(&user, &QTimer::timeout, &results, [&] {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        // The dialog may not be up yet; the next tick, 20 ms later, looks again.
        if (!preview || !preview->isVisible())
            return;
        // Stopped before anything is printed, so that a later tick cannot print a second time.
        user.stop();
        previewed = preview->parentWidget() == &results && preview->findChild<QPrintPreviewWidget*>();
        // The output goes to a PDF file, so no real printer is involved.
        preview->printer()->setOutputFormat(QPrinter::PdfFormat);
        preview->printer()->setOutputFileName(pdf);
        if (previewed)
            preview->findChild<QPrintPreviewWidget*>()->print();
        // Closes the dialog even when the checks above failed; otherwise the blocked call would
        // not return and the test would hang.
        preview->reject();
    });
    user.start();
    if (fromMenu) {
        QAction* print = menuItem(results, QStringLiteral("Печать…"));
        QVERIFY(print);
        print->trigger();
    } else {
        press(QKeySequence::Print, TrainerWindows::control(results, "Button1"));
    }
    QVERIFY(previewed);

    // The text as drawn, cell after cell; a cell too narrow for its text
    // breaks it into lines, so spaces are left out of the comparison.
    QProcess pdftotext;
    // With -raw the text comes in the order it was drawn, which the comparison of rows depends on;
    // "-" sends it to standard output.
    pdftotext.start(QStringLiteral(PDFTOTEXT), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    QVERIFY(pdftotext.waitForFinished(30000));
    QCOMPARE(pdftotext.exitCode(), 0);
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    const auto withoutSpaces = [](QString shown) { return shown.remove(QRegularExpression(QStringLiteral("\\s"))); };
    const QString printed = withoutSpaces(text);

    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    const QString folder = QDir(folder_->path()).dirName();
    QVERIFY2(printed.startsWith(withoutSpaces(QStringLiteral("Итоги викторины «%1», %2").arg(folder, today))),
             qPrintable(text));
    // Every row, its cells in order, one row after the other.
    QString rows;
    // The cells are joined into one string that must occur in the print unbroken, so a cell that
    // is missing, out of order or separated from its neighbour fails the test.
    for (const std::vector<std::string>& row : resultTable(windows_->state))
        for (const std::string& cell : row)
            rows += withoutSpaces(QString::fromStdString(cell));
    QVERIFY2(printed.contains(rows), qPrintable(rows + QStringLiteral(" in:\n") + text));
    QCOMPARE(windows_->reporter.messages, QStringList());
    QVERIFY(results.isVisible());
#endif
}

void ResultsExportTest::fileThatCannotBeWrittenIsReportedAndTheRowsStay_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("namedPipe");
    QTest::newRow("in a missing folder") << QStringLiteral("нет такой папки/итоги.csv") << false;
    QTest::newRow("a folder") << QStringLiteral("Documents") << false;
    // Opening a pipe for writing normally blocks until a reader appears, so a save that tried it
    // would hang here instead of reporting.
    QTest::newRow("a named pipe") << QStringLiteral("канал.csv") << true;
}

void ResultsExportTest::fileThatCannotBeWrittenIsReportedAndTheRowsStay()
{
    QFETCH(QString, chosen);
    QFETCH(bool, namedPipe);
    chosen_ = QDir(home_->path()).filePath(chosen);
    if (namedPipe)
        QCOMPARE(::mkfifo(QFile::encodeName(chosen_).constData(), 0600), 0);
    // Listed after the pipe is made, so the pipe belongs to the expected state and its
    // disappearance would be noticed.
    const QStringList homeBefore = listing(home_->path());
    press(QKeySequence::Save, TrainerWindows::control(windows_->form3, "Button1"));

    QCOMPARE(windows_->reporter.messages.size(), 1);
    const QString message = windows_->reporter.messages.front();
    // Only the part before the reason is compared, because the reason differs from row to row.
    QVERIFY2(message.startsWith(QStringLiteral("Не удалось сохранить итоги в файл «%1»: ").arg(chosen_)),
             qPrintable(message));
    QVERIFY(message.endsWith(u'.'));
    QCOMPARE(listing(home_->path()), homeBefore);
    // Holds for a path that does not exist, a folder and a pipe alike, and fails once a regular
    // file has taken the place of one of them.
    QCOMPARE(QFileInfo(chosen_).isFile(), false);
    QVERIFY(windows_->form3.isVisible());
    QCOMPARE(grid(windows_->form3).model()->rowCount(), 3);
    QCOMPARE(grid(windows_->form3).model()->index(0, 0).data().toString(), kAwkward);
}

QTEST_MAIN(ResultsExportTest)
#include "ResultsExportTest.moc"
