// The quiz editor through its widgets: a quiz made from nothing, saved and
// played; refusals as a text is typed; undo and redo; the question on
// closing with unsaved changes; a save that fails.

#include "NamedChild.h"
#include "QuizFolder.h"
#include "TrainerWindows.h"
#include "content/TextCodec.h"
#include "screens/ItemsTableModel.h"
#include "screens/QuizEditor.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTest>

#include <sys/mount.h>
#include <unistd.h>

#include <memory>

using namespace trainer;
using namespace trainer::testing;

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so a missing file
// shows up as a mismatch with the bytes a test expects.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// value() takes it for granted that the whole text can be encoded, so the tests pass only letters
// and signs that Windows-1251 has.
QByteArray windows1251(const std::string& utf8)
{
    return QByteArray::fromStdString(text::encodeWindows1251(utf8).value());
}

// Answers to the editor's dialogs, as a test gives them.
struct Answers {
    // The path given back when the editor asks for a picture.
    QString picture;
    // Unless a test chooses otherwise, a close with unsaved changes is called off.
    QMessageBox::StandardButton saveChanges = QMessageBox::Cancel;
    // Counts the questions, so that a test can tell a close that asked nothing from one that asked
    // and was answered.
    int saveChangesAsked = 0;
};

// Puts functions that return at once in place of the editor's dialogs, so that no modal window
// stops a test. The picture and save answers are read through the reference at each question: a
// test may change them after this call, and finds the count of questions in the same object.
void answerWith(QuizEditor& editor, Answers& answers)
{
    QuizEditor::Questions questions;
    questions.saveAs = [](QWidget&, const EditedQuiz&) { return std::optional<QuizEditor::SaveAsAnswer>(); };
    questions.picture = [&answers](QWidget&) { return answers.picture; };
    questions.table = [](QWidget&) { return QString(); };
    questions.saveChanges = [&answers](QWidget&) {
        ++answers.saveChangesAsked;
        return answers.saveChanges;
    };
    questions.confirm = [](QWidget&, const QString&) { return true; };
    editor.setQuestions(std::move(questions));
}

// Types `text` a key at a time into `widget`, Cyrillic letters included.
void typeText(QWidget* widget, const QString& text)
{
    for (const QChar character : text) {
        // The key code is that of the capital letter, as Qt numbers its keys: "r" becomes "R",
        // 0x52, which is Qt::Key_R. A Cyrillic letter has no named key, so its code is just its
        // Unicode number, and the text sent with the event is what the widget inserts.
        const auto key = character == u'\n' ? Qt::Key_Return : Qt::Key(character.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Click, widget, key, QString(character), Qt::NoModifier);
    }
}

// Types `text` into the cell at `row`, `column` of the table, as a user
// does: the cell is made current, typing opens its editor, Enter ends it.
void typeIntoCell(QTableView& table, int row, int column, const QString& text)
{
    // A tooltip shown on the offscreen platform takes the activation.
    table.window()->activateWindow();
    // A failed QVERIFY returns from this helper only. The test is marked as failed, but its next
    // lines still run.
    QVERIFY(QTest::qWaitForWindowActive(table.window()));
    table.setFocus();
    table.setCurrentIndex(table.model()->index(row, column));
    // The first character goes to the table, which opens the cell's editor with it and moves the
    // focus there; the rest goes to that editor. For "2-3" the table gets "2" and the editor "-3".
    // Sent to the table as a whole, the text would miss the open editor.
    typeText(&table, text.left(1));
    QWidget* cellEditor = QApplication::focusWidget();

    typeText(cellEditor, text.mid(1));
    QTest::keyClick(cellEditor, Qt::Key_Return);
    // The cell's editor gives its text to the model from the event loop.
    QCoreApplication::processEvents();
}

// The editor of a program started in it, shown and active.
QuizEditor& shownEditor(TrainerWindows& windows)
{
    windows.program.show();
    QuizEditor& editor = *windows.program.editor();
    editor.activateWindow();
    // QVERIFY cannot be used here, since it returns no value from a function that must give one.
    // qFatal ends the whole run instead.
    if (!QTest::qWaitForWindowActive(&editor))
        qFatal("the editor does not become active");
    return editor;
}

int rows(const QTableView& table)
{
    return table.model()->rowCount();
}

}  // namespace

// QTest runs the private slots one after another. Each test builds its own QuizFolder and
// TrainerWindows as locals, so a failure in one leaves no quiz or window behind for the next.
class QuizEditorTest : public QObject {
    Q_OBJECT

private slots:
    void makesAQuizFromNothingThatThePlayerPlays();
    void refusesADashInAQuestionAsItIsTyped();
    void undoAndRedoTakeEditsBackAndDoThemAgain();
    // QTest calls this one first, by its "_data" ending, and then runs the test of the same name
    // once for each row it adds.
    void closingWithUnsavedChangesAsks_data();
    void closingWithUnsavedChangesAsks();
    void aSaveThatFailsIsReportedAndKeepsTheOldFile();
    void checksMarkRowsAndListWhatTheProgramWillDo();
    void everyControlIsNamedAndCellsHaveTheirColumnHeader();
    void importsACsvFileAsANewTopic();
    void textBeingTypedInACellOutlivesTheChecks();
    void aCellShowsTheStartOfALongTextAndEditsItWhole();
    void rowsShowTheProblemsOfTheTopicChosen();
};

void QuizEditorTest::makesAQuizFromNothingThatThePlayerPlays()
{
    QuizFolder folder;
    // The question mark in the name matters: the editor is expected to store the picture as
    // "кот_.bmp", with the mark replaced.
    folder.writePicture(QStringLiteral("снимки/кот?.bmp"), QColor(200, 100, 0));
    // The test does not make this folder. The save below has to leave both 1.txt and the pictures
    // folder in it.
    const QString quizFolder = folder.path() + QStringLiteral("/новая викторина");
    TrainerWindows windows(TrainerProgram::StartInEditor{quizInFolder(quizFolder.toStdString())});
    QuizEditor& editor = shownEditor(windows);
    QVERIFY(editor.isVisible());
    QVERIFY(!windows.form1.isVisible());
    Answers answers;
    answers.picture = folder.path() + QStringLiteral("/снимки/кот?.bmp");
    answerWith(editor, answers);
    auto* table = child<QTableView>(editor, "itemsView");

    // The first topic: its rows pasted from a spreadsheet, its picture chosen.
    QTest::mouseClick(child<QPushButton>(editor, "addTopicButton"), Qt::LeftButton);
    auto* name = child<QLineEdit>(editor, "topicNameEdit");
    // Adding a topic puts the focus in its name field, so a user can type the name straight away.
    QCOMPARE(QApplication::focusWidget(), name);
    typeText(name, QStringLiteral("Столицы"));
    // A tab parts the question from the answer and a line end closes the row. The line end after
    // the fifth row must not add an empty sixth one, hence the 5 rows expected.
    QApplication::clipboard()->setText(QStringLiteral("Вопрос 1\tОтвет 1\r\nВопрос 2\tОтвет 2\r\nВопрос 3\tОтвет 3\r\n"
                                                      "Вопрос 4\tОтвет 4\r\nВопрос 5\tОтвет 5\r\n"));
    table->setFocus();
    QTest::keyClick(table, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(rows(*table), 5);
    QTest::mouseClick(child<QPushButton>(editor, "choosePictureButton"), Qt::LeftButton);
    QCOMPARE(child<QLineEdit>(editor, "pictureNameEdit")->text(), QStringLiteral("кот_.bmp"));
    QVERIFY(!child<QLabel>(editor, "picturePreview")->pixmap().isNull());

    // The second topic: rows added with Insert and typed in, the same
    // picture chosen again.
    QTest::mouseClick(child<QPushButton>(editor, "addTopicButton"), Qt::LeftButton);
    typeText(name, QStringLiteral("Реки"));
    QTest::mouseClick(child<QPushButton>(editor, "choosePictureButton"), Qt::LeftButton);
    // The same file chosen for another topic keeps its stored name and gets no second one; the
    // listing of the folder after the save shows a single copy.
    QCOMPARE(child<QLineEdit>(editor, "pictureNameEdit")->text(), QStringLiteral("кот_.bmp"));
    for (int k = 1; k <= 5; ++k) {
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Insert);
        // Each Insert adds exactly one row at the end, so on pass k the new row has index k - 1:
        // on the third pass there are 3 rows, and "Вопрос 3" goes into row 2.
        QCOMPARE(rows(*table), k);
        typeIntoCell(*table, k - 1, ItemsTableModel::QuestionColumn, QStringLiteral("Вопрос %1").arg(k));
        typeIntoCell(*table, k - 1, ItemsTableModel::AnswerColumn, QStringLiteral("Ответ %1").arg(k));
    }
    QVERIFY(editor.isWindowModified());

    QTest::keyClick(&editor, Qt::Key_S, Qt::ControlModifier);
    QVERIFY2(windows.reporter.messages.isEmpty(), qPrintable(windows.reporter.messages.join('\n')));
    QVERIFY(!editor.isWindowModified());
    // The whole file is compared byte by byte. A topic is its name, its picture, a line for each
    // row with "-" between question and answer, and a closing "#". A quiz made from nothing is
    // written in Windows-1251 with "\r\n" line ends.
    QByteArray expected = windows1251("Столицы\r\nкот_.bmp\r\n");
    for (int k = 1; k <= 5; ++k)
        expected += windows1251("Вопрос " + std::to_string(k) + "-Ответ " + std::to_string(k) + "\r\n");
    expected += windows1251("#\r\nРеки\r\nкот_.bmp\r\n");
    for (int k = 1; k <= 5; ++k)
        expected += windows1251("Вопрос " + std::to_string(k) + "-Ответ " + std::to_string(k) + "\r\n");
    expected += "#\r\n";
    QCOMPARE(fileBytes(quizFolder + QStringLiteral("/1.txt")), expected);
    // Besides the chosen picture, the save is expected to supply three pictures that the test
    // never wrote. The list is sorted by name: Latin letters come before Cyrillic, and "к" before
    // "у".
    QCOMPARE(QDir(quizFolder + QStringLiteral("/basa")).entryList(QDir::Files, QDir::Name),
             (QStringList{QStringLiteral("p.bmp"), QStringLiteral("x.bmp"), QStringLiteral("кот_.bmp"),
                          QStringLiteral("уд.bmp")}));
    // The picture is copied into the quiz, not moved out of the user's folder.
    QVERIFY(QFile::exists(answers.picture));

    // F5: the main window opens the quiz, and its first topic plays to the
    // results.
    QTest::keyClick(&editor, Qt::Key_F5);
    QVERIFY(windows.form1.isVisible());
    // Both topics are read back from the saved quiz, so this also checks that the player accepts
    // what the editor wrote.
    QCOMPARE(windows.state.topics.size(), std::size_t(2));
    windows.clickTopic(QStringLiteral("Столицы"));
    QVERIFY(windows.form2.isVisible());
    windows.finishAttempt();
    QVERIFY(windows.form3.isVisible());
    QCOMPARE(windows.state.results.at(1).topic, std::string("Столицы"));
    QCOMPARE(int(windows.state.results.at(1).total), 5);
    QVERIFY2(windows.reporter.messages.isEmpty(), qPrintable(windows.reporter.messages.join('\n')));
}

void QuizEditorTest::refusesADashInAQuestionAsItIsTyped()
{
    QuizFolder folder;
    TrainerWindows windows(TrainerProgram::StartInEditor{quizInFolder(folder.path().toStdString())});
    QuizEditor& editor = shownEditor(windows);
    Answers answers;
    answerWith(editor, answers);
    QTest::mouseClick(child<QPushButton>(editor, "addTopicButton"), Qt::LeftButton);
    auto* table = child<QTableView>(editor, "itemsView");
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Insert);

    // The dash is dropped as its key is pressed and the other keys go through, which leaves "23".
    // A row is saved as question, dash, answer, so a dash in the question would be taken for the
    // one between them. The answer comes after that dash and may hold its own, as "минус-один"
    // does.
    typeIntoCell(*table, 0, ItemsTableModel::QuestionColumn, QStringLiteral("2-3"));
    typeIntoCell(*table, 0, ItemsTableModel::AnswerColumn, QStringLiteral("минус-один"));
    QCOMPARE(table->model()->index(0, 0).data().toString(), QStringLiteral("23"));
    QCOMPARE(table->model()->index(0, 1).data().toString(), QStringLiteral("минус-один"));
    // The refusal came in the question's cell, and its message must still be there after the
    // answer has been typed.
    QVERIFY2(editor.statusBar()->currentMessage().contains(QStringLiteral("в вопросе не может быть «-»")),
             qPrintable(editor.statusBar()->currentMessage()));

    // A pasted row with a dash in its question is left out and reported.
    editor.pasteRows(QStringLiteral("a-b\tc\nВопрос\tОтвет\n"));
    // One row was there and only the second pasted one is added, which makes 2. The message counts
    // pasted rows from 1, so the refused one is "строка 1".
    QCOMPARE(rows(*table), 2);
    QCOMPARE(windows.reporter.messages.size(), 1);
    QVERIFY(windows.reporter.messages.front().contains(QStringLiteral("строка 1")));

    // A topic name takes no line end.
    auto* name = child<QLineEdit>(editor, "topicNameEdit");
    name->setFocus();
    // typeText sends this as the Return key with a line feed as its text, which is what the field
    // has to keep out.
    typeText(name, QStringLiteral("\n"));
    QVERIFY(!name->text().contains(QLatin1Char('\n')));
}

void QuizEditorTest::undoAndRedoTakeEditsBackAndDoThemAgain()
{
    QuizFolder folder;
    folder.writeTaskFile(taskFile({{QStringLiteral("Тема"), QStringLiteral("t.bmp"), 5}}));
    const QByteArray before = fileBytes(folder.path() + QStringLiteral("/1.txt"));
    TrainerWindows windows(TrainerProgram::StartInEditor{quizInFolder(folder.path().toStdString())});
    QuizEditor& editor = shownEditor(windows);
    auto* table = child<QTableView>(editor, "itemsView");
    auto* topics = child<QListView>(editor, "topicsView");
    QCOMPARE(rows(*table), 5);
    QVERIFY(!editor.isWindowModified());

    // Row 2 is the third item, so this replaces "Ответ 3". The six letters typed into the cell
    // count as one edit for undo, not six.
    typeIntoCell(*table, 2, ItemsTableModel::AnswerColumn, QStringLiteral("другой"));
    table->setFocus();
    table->setCurrentIndex(table->model()->index(0, 0));
    // Delete removes the whole row of the current cell, here the first, and the edited row moves
    // up from index 2 to 1.
    QTest::keyClick(table, Qt::Key_Delete);
    QCOMPARE(rows(*table), 4);
    QTest::mouseClick(child<QPushButton>(editor, "addTopicButton"), Qt::LeftButton);
    QCOMPARE(topics->model()->rowCount(), 2);
    QVERIFY(editor.isWindowModified());

    // Three undos for three edits, last one first: the added topic, the deleted row, the changed
    // answer.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(topics->model()->rowCount(), 1);
    // With the added topic gone, the table shows the rows of the first topic again, the deleted
    // one among them.
    QCOMPARE(rows(*table), 5);
    QCOMPARE(table->model()->index(2, 1).data().toString(), QStringLiteral("Ответ 3"));
    // Undoing back to the state that was opened clears the modified mark; it does not count as a
    // further change.
    QVERIFY(!editor.isWindowModified());

    // Two redos bring back the answer and the deletion but not the third edit, so there is still
    // one topic. The first row is gone again: "Ответ 2" is now at index 0 and "другой" at index 1.
    QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(rows(*table), 4);
    QCOMPARE(table->model()->index(0, 1).data().toString(), QStringLiteral("Ответ 2"));
    QCOMPARE(table->model()->index(1, 1).data().toString(), QStringLiteral("другой"));
    QCOMPARE(topics->model()->rowCount(), 1);

    // Saved after its edits are undone, the file keeps its bytes.
    QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(editor.save());
    QCOMPARE(fileBytes(folder.path() + QStringLiteral("/1.txt")), before);
}

void QuizEditorTest::closingWithUnsavedChangesAsks_data()
{
    // "closed" is what close() must return, and "saved" tells whether 1.txt must differ
    // afterwards. Only "discard" sets them apart: the window closes and the file stays as it was.
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");
    QTest::newRow("save") << QMessageBox::Save << true << true;
    QTest::newRow("discard") << QMessageBox::Discard << true << false;
    QTest::newRow("cancel") << QMessageBox::Cancel << false << false;
}

void QuizEditorTest::closingWithUnsavedChangesAsks()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, closed);
    QFETCH(bool, saved);
    QuizFolder folder;
    folder.writeTaskFile(taskFile({{QStringLiteral("Тема"), QStringLiteral("t.bmp"), 5}}));
    const QByteArray before = fileBytes(folder.path() + QStringLiteral("/1.txt"));
    TrainerWindows windows(TrainerProgram::StartInEditor{quizInFolder(folder.path().toStdString())});
    QuizEditor& editor = shownEditor(windows);
    Answers answers;
    answers.saveChanges = answer;
    answerWith(editor, answers);

    // Unchanged, it closes without a question.
    QVERIFY(editor.close());
    QCOMPARE(answers.saveChangesAsked, 0);
    // close() has only hidden the editor, so the same object can be shown again for the second
    // half of the test.
    editor.show();

    editor.quiz().renameTopic(0, "Новое имя");
    // "[*]" is Qt's placeholder in a window title: an asterisk is shown in its place while the
    // window is marked as modified. Without it in the title, the mark set by setWindowModified
    // would not be seen there.
    QVERIFY(editor.windowTitle().contains(QStringLiteral("[*]")));
    QVERIFY(editor.isWindowModified());
    QCOMPARE(editor.close(), closed);
    QCOMPARE(answers.saveChangesAsked, 1);
    const QByteArray after = fileBytes(folder.path() + QStringLiteral("/1.txt"));
    QCOMPARE(after != before, saved);
    // Saved over an existing file, the text is expected in UTF-8 with a bare "\n", unlike the
    // Windows-1251 and "\r\n" of a quiz made from nothing.
    if (saved)
        QVERIFY(after.startsWith(QStringLiteral("Новое имя\n").toUtf8()));
}

void QuizEditorTest::aSaveThatFailsIsReportedAndKeepsTheOldFile()
{
    QuizFolder folder;
    const QString quiz = folder.path() + QStringLiteral("/викторина");
    QVERIFY(QDir().mkpath(quiz));
    // As root no folder is closed to writing, so a file system mounted
    // read-only stands for one.
    const bool root = ::geteuid() == 0;
    // The file system is first mounted writable, because 1.txt still has to be put in it; it is
    // made read-only only after the editor has opened the quiz. Where mounting is not allowed, the
    // test is skipped.
    if (root && ::mount("tmpfs", QFile::encodeName(quiz).constData(), "tmpfs", 0, "size=256k") != 0)
        QSKIP("No file system could be mounted here");
    // Set up right after the mount, because a failed check returns from the test at once. Locals
    // go in reverse order: the windows first, then this guard, and only then the quiz folder,
    // which by that time is unmounted and writable again. MNT_DETACH takes the mount away even if
    // a file in it is still open.
    const auto unmount = qScopeGuard([&] {
        if (root)
            ::umount2(QFile::encodeName(quiz).constData(), MNT_DETACH);
        QFile::setPermissions(quiz, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    const QByteArray before = taskFile({{QStringLiteral("Тема"), QStringLiteral("t.bmp"), 5}});
    {
        // The inner block closes the file, so its bytes are on disk before the editor reads them.
        // A file still open for writing would also keep the remount below from succeeding.
        QFile file(quiz + QStringLiteral("/1.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before);
    }

    TrainerWindows windows(TrainerProgram::StartInEditor{quizInFolder(quiz.toStdString())});
    QuizEditor& editor = shownEditor(windows);
    // Gives the editor an unsaved change, so that the save has something to write.
    editor.quiz().renameTopic(0, "Другая");
    // The editor's lock, an open file, would keep the file system from
    // being made read-only.
    editor.quiz().releaseLock();
    // For an ordinary user, taking away the folder's write permission is enough: no file can be
    // made, renamed or removed in it, though 1.txt itself stays writable. Root passes over such
    // permissions, so the mount is switched to read-only instead.
    if (root)
        QVERIFY(::mount("tmpfs", QFile::encodeName(quiz).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0);
    else
        QVERIFY(QFile::setPermissions(quiz, QFile::ReadOwner | QFile::ExeOwner));

    QVERIFY(!editor.save());
    QCOMPARE(windows.reporter.messages.size(), 1);
    QVERIFY2(windows.reporter.messages.front().contains(QStringLiteral("1.txt")),
             qPrintable(windows.reporter.messages.front()));
    QCOMPARE(fileBytes(quiz + QStringLiteral("/1.txt")), before);
    // Hidden files are listed too, so a temporary file left by the failed save would be found
    // here.
    QCOMPARE(QDir(quiz).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("1.txt")});
    // The change is still unsaved, and the editor must go on saying so, or the user could close it
    // and lose the edit.
    QVERIFY(editor.isWindowModified());
}

void QuizEditorTest::checksMarkRowsAndListWhatTheProgramWillDo()
{
    QuizFolder folder;
    folder.writeFeedbackPictures();
    folder.writePicture(QStringLiteral("basa/t.bmp"), Qt::green);
    // Three rows with the answers 1, 1 and 2: the second repeats the first, and the topic cannot
    // be started yet.
    folder.writeTaskFile(QByteArray("Тема\nt.bmp\nа-1\nб-1\nв-2\n#\n"));
    TrainerWindows windows(TrainerProgram::StartInEditor{quizInFolder(folder.path().toStdString())});
    QuizEditor& editor = shownEditor(windows);
    auto* table = child<QTableView>(editor, "itemsView");
    // The checks run in the background; the panel shows what they find.
    QTRY_VERIFY(!editor.problemTexts().isEmpty());

    const QStringList before = editor.problemTexts();
    // Messages number the rows from 1 and the model from 0, so "строка 2" is the row at index 1
    // below.
    QVERIFY2(before.filter(QStringLiteral("тему нельзя начать")).size() == 1, qPrintable(before.join('\n')));
    QVERIFY2(before.filter(QStringLiteral("строка 2: ответ «1» уже есть в строке 1:")).size() == 1, qPrintable(before.join('\n')));
    QVERIFY(table->model()->index(1, 0).data(Qt::DecorationRole).isValid());
    // Only the row that repeats an answer is marked, not the one that had it first.
    QVERIFY(!table->model()->index(0, 0).data(Qt::DecorationRole).isValid());

    // A long answer: the row tells where the program cuts it.
    const QString longAnswer = QStringLiteral("Ответ длиной в сорок символов, не меньше!");
    typeIntoCell(*table, 2, ItemsTableModel::AnswerColumn, longAnswer);
    // Runs the checks at once, so the lines below can read their results without waiting for the
    // background run.
    editor.checkNow();
    // The table keeps all 41 characters; the cut is only reported. The tooltip quotes what is left
    // of the answer, its first 30 characters, up to the comma after "символов", and closes the
    // quotation right there.
    QCOMPARE(table->model()->index(2, 1).data().toString(), longAnswer);
    QVERIFY(table->model()->index(2, 1).data(Qt::ToolTipRole).toString().contains(longAnswer.left(30) + "»"));
    QVERIFY(editor.problemTexts().filter(QStringLiteral("обрезан")).size() == 1);

    // Two more rows and another answer: the topic can start, the repeat is gone.
    editor.pasteRows(QStringLiteral("г\t3\nд\t4\n"));
    // The answers are now 1, 5, the long one, 3 and 4: five rows and no repeat, so both problems
    // must go, and the mark on the second row with them.
    typeIntoCell(*table, 1, ItemsTableModel::AnswerColumn, QStringLiteral("5"));
    editor.checkNow();
    const QStringList after = editor.problemTexts();
    QVERIFY2(after.filter(QStringLiteral("тему нельзя начать")).isEmpty(), qPrintable(after.join('\n')));
    QVERIFY2(after.filter(QStringLiteral("уже есть")).isEmpty(), qPrintable(after.join('\n')));
    QVERIFY(!table->model()->index(1, 0).data(Qt::DecorationRole).isValid());
}

void QuizEditorTest::everyControlIsNamedAndCellsHaveTheirColumnHeader()
{
    QuizFolder folder;
    folder.writeTaskFile(taskFile({{QStringLiteral("Тема"), QStringLiteral("t.bmp"), 5}}));
    TrainerWindows windows(TrainerProgram::StartInEditor{quizInFolder(folder.path().toStdString())});
    QuizEditor& editor = shownEditor(windows);

    for (QWidget* control : editor.findChildren<QWidget*>()) {
        // Checks only what the keyboard can reach: hidden, disabled and unfocusable widgets are
        // passed over, as are splitter handles and scroll bars. isVisibleTo asks about visibility
        // within the editor, whatever the state of the editor itself.
        if (!control->isVisibleTo(&editor) || control->focusPolicy() == Qt::NoFocus || !control->isEnabled()
            || control->inherits("QSplitterHandle") || control->inherits("QScrollBar"))
            continue;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        QVERIFY(accessible);
        // The class name is printed on failure, since a control without a name has little else to
        // be found by.
        QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(), control->metaObject()->className());
    }

    auto* table = child<QTableView>(editor, "itemsView");
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(table);
    QVERIFY(accessible && accessible->tableInterface());
    // Row and column count from 0, so this is the answer of the third item, "Ответ 3".
    QAccessibleInterface* cell = accessible->tableInterface()->cellAt(2, 1);
    QVERIFY(cell && cell->tableCellInterface());
    QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("Ответ 3"));
    // The toolkit makes the header cells anew for each call and leaves them
    // to the caller, who hands them to its cache to be deleted.
    const QList<QAccessibleInterface*> headers = cell->tableCellInterface()->columnHeaderCells();
    // An interface is deleted by its id in the cache, and registering it is what gives that id.
    // The guard does this even when one of the checks below fails and returns early.
    const auto deleteHeaders = qScopeGuard([&headers] {
        for (QAccessibleInterface* header : headers)
            QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(header));
    });
    QCOMPARE(headers.size(), 1);
    QCOMPARE(headers.front()->text(QAccessible::Name), QStringLiteral("Ответ"));
}

void QuizEditorTest::importsACsvFileAsANewTopic()
{
    QuizFolder folder;
    // Windows-1251, semicolons, a quoted field with a semicolon and a
    // doubled quote in it.
    QByteArray csv;
    for (int k = 1; k <= 4; ++k)
        csv += windows1251("Вопрос " + std::to_string(k) + ";Ответ " + std::to_string(k) + "\r\n");
    // In the file this line reads "Вопрос; пятый";"Ответ ""5""". The semicolon inside the quotes
    // does not part the fields, and the doubled quotes stand for single ones, which gives the
    // answer Ответ "5".
    csv += windows1251("\"Вопрос; пятый\";\"Ответ \"\"5\"\"\"\r\n");
    folder.writeFile(QStringLiteral("вопросы.csv"), csv);
    // No task file is written in this folder, so the one topic counted below can only come from
    // the import.
    TrainerWindows windows(TrainerProgram::StartInEditor{quizInFolder((folder.path() + "/quiz").toStdString())});
    QuizEditor& editor = shownEditor(windows);

    editor.importTable(folder.path() + QStringLiteral("/вопросы.csv"));
    QVERIFY2(windows.reporter.messages.isEmpty(), qPrintable(windows.reporter.messages.join('\n')));
    QCOMPARE(editor.quiz().topicCount(), 1);
    // The topic is named after the file, without its ".csv".
    QCOMPARE(editor.quiz().topic(0).name, std::string("вопросы"));
    QCOMPARE(editor.quiz().itemCount(0), 5);
    QCOMPARE(editor.quiz().topic(0).items[4].question(), std::string("Вопрос; пятый"));
    QCOMPARE(editor.quiz().topic(0).items[4].answer(), std::string("Ответ \"5\""));

    // One step undoes the import.
    QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
    // A single undo takes away all five rows together, not one row at a time.
    QCOMPARE(editor.quiz().itemCount(0), 0);
}

void QuizEditorTest::textBeingTypedInACellOutlivesTheChecks()
{
    QuizFolder folder;
    TrainerWindows windows(TrainerProgram::StartInEditor{quizInFolder(folder.path().toStdString())});
    QuizEditor& editor = shownEditor(windows);
    QTest::mouseClick(child<QPushButton>(editor, "addTopicButton"), Qt::LeftButton);
    auto* table = child<QTableView>(editor, "itemsView");
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Insert);
    // The new row is checked while it is still empty, so that the checks after the answer is set
    // have something different to say about it.
    editor.checkNow();

    table->setCurrentIndex(table->model()->index(0, ItemsTableModel::QuestionColumn));
    typeText(table, QStringLiteral("F"));
    // The typed "F" has opened the cell's editor, and the pointer kept here is used until Return.
    // If a check closed that editor or built it anew, the letters sent later would not reach the
    // cell.
    QWidget* cellEditor = QApplication::focusWidget();
    typeText(cellEditor, QStringLiteral("r"));
    // The row changes, and the checks find other problems on it, while
    // the cell is still open.
    editor.quiz().setItemText(0, 0, EditedQuiz::Field::Answer, "Париж");
    editor.checkNow();
    typeText(cellEditor, QStringLiteral("ance"));
    QTest::keyClick(cellEditor, Qt::Key_Return);
    QCoreApplication::processEvents();
    // "F", "r" and "ance" were typed before and after the checks and must come out as one word.
    // Ending the cell must not put back the old, empty answer beside it either.
    QCOMPARE(table->model()->index(0, 0).data().toString(), QStringLiteral("France"));
    QCOMPARE(table->model()->index(0, 1).data().toString(), QStringLiteral("Париж"));
}

void QuizEditorTest::aCellShowsTheStartOfALongTextAndEditsItWhole()
{
    // The answer read from a Windows-1251 file, the question typed in.
    const QString longAnswer = QString(299, QChar(u'ж')) + QStringLiteral("юя");
    QuizFolder folder;
    folder.writeTaskFile(windows1251("Тема\nt.bmp\nв-" + longAnswer.toStdString() + "\n#\n"));
    TrainerWindows windows(TrainerProgram::StartInEditor{quizInFolder(folder.path().toStdString())});
    QuizEditor& editor = shownEditor(windows);
    auto* table = child<QTableView>(editor, "itemsView");
    const QString longQuestion = QString(300, QChar(u'q'));
    typeIntoCell(*table, 0, ItemsTableModel::QuestionColumn, longQuestion + QStringLiteral("r"));

    const QAbstractItemModel& model = *table->model();
    // The display text is the first 300 characters and an ellipsis, while the edit role gives the
    // whole text. A cell editor filled from the display text would lose the end of the answer and
    // save the ellipsis as part of it.
    QCOMPARE(model.index(0, 1).data().toString(), longAnswer.left(300) + QStringLiteral("…"));
    QCOMPARE(model.index(0, 1).data(Qt::EditRole).toString(), longAnswer);
    // The question is also 301 characters long, 300 of "q" and an "r", so a text typed in is held
    // to the same limit as one read from a file.
    QCOMPARE(model.index(0, 0).data().toString(), longQuestion + QStringLiteral("…"));
    QCOMPARE(model.index(0, 0).data(Qt::EditRole).toString(), longQuestion + QStringLiteral("r"));
}

void QuizEditorTest::rowsShowTheProblemsOfTheTopicChosen()
{
    QuizFolder folder;
    // The answers differ in the first topic, 1 and 2, and repeat in the second, 3 and 3. Both
    // topics have two rows, so a mark kept by row number alone would show up in the wrong topic.
    folder.writeTaskFile(QByteArray("Один\nt.bmp\nа-1\nб-2\n#\nДва\nt.bmp\nв-3\nг-3\n#\n"));
    TrainerWindows windows(TrainerProgram::StartInEditor{quizInFolder(folder.path().toStdString())});
    QuizEditor& editor = shownEditor(windows);
    editor.checkNow();
    auto* topics = child<QListView>(editor, "topicsView");
    auto* table = child<QTableView>(editor, "itemsView");
    // The mark is the icon in the question's column; a row without problems gives no valid value
    // for it.
    const auto marked = [table](int row) { return table->model()->index(row, 0).data(Qt::DecorationRole).isValid(); };

    // The checks have already covered both topics, but the first one is on show, and its second
    // row must not take the mark meant for the second topic.
    QVERIFY(!marked(0) && !marked(1));
    topics->setCurrentIndex(topics->model()->index(1, 0));
    QVERIFY(!marked(0));
    QVERIFY(marked(1));  // the answer of the row before, again
    QVERIFY(table->model()->index(1, 0).data(Qt::ToolTipRole).toString().contains(QStringLiteral("уже есть")));
    topics->setCurrentIndex(topics->model()->index(0, 0));
    // Going back to the first topic must clear the mark again, with no new check run in between.
    QVERIFY(!marked(0) && !marked(1));
}

QTEST_MAIN(QuizEditorTest)
#include "QuizEditorTest.moc"
