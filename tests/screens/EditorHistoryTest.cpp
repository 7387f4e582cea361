// The quiz editor's history through its widgets: every step named in
// «Правка», and the topic's name field undone by the quiz's history.

#include "NamedChild.h"
#include "QuizFolder.h"
#include "TrainerWindows.h"
#include "screens/HistoryActions.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace trainer;
using namespace trainer::testing;

namespace {

// The editor window of a program started in it, shown and active.
QWidget& shownEditor(TrainerWindows& windows)
{
    // The program has to be shown first, because the loop below accepts only a top-level window
    // that is already visible.
    windows.program.show();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QStringLiteral("quizEditor") && window->isVisible()) {
            // Key clicks, shortcuts and keyboard focus in the tests depend on the window being
            // active, so the helper waits for that before handing the window out.
            window->activateWindow();
            if (!QTest::qWaitForWindowActive(window))
                qFatal("the editor does not become active");
            return *window;
        }
    }
    // qFatal ends the process, so the function never runs off its end without a reference to
    // return.
    qFatal("no editor shown");
}

// Reads the name the list itself displays, through its model, so a rename counts only once it has
// reached the view.
QString topicName(const QListView& topics, int row)
{
    return topics.model()->index(row, 0).data().toString();
}

}  // namespace

class EditorHistoryTest : public QObject {
    Q_OBJECT

private slots:
    void aStepOnRowsNamesHowManyInTheGenitive_data();
    void aStepOnRowsNamesHowManyInTheGenitive();
    void eachEditIsNamedInTheUndoAndRedoItems();
    void undoInTheTopicNameTakesBackTheRename();
};

// The rows cover where the noun changes form. One row is named without a number. 21 and 101 end in
// 1 and take the singular genitive «строки», while 11 and 111 end in 11 and take the plural
// «строк» although their last digit is 1 too. 2, 4, 5 and 22 all share the plural.
void EditorHistoryTest::aStepOnRowsNamesHowManyInTheGenitive_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("name");
    QTest::newRow("one") << 1 << QStringLiteral("вставка строки");
    QTest::newRow("two") << 2 << QStringLiteral("вставка 2 строк");
    QTest::newRow("four") << 4 << QStringLiteral("вставка 4 строк");
    QTest::newRow("five") << 5 << QStringLiteral("вставка 5 строк");
    QTest::newRow("eleven") << 11 << QStringLiteral("вставка 11 строк");
    QTest::newRow("twenty-one") << 21 << QStringLiteral("вставка 21 строки");
    QTest::newRow("twenty-two") << 22 << QStringLiteral("вставка 22 строк");
    QTest::newRow("a hundred and eleven") << 111 << QStringLiteral("вставка 111 строк");
    QTest::newRow("a hundred and one") << 101 << QStringLiteral("вставка 101 строки");
}

void EditorHistoryTest::aStepOnRowsNamesHowManyInTheGenitive()
{
    QFETCH(int, count);
    QFETCH(QString, name);
    QCOMPARE(rowsStepName(QStringLiteral("вставка"), count), name);
}

void EditorHistoryTest::eachEditIsNamedInTheUndoAndRedoItems()
{
    QuizFolder folder;
    // The topic starts with five rows, and the row counts further down build on that number.
    folder.writeTaskFile(taskFile({{QStringLiteral("Тема"), QStringLiteral("t.bmp"), 5}}));
    TrainerWindows windows(TrainerProgram::StartInEditor{quizInFolder(folder.path().toStdString())});
    QWidget& editor = shownEditor(windows);
    auto* undo = child<QAction>(editor, "undoAction");
    auto* redo = child<QAction>(editor, "redoAction");
    auto* table = child<QTableView>(editor, "itemsView");
    // With nothing to undo, the item carries its bare text, without a colon and a step name, and
    // is disabled.
    QCOMPARE(undo->text(), QStringLiteral("&Отменить"));
    QVERIFY(!undo->isEnabled());
    QCOMPARE(redo->text(), QStringLiteral("&Повторить"));

    // Four rows pasted from a spreadsheet.
    QApplication::clipboard()->setText(QStringLiteral("в1\tо1\nв2\tо2\nв3\tо3\nв4\tо4\n"));
    table->setFocus();
    table->setCurrentIndex(table->model()->index(1, 0));
    QTest::keyClick(table, Qt::Key_V, Qt::ControlModifier);
    // Five rows from the file and four pasted make nine. The final line end of the clipboard text
    // adds no empty tenth row.
    QCOMPARE(table->model()->rowCount(), 9);
    QCOMPARE(undo->text(), QStringLiteral("&Отменить: вставка 4 строк"));
    QVERIFY(undo->isEnabled());

    // Two rows removed.
    table->selectionModel()->select(QItemSelection(table->model()->index(0, 0), table->model()->index(1, 1)),
                                    QItemSelectionModel::ClearAndSelect);
    // The selection spans rows 0 and 1 in both columns, four cells in all, yet the step is named
    // by its two rows, and 9 - 2 leaves 7.
    QTest::keyClick(table, Qt::Key_Delete);
    QCOMPARE(table->model()->rowCount(), 7);
    QCOMPARE(undo->text(), QStringLiteral("&Отменить: удаление 2 строк"));

    QTest::mouseClick(child<QPushButton>(editor, "addTopicButton"), Qt::LeftButton);
    QCOMPARE(undo->text(), QStringLiteral("&Отменить: новая тема"));

    // Undone steps are named for redo, in the order they come back.
    QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
    // The step just undone moves to the redo item, and the undo item falls back to the step before
    // it.
    QCOMPARE(redo->text(), QStringLiteral("&Повторить: новая тема"));
    QCOMPARE(undo->text(), QStringLiteral("&Отменить: удаление 2 строк"));
    // These two take back the removal and then the paste, so the table goes from 7 rows to 9 and
    // then to 5.
    QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(table->model()->rowCount(), 5);
    // Three steps now wait to be redone. The item names the paste, which was undone last and so
    // comes back first.
    QCOMPARE(redo->text(), QStringLiteral("&Повторить: вставка 4 строк"));
    QCOMPARE(undo->text(), QStringLiteral("&Отменить"));
    QVERIFY(!undo->isEnabled());
}

void EditorHistoryTest::undoInTheTopicNameTakesBackTheRename()
{
    QuizFolder folder;
    folder.writeTaskFile(taskFile({{QStringLiteral("Тема"), QStringLiteral("t.bmp"), 5},
                                   {QStringLiteral("Вторая"), QStringLiteral("t.bmp"), 5}}));
    TrainerWindows windows(TrainerProgram::StartInEditor{quizInFolder(folder.path().toStdString())});
    QWidget& editor = shownEditor(windows);
    auto* topics = child<QListView>(editor, "topicsView");
    auto* name = child<QLineEdit>(editor, "topicNameEdit");
    auto* undo = child<QAction>(editor, "undoAction");
    // A step before the rename, which the rename's undo must leave alone.
    QTest::mouseClick(child<QPushButton>(editor, "addTopicButton"), Qt::LeftButton);
    // Selecting the first topic puts its name into the field, which the typing below then edits.
    topics->setCurrentIndex(topics->model()->index(0, 0));
    QCOMPARE(name->text(), QStringLiteral("Тема"));

    name->setFocus();
    // The cursor goes to the end first, so the typed characters are appended and «Тема» becomes
    // «Тема 1».
    QTest::keyClick(name, Qt::Key_End);
    QTest::keyClicks(name, QStringLiteral(" 1"));
    QCOMPARE(topicName(*topics, 0), QStringLiteral("Тема 1"));
    QCOMPARE(undo->text(), QStringLiteral("&Отменить: переименование темы"));

    // Ctrl+Z with the focus in the field takes back the whole rename, in the
    // quiz and in the field, and nothing before it.
    QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(topicName(*topics, 0), QStringLiteral("Тема"));
    QCOMPARE(name->text(), QStringLiteral("Тема"));
    // Two topics from the file and the one added by the button. A count of 2 would mean that the
    // undo had gone past the rename.
    QCOMPARE(topics->model()->rowCount(), 3);
    QVERIFY(name->hasFocus());

    QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(topicName(*topics, 0), QStringLiteral("Тема 1"));
    QCOMPARE(name->text(), QStringLiteral("Тема 1"));
    // Undone once more so that Ctrl+Y has something to redo. Both redo shortcuts, Ctrl+Shift+Z and
    // Ctrl+Y, are thereby tried in the field.
    QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(name, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(name->text(), QStringLiteral("Тема 1"));

    // The field's context menu offers the quiz's undo in place of its own.
    QString offered;
    // Queued before the event is sent, because the menu is expected to hold up sendEvent in an
    // event loop of its own. The timer fires inside that loop, where the menu is the active popup.
    QTimer::singleShot(0, this, [&offered] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // The first items, up to the first separator.
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                break;
            offered += action->objectName() + QLatin1Char(' ');
        }
        // Closing the menu ends its loop, so that sendEvent below can return.
        menu->close();
    });
    QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(5, 5), name->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(name, &menuEvent);
    // Each name is followed by a space, hence the one at the end. The comparison is exact, so an
    // extra item before the first separator would fail it.
    QCOMPARE(offered, QStringLiteral("undoAction redoAction "));
}

QTEST_MAIN(EditorHistoryTest)
#include "EditorHistoryTest.moc"
