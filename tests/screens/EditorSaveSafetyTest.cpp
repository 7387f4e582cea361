// The quiz editor's saves through its widgets, when something else touches
// the quiz: another program changing the task file, a second editor on the
// same quiz, links out of the quiz folder, a folder that has another
// picture of a topic's picture name, a disk too full for a new quiz, and a
// save with nothing to save.

#include "NamedChild.h"
#include "QuizFolder.h"
#include "RecordingErrorReporter.h"
#include "TrainerWindows.h"
#include "screens/ItemsTableModel.h"
#include "screens/QuizEditor.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLockFile>
#include <QPushButton>
#include <QSaveFile>
#include <QStatusBar>
#include <QTableView>
#include <QTest>

#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace trainer;
using namespace trainer::testing;

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives a marker instead of empty bytes, so it is not mistaken
    // for an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Lists the folder and its subfolders as paths relative to it, such as «basa» and then
// «basa/x.bmp». Hidden entries are included, and QDir::System is needed because without it QDir
// leaves out links that lead nowhere, which one of the tests creates.
QStringList entriesOf(const QString& folder)
{
    QStringList entries;
    const QDir dir(folder);
    for (const QString& entry :
         dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name)) {
        entries << entry;
        // isDir follows links, so links are ruled out separately. A linked folder is listed as an
        // entry but not entered, which keeps the listing inside the folder it was asked for.
        if (QFileInfo(dir.filePath(entry)).isDir() && !QFileInfo(dir.filePath(entry)).isSymLink())
            for (const QString& inner : entriesOf(dir.filePath(entry)))
                entries << entry + QLatin1Char('/') + inner;
    }
    return entries;
}

// What a save that writes nothing leaves as it was: each file's inode,
// size and time of change.
QStringList identitiesOf(const QString& folder)
{
    QStringList identities;
    for (const QString& entry : entriesOf(folder)) {
        struct stat file {};
        // lstat describes a link itself and not its target, so a link replaced by a plain file
        // shows as a change. The inode tells a file replaced by renaming, and the nanoseconds tell
        // one rewritten in place within the same second.
        if (::lstat(QFile::encodeName(QDir(folder).filePath(entry)).constData(), &file) == 0)
            identities << QStringLiteral("%1 %2 %3 %4.%5")
                              .arg(entry)
                              .arg(file.st_ino)
                              .arg(file.st_size)
                              .arg(file.st_mtim.tv_sec)
                              .arg(file.st_mtim.tv_nsec);
    }
    return identities;
}

// Answers to the editor's dialogs, as a test gives them.
struct Answers {
    QString picture;
    // Left empty, the «save as» question is answered as if the user had cancelled it.
    QString saveAsFolder;
    // Discard lets a test close an editor with unsaved edits without saving them.
    QMessageBox::StandardButton saveChanges = QMessageBox::Discard;
    QuizEditor::ChangedFileAnswer changedFile = QuizEditor::ChangedFileAnswer::Cancel;
    // Counts how often the editor asked about a changed file, so a test can check that it asked
    // once, or not at all.
    int changedFileAsked = 0;
};

// The callbacks hold a reference to `answers` and read it when a question is asked, so a field
// changed after this call still takes effect. The confirm question is always answered yes.
void answerWith(QuizEditor& editor, Answers& answers)
{
    QuizEditor::Questions questions;
    questions.saveAs = [&answers](QWidget&, const EditedQuiz&) {
        // Both branches spell out std::optional, since the conditional operator needs one common
        // type.
        return answers.saveAsFolder.isEmpty()
                   ? std::optional<QuizEditor::SaveAsAnswer>()
                   : std::optional(QuizEditor::SaveAsAnswer{answers.saveAsFolder, std::nullopt});
    };
    questions.picture = [&answers](QWidget&) { return answers.picture; };
    questions.table = [](QWidget&) { return QString(); };
    questions.saveChanges = [&answers](QWidget&) { return answers.saveChanges; };
    questions.confirm = [](QWidget&, const QString&) { return true; };
    questions.changedFile = [&answers](QWidget&, const QString&) {
        ++answers.changedFileAsked;
        return answers.changedFile;
    };
    editor.setQuestions(std::move(questions));
}

// Sends each character together with its own text, so that Cyrillic letters arrive as typed. The
// key code is the code point of the upper-case letter, which for Latin letters is the Qt key
// itself: «a» gives 0x41, Qt::Key_A.
void typeText(QWidget* widget, const QString& text)
{
    for (const QChar character : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(character.toUpper().unicode()), QString(character),
                            Qt::NoModifier);
}

// Types `text` into the cell at `row`, `column` of the editor's table, as a
// user does.
void typeIntoCell(QuizEditor& editor, int row, int column, const QString& text)
{
    // The first character goes to the table, which opens a cell editor on it. The rest goes to
    // that cell editor, and Return commits the text. For «Мой» the table gets «М» and the cell
    // editor gets «ой».
    auto* table = child<QTableView>(editor, "itemsView");
    // With two editors open the other one may be active, so the window is activated on each call.
    editor.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    table->setFocus();
    table->setCurrentIndex(table->model()->index(row, column));
    typeText(table, text.left(1));
    // Looked up only after the first character, because the cell editor does not exist, and so has
    // no focus, before it.
    QWidget* cellEditor = QApplication::focusWidget();
    typeText(cellEditor, text.mid(1));
    QTest::keyClick(cellEditor, Qt::Key_Return);
    // Lets work queued by the commit run before the caller looks at the quiz or saves it.
    QCoreApplication::processEvents();
}

// Saves by the shortcut and not by a direct call. The window has to be active for the shortcut to
// reach it.
void pressSave(QuizEditor& editor)
{
    editor.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    QTest::keyClick(&editor, Qt::Key_S, Qt::ControlModifier);
}

QuizEditor& shownEditor(TrainerWindows& windows)
{
    windows.program.show();
    QuizEditor& editor = *windows.program.editor();
    editor.activateWindow();
    // This function returns a reference, so it stops the program by qFatal where the void helpers
    // above can use QVERIFY.
    if (!QTest::qWaitForWindowActive(&editor))
        qFatal("the editor does not become active");
    return editor;
}

// Writes `bytes` over the file as another program may: in place, keeping
// the file's time of change, so that only its bytes tell.
void changeKeepingItsTime(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Read before the file is written, since the write itself moves the time of change.
    const QDateTime time = QFileInfo(path).lastModified();
    // ReadWrite opens the file without emptying it, so it stays the same file with the same inode.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QCOMPARE(file.write(bytes), bytes.size());
    // Cuts off what is left of the old contents when the new bytes are fewer.
    file.resize(bytes.size());
    // Has to come after the write and the resize, as either would set the time anew.
    QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
}

}  // namespace

// Qt Test runs a slot once for each row added by the slot of the same name ending in _data. Each
// test makes its own folder, program windows and answers, so none depends on what another left
// behind.
class EditorSaveSafetyTest : public QObject {
    Q_OBJECT

private slots:
    void aFileChangedOnDiskIsNotSavedOverUnasked_data();
    void aFileChangedOnDiskIsNotSavedOverUnasked();
    void anUneditedQuizFollowsItsFileOnDisk();
    void savingWithNoEditTouchesNoFile();
    void aSecondEditorIsToldAndCannotSaveOverTheFirstUnasked();
    void aLockLeftByAnEditorThatCrashedIsTakenOver();
    void noSaveWritesOutOfTheQuizThroughALink_data();
    void noSaveWritesOutOfTheQuizThroughALink();
    void saveAsCopiesATopicPictureBesideAnotherOfItsName();
    void aNewQuizThatCannotBeSavedWholeLeavesNothingBehind_data();
    void aNewQuizThatCannotBeSavedWholeLeavesNothingBehind();
    void aSharedQuizSavedByAnotherOfItsGroupStaysTheGroups();
};

// One row for each answer to the question about a changed file, matching the three cases of the
// switch in the test.
void EditorSaveSafetyTest::aFileChangedOnDiskIsNotSavedOverUnasked_data()
{
    QTest::addColumn<QuizEditor::ChangedFileAnswer>("answer");
    QTest::newRow("cancel") << QuizEditor::ChangedFileAnswer::Cancel;
    QTest::newRow("read it again") << QuizEditor::ChangedFileAnswer::Reload;
    QTest::newRow("save over it") << QuizEditor::ChangedFileAnswer::SaveOver;
}

void EditorSaveSafetyTest::aFileChangedOnDiskIsNotSavedOverUnasked()
{
    QFETCH(QuizEditor::ChangedFileAnswer, answer);
    QuizFolder folder;
    folder.writeTaskFile(taskFile({{QStringLiteral("Тема"), QStringLiteral("t.bmp"), 5}}));
    const QString path = folder.path() + QStringLiteral("/1.txt");
    TrainerWindows windows(TrainerProgram::StartInEditor{quizInFolder(folder.path().toStdString())});
    QuizEditor& editor = shownEditor(windows);
    Answers answers;
    answers.changedFile = answer;
    answerWith(editor, answers);
    // The edit has to come before the change on disk. An unedited quiz would take over the new
    // file by itself, and the save would have nothing to ask about.
    typeIntoCell(editor, 0, ItemsTableModel::AnswerColumn, QStringLiteral("Мой"));

    // Another program changes one answer: same size, same time of change.
    QByteArray theirs = fileBytes(path);
    // One digit for another keeps the length, and changeKeepingItsTime keeps the time, so the
    // change can be noticed only by comparing contents.
    theirs.replace("Ответ 3", "Ответ 9");
    changeKeepingItsTime(path, theirs);
    pressSave(editor);

    QCOMPARE(answers.changedFileAsked, 1);
    const auto* table = child<QTableView>(editor, "itemsView");
    const auto cell = [table](int row) { return table->model()->index(row, ItemsTableModel::AnswerColumn).data().toString(); };
    switch (answer) {
    case QuizEditor::ChangedFileAnswer::Cancel:
        // Cancelling the question cancels the save: the file stays as the other program left it,
        // and the edit stays unsaved in the editor.
        QCOMPARE(fileBytes(path), theirs);
        QVERIFY(editor.isWindowModified());
        QCOMPARE(cell(0), QStringLiteral("Мой"));
        break;
    case QuizEditor::ChangedFileAnswer::Reload:
        QCOMPARE(fileBytes(path), theirs);
        QVERIFY(!editor.isWindowModified());
        // Row 0 loses the teacher's «Мой» and shows the file's text again, while row 2 shows what
        // the other program wrote.
        QCOMPARE(cell(0), QStringLiteral("Ответ 1"));
        QCOMPARE(cell(2), QStringLiteral("Ответ 9"));
        // The edits went with the history.
        QVERIFY(!editor.quiz().history().canUndo());
        break;
    case QuizEditor::ChangedFileAnswer::SaveOver:
        QVERIFY(!editor.isWindowModified());
        // The editor's version is written whole: its own edit is there, and the other program's
        // «Ответ 9» has given way to «Ответ 3» again.
        QVERIFY(fileBytes(path).contains("Вопрос 1-Мой\n"));
        QVERIFY(fileBytes(path).contains("Ответ 3"));
        // Saved over, the file is the editor's own: the next save asks nothing.
        typeIntoCell(editor, 1, ItemsTableModel::AnswerColumn, QStringLiteral("Ещё"));
        pressSave(editor);
        // Still 1, counting the question from the first save.
        QCOMPARE(answers.changedFileAsked, 1);
        QVERIFY(fileBytes(path).contains("Вопрос 2-Ещё\n"));
        break;
    }
    // None of the three answers is an error, so nothing may have been reported.
    QVERIFY2(windows.reporter.messages.isEmpty(), qPrintable(windows.reporter.messages.join('\n')));
}

void EditorSaveSafetyTest::anUneditedQuizFollowsItsFileOnDisk()
{
    QuizFolder folder;
    folder.writeTaskFile(taskFile({{QStringLiteral("Тема"), QStringLiteral("t.bmp"), 5}}));
    const QString path = folder.path() + QStringLiteral("/1.txt");
    TrainerWindows windows(TrainerProgram::StartInEditor{quizInFolder(folder.path().toStdString())});
    QuizEditor& editor = shownEditor(windows);
    Answers answers;
    answerWith(editor, answers);
    const auto* table = child<QTableView>(editor, "itemsView");
    const auto cell = [table](int row) { return table->model()->index(row, ItemsTableModel::AnswerColumn).data().toString(); };

    // Replaced whole, as a program that saves safely does, then in place.
    QSaveFile replaced(path);
    // QSaveFile writes a temporary file and renames it over the path on commit, so the path
    // afterwards leads to another inode. The in-place change further down shows that the editor
    // goes on following the path after such a replacement.
    QVERIFY(replaced.open(QIODevice::WriteOnly));
    replaced.write(taskFile({{QStringLiteral("Тема"), QStringLiteral("t.bmp"), 6}}));
    QVERIFY(replaced.commit());
    // The editor learns of the change through the event loop, so the comparison is retried until
    // it holds or times out.
    QTRY_COMPARE(table->model()->rowCount(), 6);
    // Taking over the file is not an edit, so the quiz still counts as unmodified.
    QVERIFY(!editor.isWindowModified());
    QByteArray changed = fileBytes(path);
    changed.replace("Ответ 3", "Ответ 9");
    // Size and time stay the same here too, so the editor has to look at the contents to see the
    // change.
    changeKeepingItsTime(path, changed);
    QTRY_COMPARE(cell(2), QStringLiteral("Ответ 9"));

    // Edited, the quiz stays as the teacher has it, and she is told.
    typeIntoCell(editor, 0, ItemsTableModel::AnswerColumn, QStringLiteral("Мой"));
    folder.writeTaskFile(taskFile({{QStringLiteral("Тема"), QStringLiteral("t.bmp"), 7}}));
    QTRY_VERIFY(editor.statusBar()->currentMessage().contains(QStringLiteral("редактор спросит")));
    // The file now has 7 rows, but the editor keeps the 6 it had, together with the edit in row 0.
    QCOMPARE(table->model()->rowCount(), 6);
    QCOMPARE(cell(0), QStringLiteral("Мой"));
    QVERIFY(editor.isWindowModified());
    // Being told is a message in the status bar only. The dialog is left for the moment of saving.
    QCOMPARE(answers.changedFileAsked, 0);
}

void EditorSaveSafetyTest::savingWithNoEditTouchesNoFile()
{
    QuizFolder folder;
    folder.writeQuiz({{QStringLiteral("Тема"), QStringLiteral("t.bmp"), 5}});
    folder.writeFeedbackPictures();
    // A file the writer would not write back byte for byte: mixed line ends.
    QByteArray bytes = fileBytes(folder.path() + QStringLiteral("/1.txt"));
    // Only the first line end becomes CR LF and the others stay LF, so writing the quiz out in one
    // style would change the bytes.
    bytes.replace(bytes.indexOf('\n'), 1, "\r\n");
    folder.writeTaskFile(bytes);
    TrainerWindows windows(TrainerProgram::StartInEditor{quizInFolder(folder.path().toStdString())});
    QuizEditor& editor = shownEditor(windows);
    Answers answers;
    answerWith(editor, answers);
    // Taken with the editor already open, so that the lock file it holds is part of both lists.
    const QStringList before = identitiesOf(folder.path());
    // A write would show in the time of change.
    QTest::qWait(20);

    pressSave(editor);
    // Equal inodes, sizes and times show that no file was rewritten, not even with the same
    // contents, and that none was added or removed.
    QCOMPARE(identitiesOf(folder.path()), before);
    QVERIFY(editor.statusBar()->currentMessage().contains(QStringLiteral("Изменений нет")));

    // An edit undone leaves nothing to save either.
    typeIntoCell(editor, 0, ItemsTableModel::AnswerColumn, QStringLiteral("Мой"));
    QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
    // Undoing the one edit brings the quiz back to its saved state, so the second save has to
    // behave like the first.
    QVERIFY(!editor.isWindowModified());
    pressSave(editor);
    QCOMPARE(identitiesOf(folder.path()), before);
    QCOMPARE(fileBytes(folder.path() + QStringLiteral("/1.txt")), bytes);
    QVERIFY2(windows.reporter.messages.isEmpty(), qPrintable(windows.reporter.messages.join('\n')));
}

void EditorSaveSafetyTest::aSecondEditorIsToldAndCannotSaveOverTheFirstUnasked()
{
    QuizFolder folder;
    folder.writeTaskFile(taskFile({{QStringLiteral("Тема"), QStringLiteral("t.bmp"), 5}}));
    const QString path = folder.path() + QStringLiteral("/1.txt");
    // The lock is a file beside the task file, named after it with .lock added.
    const QString lock = path + QStringLiteral(".lock");
    TrainerWindows windows(TrainerProgram::StartInEditor{quizInFolder(folder.path().toStdString())});
    QuizEditor& first = shownEditor(windows);
    Answers firstAnswers;
    answerWith(first, firstAnswers);
    QVERIFY(QFileInfo::exists(lock));
    QVERIFY(windows.reporter.messages.isEmpty());
    // An editor stays open for hours; its lock does not grow stale.
    {
        // The braces close the file before the second editor looks at the lock.
        QFile held(lock);
        QVERIFY(held.open(QIODevice::ReadWrite));
        // Makes the lock look three hours old, 3 × 3600 = 10800 seconds. By default QLockFile
        // treats a lock as stale after 30 seconds, even when its holder still runs, so with that
        // default the second editor could take this one over.
        QVERIFY(held.setFileTime(QDateTime::currentDateTime().addSecs(-3 * 3600), QFileDevice::FileModificationTime));
    }

    RecordingErrorReporter secondReporter;
    // Built directly and not through the program, with a reporter of its own, so the messages of
    // the two editors stay apart.
    QuizEditor second(EditedQuiz::open(quizInFolder(folder.path().toStdString())), secondReporter);
    Answers secondAnswers;
    answerWith(second, secondAnswers);
    second.show();
    QCOMPARE(secondReporter.messages.size(), 1);
    QVERIFY2(secondReporter.messages.front().contains(QStringLiteral("уже открыта в другом редакторе")),
             qPrintable(secondReporter.messages.front()));
    // The message names the process that holds the lock. Both editors run in this test, so that is
    // its own process id.
    QVERIFY(secondReporter.messages.front().contains(QString::number(QCoreApplication::applicationPid())));

    // Both edit; the second saves first.
    typeIntoCell(first, 0, ItemsTableModel::AnswerColumn, QStringLiteral("Первый"));
    typeIntoCell(second, 1, ItemsTableModel::AnswerColumn, QStringLiteral("Второй"));
    pressSave(second);
    // The file is still as the second editor read it, so its save has nothing to ask, although it
    // does not hold the lock.
    QCOMPARE(secondAnswers.changedFileAsked, 0);
    const QByteArray secondSaved = fileBytes(path);
    QVERIFY(secondSaved.contains("Вопрос 2-Второй\n"));

    pressSave(first);
    // Holding the lock does not spare the first editor the question: the file has changed since it
    // was read. The default answer, Cancel, then keeps the second editor's save and leaves the
    // first one's edit unsaved.
    QCOMPARE(firstAnswers.changedFileAsked, 1);
    QCOMPARE(fileBytes(path), secondSaved);
    QVERIFY(first.isWindowModified());

    // The lock goes with the editor that holds it.
    QVERIFY(first.close());
    // The first editor had unsaved edits, and the default answer Discard let it close. The lock
    // goes even though the second editor is still open.
    QVERIFY(!QFileInfo::exists(lock));
    QVERIFY(second.close());
    QVERIFY(windows.reporter.messages.isEmpty());
}

void EditorSaveSafetyTest::aLockLeftByAnEditorThatCrashedIsTakenOver()
{
    QuizFolder folder;
    folder.writeTaskFile(taskFile({{QStringLiteral("Тема"), QStringLiteral("t.bmp"), 5}}));
    const QString lock = folder.path() + QStringLiteral("/1.txt.lock");
    // A process that takes the lock and ends without giving it back.
    const pid_t crashed = ::fork();
    if (crashed == 0) {
        // The child leaves by _exit, which runs no destructors, so QLockFile does not remove its
        // file. That is how a crash would leave it. The exit code tells whether the lock was
        // taken.
        QLockFile taken(lock);
        ::_exit(taken.tryLock(0) ? 0 : 1);
    }
    int status = -1;
    // Waiting also reaps the child. Until then its process id would still exist, and the lock
    // would look as if its holder were alive.
    QCOMPARE(::waitpid(crashed, &status, 0), crashed);
    // A status of 0 means a normal exit with code 0, so the child did take the lock.
    QCOMPARE(status, 0);
    QVERIFY(QFileInfo::exists(lock));

    TrainerWindows windows(TrainerProgram::StartInEditor{quizInFolder(folder.path().toStdString())});
    QuizEditor& editor = shownEditor(windows);
    QVERIFY2(windows.reporter.messages.isEmpty(), qPrintable(windows.reporter.messages.join('\n')));
    QVERIFY(!editor.quiz().otherEditor());
    qint64 holder = 0;
    QString host;
    QString program;
    // Reads who holds the lock without trying to take it. The holder has to be this process now,
    // not the child that ended.
    QVERIFY(QLockFile(lock).getLockInfo(&holder, &host, &program));
    QCOMPARE(holder, QCoreApplication::applicationPid());
}

// Each row names what is a link inside the quiz and how the report must begin: the task file, a
// single picture, and the whole picture folder.
void EditorSaveSafetyTest::noSaveWritesOutOfTheQuizThroughALink_data()
{
    QTest::addColumn<QString>("linked");
    QTest::addColumn<QString>("reported");
    QTest::newRow("task file") << QStringLiteral("1.txt") << QStringLiteral("Викторина не сохранена");
    QTest::newRow("quiz window picture replaced") << QStringLiteral("basa/x.bmp")
                                                  << QStringLiteral("Картинка не заменена");
    QTest::newRow("topic picture chosen into a linked folder") << QStringLiteral("basa")
                                                               << QStringLiteral("Картинка не добавлена");
}

void EditorSaveSafetyTest::noSaveWritesOutOfTheQuizThroughALink()
{
    QFETCH(QString, linked);
    QFETCH(QString, reported);
    QuizFolder folder;
    const QString quiz = folder.path() + QStringLiteral("/quiz");
    const QString outside = folder.path() + QStringLiteral("/outside");
    // Outside the quiz there is a target for each kind of link, so that no link is dangling and a
    // write through it would succeed unnoticed.
    folder.writeFile(QStringLiteral("outside/1.txt"), taskFile({{QStringLiteral("Чужая"), QStringLiteral("t.bmp"), 5}}));
    folder.writePicture(QStringLiteral("outside/x.bmp"), Qt::green);
    folder.writePicture(QStringLiteral("outside/basa/x.bmp"), Qt::green);
    folder.writePicture(QStringLiteral("chosen/кот.bmp"), Qt::red);
    QVERIFY(QDir().mkpath(quiz));
    // The link takes the place of the real file or folder, so that one is not created here.
    // QFile::link does not overwrite an existing name.
    if (linked != QStringLiteral("1.txt"))
        folder.writeFile(QStringLiteral("quiz/1.txt"), taskFile({{QStringLiteral("Тема"), QStringLiteral("t.bmp"), 5}}));
    if (linked != QStringLiteral("basa"))
        QVERIFY(QDir().mkpath(quiz + QStringLiteral("/basa")));
    // The target is chosen so that each link leads to its own kind: «basa» to the folder
    // outside/basa, «basa/x.bmp» to outside/x.bmp and «1.txt» to outside/1.txt.
    const QString outsideName = linked == QStringLiteral("basa") ? QStringLiteral("basa") : QFileInfo(linked).fileName();
    QVERIFY(QFile::link(QDir(outside).filePath(outsideName), QDir(quiz).filePath(linked)));
    const QStringList before = identitiesOf(outside);

    TrainerWindows windows(TrainerProgram::StartInEditor{quizInFolder(quiz.toStdString())});
    QuizEditor& editor = shownEditor(windows);
    Answers answers;
    answers.picture = folder.path() + QStringLiteral("/chosen/кот.bmp");
    answerWith(editor, answers);
    // Each kind of link is met by a different way of writing: saving an edit, replacing a quiz
    // window picture, or adding a topic picture.
    if (linked == QStringLiteral("1.txt")) {
        typeIntoCell(editor, 0, ItemsTableModel::AnswerColumn, QStringLiteral("Мой"));
        pressSave(editor);
    } else if (linked == QStringLiteral("basa/x.bmp")) {
        child<QAction>(editor, "feedbackPictureAction1")->trigger();
    } else {
        QTest::mouseClick(child<QPushButton>(editor, "choosePictureButton"), Qt::LeftButton);
    }

    QCOMPARE(windows.reporter.messages.size(), 1);
    const QString message = windows.reporter.messages.front();
    QVERIFY2(message.startsWith(reported) && message.contains(QStringLiteral("за пределы папки викторины")),
             qPrintable(message));
    // Compares inodes and times as well as names, so a target rewritten with the same bytes would
    // also fail.
    QCOMPARE(identitiesOf(outside), before);
    // The link must survive. A save that renames a new file into place would leave the outside
    // untouched but turn the link into a plain file.
    QVERIFY(QFileInfo(QDir(quiz).filePath(linked)).isSymLink());
}

void EditorSaveSafetyTest::saveAsCopiesATopicPictureBesideAnotherOfItsName()
{
    QuizFolder folder;
    folder.writePicture(QStringLiteral("мой/basa/кот.bmp"), Qt::red);
    // Both topics name the same picture, so that the test can tell one shared copy from a copy for
    // each topic.
    folder.writeFile(QStringLiteral("мой/1.txt"),
                     taskFile({{QStringLiteral("Первая"), QStringLiteral("кот.bmp"), 5},
                               {QStringLiteral("Вторая"), QStringLiteral("кот.bmp"), 5}}));
    // The folder saved into holds another quiz, whose picture has the same name but other
    // contents.
    folder.writePicture(QStringLiteral("чужой/basa/кот.bmp"), Qt::blue);
    folder.writeFile(QStringLiteral("чужой/1.txt"), taskFile({{QStringLiteral("Чужая"), QStringLiteral("кот.bmp"), 5}}));
    const QString theirs = folder.path() + QStringLiteral("/чужой");
    const QByteArray ours = fileBytes(folder.path() + QStringLiteral("/мой/basa/кот.bmp"));
    const QByteArray theirPicture = fileBytes(theirs + QStringLiteral("/basa/кот.bmp"));
    TrainerWindows windows(
        TrainerProgram::StartInEditor{quizInFolder((folder.path() + QStringLiteral("/мой")).toStdString())});
    QuizEditor& editor = shownEditor(windows);
    Answers answers;
    answers.saveAsFolder = theirs;
    answerWith(editor, answers);

    QVERIFY(editor.saveAs());
    QVERIFY2(windows.reporter.messages.isEmpty(), qPrintable(windows.reporter.messages.join('\n')));
    // The picture already there is left as it was, and ours goes beside it under a new name.
    QCOMPARE(fileBytes(theirs + QStringLiteral("/basa/кот.bmp")), theirPicture);
    const std::string renamed = editor.quiz().topic(0).picture;
    QVERIFY(renamed != "кот.bmp");
    // The second topic has to follow the first to the new name, or it would show the other quiz's
    // picture.
    QCOMPARE(editor.quiz().topic(1).picture, renamed);
    QCOMPARE(fileBytes(theirs + QStringLiteral("/basa/") + QString::fromStdString(renamed)), ours);
    // One copy for both topics, and the task file names it.
    QCOMPARE(QDir(theirs + QStringLiteral("/basa")).entryList(QDir::Files).size(), 2);
    // The name is searched for as a whole line, with the line ends around it, once for each of the
    // two topics.
    QCOMPARE(fileBytes(theirs + QStringLiteral("/1.txt")).count(("\n" + renamed + "\n").c_str()), 2);
    QCOMPARE(child<QLineEdit>(editor, "pictureNameEdit")->text(), QString::fromStdString(renamed));
    // The new picture name belongs to what was saved, so it must not leave the quiz looking
    // edited.
    QVERIFY(!editor.isWindowModified());
}

// Two ways a first save can fail: the disk runs out of space, or the place of a quiz window
// picture is taken by a link whose target does not exist.
void EditorSaveSafetyTest::aNewQuizThatCannotBeSavedWholeLeavesNothingBehind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("nearly full disk") << QStringLiteral("full") << QStringLiteral("на диске не осталось места");
    QTest::newRow("quiz window picture a link to nothing")
        << QStringLiteral("dangling") << QStringLiteral("x.bmp: это ссылка, которая никуда не ведёт");
}

void EditorSaveSafetyTest::aNewQuizThatCannotBeSavedWholeLeavesNothingBehind()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QuizFolder folder;
    const QString quiz = folder.path() + QStringLiteral("/новая");
    QVERIFY(QDir().mkpath(quiz));
    bool mounted = false;
    // Declared after `folder` and before `windows`, so it runs once the editor is gone and before
    // the folder is cleaned up. It reads `mounted` by reference, since the mount happens later.
    // MNT_DETACH detaches the file system even if something in it is still in use.
    const auto unmount = qScopeGuard([&] {
        if (mounted)
            ::umount2(QFile::encodeName(quiz).constData(), MNT_DETACH);
    });
    if (kind == QStringLiteral("full")) {
        if (::geteuid() != 0)
            QSKIP("Mounting a small file system takes root");
        // Room for one of the three quiz window pictures, not for all.
        if (::mount("tmpfs", QFile::encodeName(quiz).constData(), "tmpfs", 0, "size=600k") != 0)
            QSKIP("No small file system could be mounted here");
        // Set only once the mount has succeeded, so the guard never unmounts what this test did
        // not mount.
        mounted = true;
    } else {
        QVERIFY(QDir().mkpath(quiz + QStringLiteral("/basa")));
        // The target's folder was never created, so the link is there but leads nowhere.
        QVERIFY(QFile::link(folder.path() + QStringLiteral("/nothing/x.bmp"), quiz + QStringLiteral("/basa/x.bmp")));
    }
    TrainerWindows windows(TrainerProgram::StartInEditor{quizInFolder(quiz.toStdString())});
    QuizEditor& editor = shownEditor(windows);
    Answers answers;
    answerWith(editor, answers);
    QTest::mouseClick(child<QPushButton>(editor, "addTopicButton"), Qt::LeftButton);
    // A tab separates question from answer, and each line is one row, so the new topic gets five
    // rows.
    editor.pasteRows(QStringLiteral("В1\tО1\nВ2\tО2\nВ3\tО3\nВ4\tО4\nВ5\tО5\n"));
    // Taken after the editor has opened and just before the save, so only what the save leaves
    // behind can differ.
    const QStringList before = entriesOf(quiz);

    pressSave(editor);
    QCOMPARE(windows.reporter.messages.size(), 1);
    QVERIFY2(windows.reporter.messages.front().contains(reason), qPrintable(windows.reporter.messages.front()));
    // Whatever was written before the failure has to be removed again, including a folder made for
    // the pictures.
    QCOMPARE(entriesOf(quiz), before);
    QVERIFY(editor.isWindowModified());
    // The quiz still counts as new and edited, so nothing is taken for saved and the teacher's
    // rows remain in the editor.
    QVERIFY(editor.quiz().isNew());
}

void EditorSaveSafetyTest::aSharedQuizSavedByAnotherOfItsGroupStaysTheGroups()
{
    // Changing a file's owner and taking on another user's identity both need root.
    if (::geteuid() != 0)
        QSKIP("Files of other users and groups take root to make");
    // Users and groups no one on the machine has.
    constexpr uid_t owner = 64201;
    constexpr uid_t member = 64202;
    // The teacher's primary group differs from the shared one, so a file that merely took her
    // primary group would be noticed.
    constexpr gid_t memberGroup = 64202;
    constexpr gid_t shared = 64200;
    QuizFolder folder;
    const QString quiz = folder.path() + QStringLiteral("/общая");
    folder.writeFile(QStringLiteral("общая/1.txt"), taskFile({{QStringLiteral("Тема"), QStringLiteral("t.bmp"), 5}}));
    const QByteArray taskPath = QFile::encodeName(quiz + QStringLiteral("/1.txt"));
    // The other user has to be able to pass through the folder above the quiz, which 0755 allows
    // to everyone.
    QCOMPARE(::chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
    QCOMPARE(::chown(QFile::encodeName(quiz).constData(), owner, shared), 0);
    // The leading 2 is the set-group-ID bit, by which files created in the folder take its group.
    // 775 lets the group's members create and remove files there.
    QCOMPARE(::chmod(QFile::encodeName(quiz).constData(), 02775), 0);
    QCOMPARE(::chown(taskPath.constData(), owner, shared), 0);
    QCOMPARE(::chmod(taskPath.constData(), 0664), 0);
    // Listed before anyone opens the quiz, so a lock or temporary file left afterwards shows up as
    // an extra entry.
    const QStringList entries = entriesOf(quiz);

    // Another teacher of the group opens the quiz, edits it and saves it,
    // as `setpriv --reuid --regid --groups` would start her editor.
    const pid_t teacher = ::fork();
    if (teacher == 0) {
        const gid_t groups[] = {shared};
        // The user is changed last, because a process that has given up root may no longer set its
        // groups. Real, effective and saved ids are all set, so nothing of root remains. Exit code
        // 2 tells a failure here from a failed save.
        if (::setgroups(1, groups) != 0 || ::setresgid(memberGroup, memberGroup, memberGroup) != 0
            || ::setresuid(member, member, member) != 0)
            ::_exit(2);
        // Stays 3 unless the save succeeds, in which case it becomes 0.
        int result = 3;
        {
            // The block destroys the quiz, and with it the lock it holds, before _exit, which
            // would run no destructors.
            auto edited = EditedQuiz::open(quizInFolder(quiz.toStdString()));
            edited->setItemText(0, 0, EditedQuiz::Field::Answer, "Мой");
            if (edited->save().isEmpty())
                result = 0;
        }
        ::_exit(result);
    }
    int status = -1;
    QCOMPARE(::waitpid(teacher, &status, 0), teacher);
    // Checked first, because the exit code means something only if the child was not ended by a
    // signal.
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);

    QVERIFY(fileBytes(quiz + QStringLiteral("/1.txt")).contains("Вопрос 1-Мой\n"));
    struct stat saved {};
    QCOMPARE(::stat(taskPath.constData(), &saved), 0);
    // An unprivileged user cannot give a file to someone else, so had the save put a new file in
    // place of the old one, that file would belong to `member`. The owner can stay only if the
    // existing file is written.
    QCOMPARE(saved.st_uid, owner);
    QCOMPARE(saved.st_gid, shared);
    // The mask drops the file type from st_mode and keeps the permission and special bits, so 0664
    // also rules out an added set-ID bit.
    QCOMPARE(saved.st_mode & 07777, mode_t(0664));
    // Nothing of hers is left beside it: no lock, no copy.
    QCOMPARE(entriesOf(quiz), entries);
}

QTEST_MAIN(EditorSaveSafetyTest)
#include "EditorSaveSafetyTest.moc"
