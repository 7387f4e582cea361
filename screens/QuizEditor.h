#pragma once

#include "checker/DocumentCheck.h"
#include "content/QuizLocation.h"
#include "content/TaskDocument.h"
#include "exchange/KvtmlImport.h"
#include "exchange/QuizTable.h"
#include "screens/EditedQuiz.h"
#include "screens/ErrorReporter.h"

#include <QFileSystemWatcher>
#include <QFutureWatcher>
#include <QMainWindow>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QMenu;
class QTableView;
class QUndoStack;

namespace trainer {

class ItemsTableModel;
class TopicListModel;

// The quiz editor, «Редактор викторины»: the topics of a quiz in a list
// (added, removed, renamed, moved), the chosen topic's picture and its
// items in a table (rows added, removed, moved, edited in place, pasted
// from a spreadsheet or imported from a CSV or TSV file), and a panel of
// what the checks find, kept up to date as the quiz is edited. Every edit
// can be undone and redone; the title marks unsaved changes, and closing
// with unsaved changes asks whether to save them. «Проверить в
// тренажёре» (F5) saves the quiz and asks for it to be opened in the
// trainer.
class QuizEditor : public QMainWindow {
    Q_OBJECT

public:
    // What a «Сохранить как…» asks: the folder to save in, and the
    // format, or nothing to keep the quiz's own (a new quiz's: the one the
    // writer picks).
    struct SaveAsAnswer {
        QString folder;
        std::optional<TaskFileFormat> format;
    };
    // What to do with a task file another program changed since the editor
    // read it.
    enum class ChangedFileAnswer { Reload, SaveOver, Cancel };
    // What a save must change that the user did not edit, asked before it
    // writes: a block the file left open gets its "#" line, or the file
    // moves from Windows-1251 to UTF-8.
    struct SaveQuestion {
        enum class Kind { CloseBlock, MoveToUtf8 };
        Kind kind;
        QString text;  // what would change and why, in Russian
        // The characters that make the move may be replaced instead.
        bool canReplace = false;
    };
    enum class SaveChoice { Save, Replace, Cancel };
    // The dialogs the editor asks through; tests put their own answers in.
    struct Questions {
        // Nothing when the user cancels.
        std::function<std::optional<SaveAsAnswer>(QWidget& window, const EditedQuiz& quiz)> saveAs;
        // A picture file, or an empty text when the user cancels.
        std::function<QString(QWidget& window)> picture;
        // A CSV or TSV file, or an empty text when the user cancels.
        std::function<QString(QWidget& window)> table;
        // «Сохранить изменения?»: Save, Discard or Cancel.
        std::function<QMessageBox::StandardButton(QWidget& window)> saveChanges;
        // A yes-or-no question with the text given.
        std::function<bool(QWidget& window, const QString& text)> confirm;
        // «Файл изменён другой программой»: the task file named is not the
        // one the editor read.
        std::function<ChangedFileAnswer(QWidget& window, const QString& taskFile)> changedFile;
        // Save as the question says, Replace (only when offered) or Cancel.
        std::function<SaveChoice(QWidget& window, const SaveQuestion& question)> beforeSave;
    };

    // The dialogs a user sees.
    static Questions dialogs();

    // The dialogs of the exchange with other programs; tests put their
    // own answers in.
    struct ExchangeQuestions {
        // A file to write, in the file dialog's save mode with `filter`
        // and the suffix added to a name typed without one; empty when
        // the user cancels.
        std::function<QString(QWidget& window, const QString& title, const QString& filter, const QString& suffix)>
            fileToWrite;
        // A folder for the Aiken files; empty when the user cancels.
        std::function<QString(QWidget& window)> folder;
        // A file to import; empty when the user cancels.
        std::function<QString(QWidget& window)> fileToImport;
        // Which two of a vocabulary file's languages (more than two) make
        // the question and the answer; nothing when the user cancels.
        std::function<std::optional<KvtmlSides>(QWidget& window, const std::vector<std::string>& languages)> languages;
    };
    static ExchangeQuestions exchangeDialogs();
    void setExchangeQuestions(ExchangeQuestions questions);

    // Shows `quiz` for editing. Errors go to `reporter`, which must outlive
    // the window.
    QuizEditor(std::unique_ptr<EditedQuiz> quiz, ErrorReporter& reporter, QWidget* parent = nullptr);
    ~QuizEditor() override;

    EditedQuiz& quiz() { return *quiz_; }
    // The questions given replace the dialogs; one left empty keeps its
    // dialog.
    void setQuestions(Questions questions);

    // Ctrl+S: saves where the quiz is, or asks where as «Сохранить как…»
    // does for a quiz with no folder yet. True when saved; a failure is
    // reported and the file on disk stays as it was. An unedited quiz is
    // not written at all. When another program changed the task file since
    // the editor read it, the user chooses: read it again (the edits go),
    // save over it, or leave it be.
    bool save();
    // «Сохранить как…». True when saved.
    bool saveAs();
    // F5: saves the quiz when it has unsaved changes or was never saved,
    // then asks for it to be opened in the trainer.
    void playInTrainer();
    // Takes the rows of tab-separated, semicolon- or comma-separated text
    // (a spreadsheet's copy) as items after the current row of the topic
    // shown: the first cell of a row is its question, the second its
    // answer. Rows with a text a task file line cannot hold are left out,
    // and the user is told which and why, the first few by row. Text that
    // is not text (NUL bytes, control characters) or larger than any task
    // file is refused whole with one message, the quiz unchanged; a quote
    // never closed is told with its row.
    void pasteRows(const QString& text);
    // Imports a CSV or TSV file's rows as pasteRows does, into the topic
    // shown, or into a new topic named after the file when there is none;
    // a file refused leaves the quiz unchanged.
    void importTable(const QString& path);
    // «Импорт…»: the topics of a vocabulary file (KVTML), a table of
    // topics, questions and answers, or Anki's text export, added after
    // the quiz's topics as one step; texts a task file cannot hold are left
    // out and the user told which and why.
    void importTopics(const QString& path);
    // «Экспорт для Moodle»: the quiz as a GIFT file at `path`, or as Aiken
    // files, one per topic, in the folder `path`. The file names are the
    // user's choice: a GIFT file is replaced, Aiken files are not.
    void exportGift(const QString& path);
    void exportAiken(const QString& folder);
    // «Экспорт в таблицу…»: the quiz as CSV or TSV at `path`.
    void exportTable(const QString& path, TableKind kind);
    // Runs the checks now, and waits for them, rather than in the
    // background after the next pause in typing.
    void checkNow();

    // What the checks found, as the panel lists them.
    QStringList problemTexts() const;

signals:
    // The quiz, saved, is to be opened in the trainer.
    void playRequested(const QuizLocation& quiz);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void makeActions();
    // The print, export and import actions, in the «Файл» menu.
    void makeExchangeActions(QMenu& file);
    void askAndPrintTest();
    void askAndExportGift();
    void askAndExportAiken();
    void askAndExportTable();
    void askAndImportTopics();
    // The quiz's name for a test on paper and a Moodle category.
    std::string quizName() const;
    QWidget* makeTopicSide();
    QWidget* makeItemSide();
    QWidget* makeProblemPanel();

    int currentTopic() const;
    int currentRow() const;
    void showTopic(int topic);
    void goTo(int topic, int row);
    void showPicture();
    void updateTitle();
    void tell(const QString& text);
    // A cell still being edited gives its text to the quiz, as Enter does.
    void takeOpenCell();

    void addTopic();
    void removeTopic();
    void moveTopic(int by);
    void choosePicture();
    void replaceFeedbackPicture(std::size_t which);
    // The picture file to copy into the quiz for `source`: itself, or, when
    // it is larger than the program ever shows and the user agrees, a
    // smaller PNG copy written into the folder `scratch`. Nothing when the
    // program could not show it, which is reported after `refusal`.
    std::optional<QString> pictureToCopy(const QString& source, const QString& scratch, const QString& refusal);
    void addRow();
    void removeRows();
    void moveRow(int by);
    void pasteFromClipboard();
    // The items of delimited text, rows a task file line cannot hold left
    // out and counted.
    struct RowsRead {
        std::vector<DocumentItem> items;
        QStringList firstLeft;  // the first rows left out, with why
        std::size_t left = 0;   // rows left out
        std::optional<std::size_t> unclosedQuoteRow;
    };
    // Reads the rows of `bytes` (question, answer, anything more left out);
    // nothing when they are refused, which is reported as `refusal`
    // followed by why.
    std::optional<RowsRead> readRows(std::string_view bytes, const QString& refusal);
    // Inserts the items read as items of the topic shown at row `at`, one
    // step named for where they come from, and tells the rows left out and an unclosed quote.
    void insertRows(RowsRead rows, int at, EditedQuiz::RowsFrom from);
    void askAndImportTable();
    // After a change: the title follows, and the checks run in the
    // background once typing pauses.
    void scheduleCheck();
    // Starts the checks in the background on a copy of the quiz; one run at
    // a time, and another once it ends when the quiz changed meanwhile.
    void startCheck();
    // A run of the checks ended: its problems are shown if the quiz is
    // still as it was checked.
    void checkFinished();
    void showProblems();
    // Marks the rows of the topic shown with their problems.
    void showRowProblems();
    void problemActivated(int entry);
    // The folder of the quiz, once it has one; a new quiz without one is
    // saved first, when the user agrees. False when it has none.
    bool haveFolder();
    // True when the task file may be written: it holds what the editor
    // read or saved, or the user chose to save over another program's
    // change. The user may also choose to read it again.
    bool mayWriteOverTaskFile();
    // Reads the task file again; a failure is reported and the quiz stays.
    void reloadTaskFile();
    // Follows the task file and its folder for changes other programs make.
    void watchTaskFile();
    // The task file may have changed: an unedited quiz is read again.
    void takeChangeOnDisk();
    // Tells the user that another editor has the quiz open.
    void tellOtherEditor();
    // Tells where the quiz was saved, and what of the file on disk the
    // save could not keep.
    void tellSaved();
    // Before a save in `format` (nothing: the quiz's own), asks about what
    // it must change that the user did not edit (uneditedChanges), and
    // replaces the characters Windows-1251 lacks when she chooses so. True
    // when the save may go on.
    bool agreeToUneditedChanges(const std::optional<TaskFileFormat>& format);
    // Replaces in every text but picture names the characters Windows-1251
    // lacks (withWindows1251Characters), as one step of the history.
    void replaceLackingCharacters();

    std::unique_ptr<EditedQuiz> quiz_;
    ErrorReporter& reporter_;
    Questions questions_;
    ExchangeQuestions exchangeQuestions_ = exchangeDialogs();
    // Shared with a run of the checks in the background, which may outlive
    // the window.
    std::shared_ptr<DocumentCheck> check_;
    std::vector<DocumentProblem> problems_;
    QTimer checkTimer_;
    QFileSystemWatcher taskFileWatcher_;
    // Changes on disk come in bursts while a file is written; they are
    // taken once the burst is over.
    QTimer diskChangeTimer_;
    QFutureWatcher<std::vector<DocumentProblem>> checkWatcher_;
    bool checkAgain_ = false;
    // Counts the changes, so that a run's problems are shown only for the
    // quiz as it was checked.
    unsigned version_ = 0;
    unsigned checkedVersion_ = 0;

    TopicListModel* topicModel_ = nullptr;
    ItemsTableModel* itemModel_ = nullptr;
    QListView* topicsView_ = nullptr;
    QLineEdit* nameEdit_ = nullptr;
    QLabel* picturePreview_ = nullptr;
    QLineEdit* pictureName_ = nullptr;
    QTableView* itemsView_ = nullptr;
    QLabel* problemsLabel_ = nullptr;
    QListWidget* problemsView_ = nullptr;
    // Per entry of the problems panel: where it points, topic and row,
    // either -1 when it has no place there.
    std::vector<std::pair<int, int>> problemPlaces_;
    QWidget* itemSide_ = nullptr;
};

}  // namespace trainer
