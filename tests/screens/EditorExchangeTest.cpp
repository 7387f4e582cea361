// The editor's exchange with other programs through its menu and keys: a
// vocabulary file imported as one step, what it could not take reported;
// the quiz exported for Moodle and as a table; the test on paper asked for
// in a dialog that takes its choices from the keyboard.

#include "QuizFolder.h"
#include "TrainerWindows.h"
#include "screens/PaperTestDialog.h"
#include "screens/QuizEditor.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>

using namespace trainer;
using namespace trainer::testing;

namespace {

// A file that cannot be opened reads as an empty array, so a missing export fails the checks on
// its contents and not here.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QuizEditor& shownEditor(TrainerWindows& windows)
{
    windows.program.show();
    QuizEditor& editor = *windows.program.editor();
    editor.activateWindow();
    if (!QTest::qWaitForWindowActive(&editor))
        qFatal("the editor does not become active");
    return editor;
}

// A KWordQuiz file of three languages: a lesson with a lesson inside it,
// one entry in no lesson, one with a picture, one whose question holds "-".
const char* const kVocabulary = R"(<?xml version="1.0" encoding="UTF-8"?>
<kvtml version="2.0">
 <identifiers>
  <identifier id="0"><name>English</name></identifier>
  <identifier id="1"><name>Русский</name></identifier>
  <identifier id="2"><name>Deutsch</name></identifier>
 </identifiers>
 <entries>
  <entry id="0"><translation id="0"><text>cat</text><image>cat.png</image></translation>
   <translation id="1"><text>кошка</text></translation><translation id="2"><text>Katze</text></translation></entry>
  <entry id="1"><translation id="0"><text>dog</text></translation>
   <translation id="1"><text>собака</text></translation><translation id="2"><text>Hund</text></translation></entry>
  <entry id="2"><translation id="0"><text>sun</text></translation>
   <translation id="1"><text>солнце</text></translation><translation id="2"><text>Sonne</text></translation></entry>
  <entry id="3"><translation id="0"><text>T-shirt</text></translation>
   <translation id="1"><text>футболка</text></translation><translation id="2"><text>T-Shirt</text></translation></entry>
  <entry id="4"><translation id="0"><text>house</text></translation>
   <translation id="1"><text>дом</text></translation><translation id="2"><text>Haus</text></translation></entry>
 </entries>
 <lessons>
  <container><name>Тiere</name><entry id="0"/><entry id="1"/>
   <container><name>Himmel</name><entry id="2"/><entry id="3"/></container></container>
 </lessons>
</kvtml>
)";

// What the user would answer, set before a command is run. `sides` left empty means the choice of
// languages was cancelled. `languagesOffered` goes the other way: the editor's question fills it,
// and it grows with each question, since nothing here clears it.
struct ExchangeAnswers {
    QString toImport;
    QString toWrite;
    QString folder;
    std::optional<KvtmlSides> sides;
    QStringList languagesOffered;
};

// Replaces the editor's file, folder and language dialogs with functions that return at once, so
// no modal window stops the run. They hold `answers` by reference: it must be alive whenever a
// command asks, and a field changed after this call counts for the next command.
void answerWith(QuizEditor& editor, ExchangeAnswers& answers)
{
    QuizEditor::ExchangeQuestions questions;
    questions.fileToImport = [&answers](QWidget&) { return answers.toImport; };
    // The strings passed in are ignored, so the GIFT export and the table export would get the
    // same path; a test sets `toWrite` anew before each.
    questions.fileToWrite = [&answers](QWidget&, const QString&, const QString&, const QString&) {
        return answers.toWrite;
    };
    questions.folder = [&answers](QWidget&) { return answers.folder; };
    questions.languages = [&answers](QWidget&, const std::vector<std::string>& languages) {
        for (const std::string& language : languages)
            answers.languagesOffered << QString::fromStdString(language);
        return answers.sides;
    };
    editor.setExchangeQuestions(std::move(questions));
}

// Names come in quiz order with duplicates kept, so one comparison checks the number of topics,
// their order and where imported ones were put.
QStringList topicNames(const EditedQuiz& quiz)
{
    QStringList names;
    for (int t = 0; t < quiz.topicCount(); ++t)
        names << QString::fromStdString(quiz.topic(t).name);
    return names;
}

}  // namespace

// Qt Test runs each private slot as a test of its own, and each builds its own objects, so none
// relies on what another left behind.
class EditorExchangeTest : public QObject {
    Q_OBJECT

private slots:
    void ctrlIImportsAVocabularyFileAsOneStepAndReportsWhatWasLeft();
    void aFileThatCannotBeImportedChangesNothing();
    void exportsForMoodleAndAsATableFromTheMenu();
    void theTestDialogTakesCountsVariantsAndSeed();
    void bothWindowsPrintATestWithCtrlP();
};

void EditorExchangeTest::ctrlIImportsAVocabularyFileAsOneStepAndReportsWhatWasLeft()
{
    QuizFolder folder;
    // The quiz starts with one topic of its own, which shows below that an import adds after
    // existing topics and replaces nothing.
    folder.writeQuiz({{QStringLiteral("Своя тема"), QStringLiteral("a.bmp")}});
    folder.writeFile(QStringLiteral("words.kvtml"), kVocabulary);
    TrainerWindows windows(TrainerProgram::StartInEditor{quizInFolder(folder.path().toStdString())});
    QuizEditor& editor = shownEditor(windows);
    ExchangeAnswers answers;
    answers.toImport = folder.path() + QStringLiteral("/words.kvtml");
    // Question from language 2, answer from language 1, so the first entry must become Katze and
    // кошка. Neither the first language nor the order of the file is used, so an import that
    // ignored the choice would be noticed.
    answers.sides = KvtmlSides{2, 1};
    answerWith(editor, answers);

    QTest::keyClick(&editor, Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(answers.languagesOffered,
             (QStringList{QStringLiteral("English"), QStringLiteral("Русский"), QStringLiteral("Deutsch")}));
    // A nested lesson becomes a topic of its own, its name joined to its parent's by " / ". The
    // entry in no lesson goes last, under the file's name without its extension: one topic before,
    // three imported, four in all.
    QCOMPARE(topicNames(editor.quiz()), (QStringList{QStringLiteral("Своя тема"), QStringLiteral("Тiere"),
                                                     QStringLiteral("Тiere / Himmel"), QStringLiteral("words")}));
    QCOMPARE(editor.quiz().topic(1).items[0].question(), std::string("Katze"));
    QCOMPARE(editor.quiz().topic(1).items[0].answer(), std::string("кошка"));
    // The lesson holds entries 2 and 3, but T-Shirt is left out, so only Sonne remains. A "-" in a
    // question cannot be kept because the task file separates question and answer by that sign.
    QCOMPARE(editor.quiz().itemCount(2), 1);
    // The entry whose question holds "-" is reported, not imported.
    QCOMPARE(windows.reporter.messages.size(), 1);
    // The number in the message matches the entry's id in the file: it is the second in its lesson
    // and the fourth in the list of entries.
    QVERIFY2(windows.reporter.messages[0].contains(QStringLiteral("«Тiere / Himmel», запись 3 (в вопросе)")),
             qPrintable(windows.reporter.messages[0]));
    // Four questions: two in the outer lesson, one in the inner, one outside lessons. The 1
    // checked below is the entry with cat.png.
    QVERIFY2(editor.statusBar()->currentMessage().contains(QStringLiteral("тем: 3, вопросов: 4")),
             qPrintable(editor.statusBar()->currentMessage()));
    QVERIFY(editor.statusBar()->currentMessage().contains(QStringLiteral("картинками и звуками: 1")));

    // One step of the history takes the whole import back, and does it again.
    QCOMPARE(editor.quiz().history().undoText(), QStringLiteral("Импорт тем"));
    // Undo must leave just the topic that was there before, and redo must bring all three imported
    // ones back together.
    QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(topicNames(editor.quiz()), QStringList{QStringLiteral("Своя тема")});
    QTest::keyClick(&editor, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(editor.quiz().topicCount(), 4);

    // Cancelling the choice of languages imports nothing.
    answers.sides.reset();
    // Had the import gone ahead, three more topics would make seven.
    QTest::keyClick(&editor, Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(editor.quiz().topicCount(), 4);
}

void EditorExchangeTest::aFileThatCannotBeImportedChangesNothing()
{
    QuizFolder folder;
    // Neither element is closed, so this is not well-formed XML.
    folder.writeFile(QStringLiteral("broken.kvtml"), "<kvtml version=\"2.0\"><entries>");
    // A document that declares its own entities, one built from another. This one is small, as
    // `&b;` stands for 4 × 8 = 32 letters, but nesting of this kind can grow without limit.
    folder.writeFile(QStringLiteral("bomb.kvtml"),
                     "<!DOCTYPE kvtml [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]><kvtml>&b;</kvtml>");
    TrainerWindows windows(TrainerProgram::StartInEditor{quizInFolder(folder.path().toStdString())});
    QuizEditor& editor = shownEditor(windows);
    // none.csv is never written, so the last round covers a file that does not exist.
    for (const QString& name : {QStringLiteral("broken.kvtml"), QStringLiteral("bomb.kvtml"), QStringLiteral("none.csv")}) {
        // Cleared in each round, so the single message counted below belongs to this file.
        windows.reporter.messages.clear();
        // Called with the path directly, so no file question needs an answer here.
        editor.importTopics(folder.path() + QLatin1Char('/') + name);
        QCOMPARE(windows.reporter.messages.size(), 1);
        QVERIFY2(windows.reporter.messages[0].contains(name + QStringLiteral(" не импортирован")),
                 qPrintable(windows.reporter.messages[0]));
        QCOMPARE(editor.quiz().topicCount(), 0);
        // A refused import must not leave an empty step in the history, or Undo would seem to do
        // nothing.
        QVERIFY(!editor.quiz().history().canUndo());
    }
}

void EditorExchangeTest::exportsForMoodleAndAsATableFromTheMenu()
{
    QuizFolder folder;
    // The third value is the number of items: six are enough to make questions with wrong answers,
    // two are not.
    folder.writeQuiz({{QStringLiteral("Первая"), QStringLiteral("a.bmp"), 6},
                      {QStringLiteral("Мало"), QStringLiteral("a.bmp"), 2}});
    TrainerWindows windows(TrainerProgram::StartInEditor{quizInFolder(folder.path().toStdString())});
    QuizEditor& editor = shownEditor(windows);
    ExchangeAnswers answers;
    answerWith(editor, answers);

    answers.toWrite = folder.path() + QStringLiteral("/quiz.gift");
    editor.findChild<QAction*>(QStringLiteral("exportGiftAction"))->trigger();
    const QByteArray gift = fileBytes(answers.toWrite);
    // The category path is built from the name of the quiz's folder and then the topic, so the
    // expected text takes the temporary folder's name at run time.
    QVERIFY2(gift.contains(QStringLiteral("$CATEGORY: $course$/").toUtf8() + QDir(folder.path()).dirName().toUtf8()
                           + QStringLiteral("/Первая").toUtf8()),
             gift.constData());
    // One right answer for each of the six questions, and 6 × 4 = 24 wrong ones, so each question
    // offers five choices. The topic of two items adds to neither count.
    QCOMPARE(gift.count("\n\t="), 6);
    QCOMPARE(gift.count("\n\t~"), 24);
    // The topic of two items cannot be asked, and the user is told.
    QCOMPARE(windows.reporter.messages.size(), 1);
    QVERIFY(windows.reporter.messages[0].contains(QStringLiteral("«Мало»")));

    answers.folder = folder.path() + QStringLiteral("/aiken");
    QVERIFY(QDir().mkpath(answers.folder));
    editor.findChild<QAction*>(QStringLiteral("exportAikenAction"))->trigger();
    // One file per topic that can be asked, numbered from 01; the small topic leaves no file.
    QCOMPARE(QDir(answers.folder).entryList(QDir::Files), QStringList{QStringLiteral("01 Первая.txt")});

    answers.toWrite = folder.path() + QStringLiteral("/quiz.csv");
    editor.findChild<QAction*>(QStringLiteral("exportTableAction"))->trigger();
    const QByteArray csv = fileBytes(answers.toWrite);
    // The table opens with the UTF-8 byte order mark, followed by the quoted heading.
    QVERIFY(csv.startsWith("\xEF\xBB\xBF\"" + QStringLiteral("Тема").toUtf8()));
    // One heading line, then six and two items. Unlike the two exports above, the table keeps the
    // small topic, since it needs no wrong answers.
    QCOMPARE(csv.count("\r\n"), 1 + 6 + 2);

    // The table read back into the editor gives the same topics again.
    editor.importTopics(answers.toWrite);
    QCOMPARE(topicNames(editor.quiz()), (QStringList{QStringLiteral("Первая"), QStringLiteral("Мало"),
                                                     QStringLiteral("Первая"), QStringLiteral("Мало")}));
    // Imported topics are added at the end, so topic `t + 2` is the copy of topic `t`, and their
    // texts must match item by item.
    for (int t = 0; t < 2; ++t)
        for (int i = 0; i < editor.quiz().itemCount(t); ++i) {
            QCOMPARE(editor.quiz().topic(t + 2).items[i].question(), editor.quiz().topic(t).items[i].question());
            QCOMPARE(editor.quiz().topic(t + 2).items[i].answer(), editor.quiz().topic(t).items[i].answer());
        }
}

void EditorExchangeTest::theTestDialogTakesCountsVariantsAndSeed()
{
    std::vector<tzadanie> topics{{"Пять", "", {}}, {"Мало", "", {}}, {"Семь", "", {}}};
    // The topics get five, one and seven items; the middle one is too small to be asked.
    for (int i = 0; i < 5; ++i)
        topics[0].items().push_back({"в" + std::to_string(i), "о" + std::to_string(i), false});
    topics[1].items().push_back({"в", "о", false});
    for (int i = 0; i < 7; ++i)
        topics[2].items().push_back({"в" + std::to_string(i), "о" + std::to_string(i), false});
    PaperTestDialog dialog(topics);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Every question of every topic that can be asked, by default.
    QCOMPARE(dialog.choices().size(), 2u);
    // `topic` is an index into the vector given to the dialog and not a position among the
    // choices: the entry for seven questions comes second but has index 2.
    QCOMPARE(dialog.choices()[0].topic, 0u);
    QCOMPARE(dialog.choices()[0].count, 5u);
    QCOMPARE(dialog.choices()[1].count, 7u);
    // Boxes are looked up by the same index, and a topic that cannot be asked has none, so callers
    // must expect null.
    QVERIFY(dialog.countBox(1) == nullptr);
    QCOMPARE(dialog.countBox(2)->maximum(), 7);
    QVERIFY(!dialog.countBox(0)->accessibleName().isEmpty());

    // From the keyboard: the first topic's count down to none, the second's
    // to three, then the variants and the seed.
    dialog.countBox(0)->setFocus();
    // Ctrl+A selects the old number so that the typed digit replaces it instead of being added to
    // it.
    QTest::keyClick(dialog.countBox(0), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(dialog.countBox(0), QStringLiteral("0"));
    QTest::keyClick(dialog.countBox(2), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(dialog.countBox(2), QStringLiteral("3"));
    QTest::keyClick(dialog.variantsBox(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(dialog.variantsBox(), QStringLiteral("12"));
    QTest::keyClick(dialog.seedBox(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(dialog.seedBox(), QStringLiteral("4321"));
    // A count of zero drops the topic from the choices altogether, so the former second choice is
    // now the first.
    QCOMPARE(dialog.choices().size(), 1u);
    QCOMPARE(dialog.choices()[0].topic, 2u);
    QCOMPARE(dialog.choices()[0].count, 3u);
    QCOMPARE(dialog.variants(), 12u);
    QCOMPARE(dialog.seed(), 4321u);
    // More than thirty variants are not taken.
    QTest::keyClick(dialog.variantsBox(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(dialog.variantsBox(), QStringLiteral("99"));
    // Only the limit is checked, because the number left in the box depends on how it treats a
    // digit that would exceed its maximum.
    QVERIFY(dialog.variants() <= kMostPaperVariants);

    // Nothing chosen: nothing to print.
    QTest::keyClick(dialog.countBox(2), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(dialog.countBox(2), QStringLiteral("0"));
    QVERIFY(dialog.choices().empty());
    const auto buttons = dialog.findChildren<QPushButton*>();
    // The button is found by its text and must be disabled while no topic has a count above zero.
    const auto ok = std::find_if(buttons.begin(), buttons.end(), [](QPushButton* button) {
        return button->text().contains(QStringLiteral("Просмотр"));
    });
    QVERIFY(ok != buttons.end());
    QVERIFY(!(*ok)->isEnabled());
}

void EditorExchangeTest::bothWindowsPrintATestWithCtrlP()
{
    QuizFolder folder;
    folder.writeQuiz({{QStringLiteral("Тема"), QStringLiteral("a.bmp")}});
    TrainerWindows windows(TrainerProgram::StartInEditor{quizInFolder(folder.path().toStdString())});
    QuizEditor& editor = shownEditor(windows);
    // The editor and the main window each have their own action under the same object name, so
    // both are looked up and held to the same shortcut and text.
    for (QWidget* window : std::initializer_list<QWidget*>{&editor, &windows.form1}) {
        const auto* print = window->findChild<QAction*>(QStringLiteral("printTestAction"));
        QVERIFY(print != nullptr);
        QCOMPARE(print->shortcut(), QKeySequence(QKeySequence::Print));
        // The "&" that marks the menu's access key may stand anywhere in the text, so it is taken
        // out of a copy before comparing.
        QVERIFY(print->text().remove(QLatin1Char('&')).startsWith(QStringLiteral("Печать теста")));
    }
    // The action's name is also the failure message, which tells which of the four is absent.
    for (const char* name : {"importTopicsAction", "exportGiftAction", "exportAikenAction", "exportTableAction"})
        QVERIFY2(editor.findChild<QAction*>(QString::fromLatin1(name)) != nullptr, name);
}

QTEST_MAIN(EditorExchangeTest)
#include "EditorExchangeTest.moc"
