// A save through the quiz editor's widgets changes nothing the teacher did
// not change: task files of odd shapes saved unedited keep their bytes, one
// edit changes one line, and what a save must change besides (a "#" line
// for a block the file left open, a move from Windows-1251 to UTF-8) is
// asked before anything is written.

#include "QuizFolder.h"
#include "TrainerWindows.h"
#include "content/TextCodec.h"
#include "screens/ItemsTableModel.h"
#include "screens/QuizEditor.h"

#include <QApplication>
#include <QFile>
#include <QTableView>
#include <QTest>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace trainer;
using namespace trainer::testing;

namespace {

// A missing file and an empty one both read as empty bytes, so a test that must show nothing was
// written to a new place asks QFile::exists instead.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Takes UTF-8 text, which may hold only characters Windows-1251 has, because the result is
// unwrapped at once with value().
QByteArray windows1251(const std::string& utf8)
{
    return QByteArray::fromStdString(text::encodeWindows1251(utf8).value());
}

// Splitting at "\n" alone leaves a "\r" at the end of its line, so comparing the lists also
// compares the line ends.
QList<QByteArray> linesOf(const QByteArray& bytes)
{
    return bytes.split('\n');
}

// Types `text` into the cell at `row`, `column` of the table, as a user
// does: the cell is made current, typing opens its editor, Enter ends it.
void typeIntoCell(QTableView& table, int row, int column, const QString& text)
{
    // The window must be active, or QApplication::focusWidget() below would not give the cell's
    // editor.
    table.window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(table.window()));
    table.setFocus();
    table.setCurrentIndex(table.model()->index(row, column));
    // Each event carries its character as text, so letters outside Latin-1, such as π, arrive
    // unchanged.
    const auto type = [](QWidget* widget, const QString& characters) {
        for (const QChar character : characters)
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(character.toUpper().unicode()), QString(character),
                                Qt::NoModifier);
    };
    // The first character goes to the table, which opens the cell's editor and starts it with that
    // character in place of the old text. The rest must go to the widget that now has the focus:
    // for "new", the table gets "n" and the cell's editor "ew". `text` must not be empty.
    type(&table, text.left(1));
    QWidget* cellEditor = QApplication::focusWidget();
    type(cellEditor, text.mid(1));
    QTest::keyClick(cellEditor, Qt::Key_Return);
    // Qt may queue the commit that Enter causes; running the events here makes sure the model has
    // the new text before the caller saves.
    QCoreApplication::processEvents();
}

// The editor on the quiz in `folder`, shown and active, whose questions
// before a save are answered from `answers` in turn (Cancel when they run
// out); each question asked is kept with the task file's bytes as they
// stood when it was asked.
class Editor {
public:
    // The functions set below capture `this`, so an Editor must stay where it was built and not be
    // moved.
    Editor(const QuizFolder& folder, std::vector<QuizEditor::SaveChoice> answers = {})
        : taskFile_(folder.path() + QStringLiteral("/1.txt")),
          windows_(std::make_unique<TrainerWindows>(
              TrainerProgram::StartInEditor{quizInFolder(folder.path().toStdString())})),
          answers_(std::move(answers))
    {
        windows_->program.show();
        editor_ = windows_->program.editor();
        editor_->activateWindow();
        if (!QTest::qWaitForWindowActive(editor_))
            qFatal("the editor does not become active");
        QuizEditor::Questions questions;
        // Read each time Save As asks, so a test sets `saveAsAnswer` just before it calls
        // saveAs().
        questions.saveAs = [this](QWidget&, const EditedQuiz&) { return saveAsAnswer; };
        questions.picture = [](QWidget&) { return QString(); };
        questions.table = [](QWidget&) { return QString(); };
        // Unsaved edits are dropped without a dialog, so a test may end with a changed quiz.
        questions.saveChanges = [](QWidget&) { return QMessageBox::Discard; };
        questions.confirm = [](QWidget&, const QString&) { return true; };
        // The file is read before an answer is given, which is how a test proves that the question
        // came before any writing.
        questions.beforeSave = [this](QWidget&, const QuizEditor::SaveQuestion& question) {
            asked.push_back(question);
            onDiskWhenAsked.push_back(fileBytes(taskFile_));
            // A question no test foresaw is cancelled, so the save returns false and the test
            // fails instead of agreeing silently.
            if (answers_.empty())
                return QuizEditor::SaveChoice::Cancel;
            const QuizEditor::SaveChoice answer = answers_.front();
            answers_.erase(answers_.begin());
            return answer;
        };
        editor_->setQuestions(std::move(questions));
    }

    QuizEditor& operator*() { return *editor_; }
    QuizEditor* operator->() { return editor_; }
    QTableView& table() { return *editor_->findChild<QTableView*>(QStringLiteral("itemsView")); }
    // Replaces the answers still waiting but leaves `asked` as it was, so counts in the tests run
    // over the whole life of the Editor.
    void answer(std::vector<QuizEditor::SaveChoice> answers) { answers_ = std::move(answers); }
    const RecordingErrorReporter& reporter() const { return windows_->reporter; }

    // Entry `i` here and entry `i` of `onDiskWhenAsked` belong to the same question.
    std::vector<QuizEditor::SaveQuestion> asked;
    std::vector<QByteArray> onDiskWhenAsked;
    std::optional<QuizEditor::SaveAsAnswer> saveAsAnswer;

private:
    QString taskFile_;
    std::unique_ptr<TrainerWindows> windows_;
    // Points to the editor of `windows_` and is valid only as long as that lives.
    QuizEditor* editor_ = nullptr;
    std::vector<QuizEditor::SaveChoice> answers_;
};

using Choice = QuizEditor::SaveChoice;
using Kind = QuizEditor::SaveQuestion::Kind;

}  // namespace

class EditorFaithfulSaveTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds the rows for a test by the suffix `_data`, and the column names must match
    // those fetched in it.
    void oddShapesKeepTheirBytesAndOneEditChangesOneLine_data();
    void oddShapesKeepTheirBytesAndOneEditChangesOneLine();
    void theHashLineOfAnOpenBlockIsAskedForBeforeTheSave();
    void aMoveToUtf8IsAskedForBeforeTheSave();
    void charactersWindows1251LacksAreReplacedAsOneStepWhenChosen();
    void aLetterLackingInAPictureNameCannotBeReplaced();
    void saveAsAsksInTheFormatChosenBeforeItWrites();
};

void EditorFaithfulSaveTest::oddShapesKeepTheirBytesAndOneEditChangesOneLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("editedLine");  // 0-based line of the first item
    QTest::addColumn<QByteArray>("editedTo");

    const QByteArray topic = windows1251("Тема");
    // The 0x1A byte stands between two blocks here, and what follows it must survive the save.
    // Lines count from 0: topic name, picture, then the first item at 2.
    QTest::newRow("ctrlZInside") << QByteArray(topic + "\r\nt.bmp\r\nq-a\r\nr-b\r\n#\r\n\x1A" "U\r\nu.bmp\r\n#\r\n")
                                 << 2 << QByteArray("q-new\r");
    // Blank lines with different ends, two 0x1A bytes and a 0xFF follow the last "#"; none belongs
    // to a topic, yet all must be kept.
    QTest::newRow("bytesAfterTheLastHash")
        << QByteArray(topic + "\nt.bmp\nq-a\nr-b\n#\n\n\r\n\n\x1A\x1A\xFF") << 2 << QByteArray("q-new");
    // The item's line ended in "\n" but is expected back with "\r\n": an edited line takes the
    // line end that prevails in the file, and unedited lines keep their own. The next row is the
    // reverse, where a "\r\n" line comes back with "\n".
    QTest::newRow("mixedLineEnds") << QByteArray(topic + "\r\nt.bmp\nq-a\nr-b\r\n#\r\n") << 2
                                   << QByteArray("q-new\r");
    QTest::newRow("utf8WithByteOrderMark")
        << QByteArray("\xEF\xBB\xBF" "Тема\nt.bmp\nq-a\r\nr-b\n#\n\n") << 2 << QByteArray("q-new");
}

void EditorFaithfulSaveTest::oddShapesKeepTheirBytesAndOneEditChangesOneLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, editedLine);
    QFETCH(QByteArray, editedTo);
    QuizFolder folder;
    folder.writeTaskFile(bytes);
    const QString taskFile = folder.path() + QStringLiteral("/1.txt");
    Editor editor(folder);

    // The first save has no edit behind it and must give back the same bytes.
    QVERIFY(editor->save());
    QCOMPARE(fileBytes(taskFile), bytes);

    typeIntoCell(editor.table(), 0, ItemsTableModel::AnswerColumn, QStringLiteral("new"));
    QVERIFY(editor->save());
    QVERIFY(editor.asked.empty());
    QVERIFY(editor.reporter().messages.isEmpty());
    // The expected lines are the original ones with one replaced, so a change anywhere else in the
    // file, line ends included, fails the comparison.
    QList<QByteArray> expected = linesOf(bytes);
    expected[editedLine] = editedTo;
    QCOMPARE(linesOf(fileBytes(taskFile)), expected);
}

void EditorFaithfulSaveTest::theHashLineOfAnOpenBlockIsAskedForBeforeTheSave()
{
    QuizFolder folder;
    // Topic T has no "#" before the 0x1A byte. The literal is split because "a" and "f" are hex
    // digits and would otherwise be read as part of the \x escape.
    const QByteArray open = "A\r\na.bmp\r\n#\r\nT\r\nt.bmp\r\nq-a\r\nr-b\x1A" "after";
    folder.writeTaskFile(open);
    const QString taskFile = folder.path() + QStringLiteral("/1.txt");
    Editor editor(folder, {Choice::Cancel});
    auto* topics = editor->findChild<QAbstractItemView*>(QStringLiteral("topicsView"));
    // T is the second topic, so it is selected first to make the table show its items.
    topics->setCurrentIndex(topics->model()->index(1, 0));
    typeIntoCell(editor.table(), 0, ItemsTableModel::AnswerColumn, QStringLiteral("new"));

    // Asked before anything is written; cancelled, nothing is.
    QVERIFY(!editor->save());
    QCOMPARE(editor.asked.size(), std::size_t(1));
    QCOMPARE(editor.asked[0].kind, Kind::CloseBlock);
    QVERIFY2(editor.asked[0].text.contains(QStringLiteral("«T»")), qPrintable(editor.asked[0].text));
    QCOMPARE(editor.onDiskWhenAsked[0], open);
    QCOMPARE(fileBytes(taskFile), open);
    // The edit is still held in the editor after the cancelled save, ready for the next attempt.
    QVERIFY(editor->isWindowModified());

    // Agreed: the edited line and the "#" line change, nothing else.
    editor.answer({Choice::Save});
    QVERIFY(editor->save());
    QCOMPARE(editor.asked.size(), std::size_t(2));
    // The last item gains a line end and "#" goes in front of the 0x1A byte, so the block is
    // closed before it and the bytes after it stay in place.
    QCOMPARE(fileBytes(taskFile), QByteArray("A\r\na.bmp\r\n#\r\nT\r\nt.bmp\r\nq-new\r\nr-b\r\n#\x1A" "after"));

    // Once agreed and saved, a later save asks nothing.
    typeIntoCell(editor.table(), 1, ItemsTableModel::AnswerColumn, QStringLiteral("c"));
    QVERIFY(editor->save());
    QCOMPARE(editor.asked.size(), std::size_t(2));
    QCOMPARE(fileBytes(taskFile), QByteArray("A\r\na.bmp\r\n#\r\nT\r\nt.bmp\r\nq-new\r\nr-c\r\n#\x1A" "after"));
}

void EditorFaithfulSaveTest::aMoveToUtf8IsAskedForBeforeTheSave()
{
    QuizFolder folder;
    const QByteArray read = windows1251("Тема\nt.bmp\nкруг-площадь\r\nчисло-ответ\n#\n");
    folder.writeTaskFile(read);
    const QString taskFile = folder.path() + QStringLiteral("/1.txt");
    Editor editor(folder, {Choice::Cancel});
    // Windows-1251 has no π, so this edit cannot be saved in the encoding the file was read in.
    typeIntoCell(editor.table(), 1, ItemsTableModel::AnswerColumn, QStringLiteral("π"));

    QVERIFY(!editor->save());
    QCOMPARE(editor.asked.size(), std::size_t(1));
    QCOMPARE(editor.asked[0].kind, Kind::MoveToUtf8);
    QVERIFY(editor.asked[0].canReplace);
    QVERIFY2(editor.asked[0].text.contains(QStringLiteral("π")), qPrintable(editor.asked[0].text));
    QCOMPARE(editor.onDiskWhenAsked[0], read);
    QCOMPARE(fileBytes(taskFile), read);

    // In UTF-8 every line keeps its text and its line end.
    editor.answer({Choice::Save});
    QVERIFY(editor->save());
    // The whole file is recoded, so the bytes of the Russian lines change too, but the unedited
    // third line keeps its "\r\n".
    QCOMPARE(fileBytes(taskFile), QByteArray("Тема\nt.bmp\nкруг-площадь\r\nчисло-π\n#\n"));

    // The file is UTF-8 now: a later save asks nothing.
    typeIntoCell(editor.table(), 0, ItemsTableModel::AnswerColumn, QStringLiteral("πr²"));
    QVERIFY(editor->save());
    QCOMPARE(editor.asked.size(), std::size_t(2));
    // Now that third line is edited, and it takes "\n" like the rest of the file.
    QCOMPARE(fileBytes(taskFile), QByteArray("Тема\nt.bmp\nкруг-πr²\nчисло-π\n#\n"));
}

void EditorFaithfulSaveTest::charactersWindows1251LacksAreReplacedAsOneStepWhenChosen()
{
    QuizFolder folder;
    const QByteArray read = windows1251("Тема\r\nt.bmp\r\nслово-ответ\r\nчисло-два\r\n#\r\n");
    folder.writeTaskFile(read);
    const QString taskFile = folder.path() + QStringLiteral("/1.txt");
    // Replace keeps the file in Windows-1251 and changes the text instead of the encoding.
    Editor editor(folder, {Choice::Replace});
    typeIntoCell(editor.table(), 0, ItemsTableModel::AnswerColumn, QStringLiteral("café"));
    typeIntoCell(editor.table(), 1, ItemsTableModel::QuestionColumn, QStringLiteral("π≈3"));

    QVERIFY(editor->save());
    QCOMPARE(editor.asked.size(), std::size_t(1));
    QVERIFY2(editor.asked[0].text.contains(QStringLiteral("é → e")), qPrintable(editor.asked[0].text));
    QVERIFY2(editor.asked[0].text.contains(QStringLiteral("π → ?")), qPrintable(editor.asked[0].text));
    QCOMPARE(fileBytes(taskFile), windows1251("Тема\r\nt.bmp\r\nслово-cafe\r\n??3-два\r\n#\r\n"));
    // The replacement is made in the quiz itself and not just in the bytes written, so the table
    // shows what the file holds.
    QCOMPARE(editor.table().model()->index(0, ItemsTableModel::AnswerColumn).data().toString(), QStringLiteral("cafe"));
    QVERIFY(!editor->isWindowModified());

    // One undo takes the replacement back, and the letters come back.
    QTest::keyClick(&*editor, Qt::Key_Z, Qt::ControlModifier);
    // Both cells return to what was typed and not to the text read from the file, so the
    // replacement is a step separate from the edits.
    QCOMPARE(editor.table().model()->index(0, ItemsTableModel::AnswerColumn).data().toString(), QStringLiteral("café"));
    QCOMPARE(editor.table().model()->index(1, ItemsTableModel::QuestionColumn).data().toString(), QStringLiteral("π≈3"));
}

void EditorFaithfulSaveTest::aLetterLackingInAPictureNameCannotBeReplaced()
{
    QuizFolder folder;
    const QByteArray read = windows1251("Тема\r\nt.bmp\r\nслово-ответ\r\n#\r\n");
    folder.writeTaskFile(read);
    // Replace is answered although the question does not offer it, so the save must refuse it. A
    // changed letter in a picture's name would make it point to another file.
    Editor editor(folder, {Choice::Replace});
    editor->quiz().setTopicPicture(0, "π.bmp");

    QVERIFY(!editor->save());
    QCOMPARE(editor.asked.size(), std::size_t(1));
    QVERIFY(!editor.asked[0].canReplace);
    QVERIFY2(editor.asked[0].text.contains(QStringLiteral("имени картинки")), qPrintable(editor.asked[0].text));
    QCOMPARE(fileBytes(folder.path() + QStringLiteral("/1.txt")), read);
}

void EditorFaithfulSaveTest::saveAsAsksInTheFormatChosenBeforeItWrites()
{
    QuizFolder folder;
    folder.writeTaskFile(windows1251("Тема\r\nt.bmp\r\nслово-ответ\r\n#\r\n"));
    // The test does not create this folder; the last Save As has to write into it all the same.
    const QString elsewhere = folder.path() + QStringLiteral("/другая");
    const QString taskFile = elsewhere + QStringLiteral("/1.txt");
    Editor editor(folder, {Choice::Cancel});
    typeIntoCell(editor.table(), 0, ItemsTableModel::AnswerColumn, QStringLiteral("π"));

    // Windows-1251 chosen: the move is asked about, and cancelled, nothing
    // is written there.
    editor.saveAsAnswer = QuizEditor::SaveAsAnswer{elsewhere, TaskFileFormat{TaskFileEncoding::Windows1251, false,
                                                                             LineEnd::Lf, true}};
    // The format chosen in Save As decides what is asked: π does not fit Windows-1251, so the
    // question comes up for the new place as well.
    QVERIFY(!editor->saveAs());
    QCOMPARE(editor.asked.size(), std::size_t(1));
    QCOMPARE(editor.asked[0].kind, Kind::MoveToUtf8);
    QVERIFY(!QFile::exists(taskFile));

    // UTF-8 chosen: nothing to ask.
    editor.saveAsAnswer->format = TaskFileFormat{TaskFileEncoding::Utf8, false, LineEnd::Lf, true};
    QVERIFY(editor->saveAs());
    QCOMPARE(editor.asked.size(), std::size_t(1));
    // The chosen line end is used for the whole new file, though the one read had "\r\n"
    // throughout.
    QCOMPARE(fileBytes(taskFile), QByteArray("Тема\nt.bmp\nслово-π\n#\n"));
}

QTEST_MAIN(EditorFaithfulSaveTest)
#include "EditorFaithfulSaveTest.moc"
