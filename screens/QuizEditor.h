#pragma once

#include "checker/DocumentCheck.h"
#include "content/QuizLocation.h"
#include "content/TaskDocument.h"
#include "screens/EditedQuiz.h"
#include "screens/ErrorReporter.h"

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
    };

    // The dialogs a user sees.
    static Questions dialogs();

    // Shows `quiz` for editing. Errors go to `reporter`, which must outlive
    // the window.
    QuizEditor(std::unique_ptr<EditedQuiz> quiz, ErrorReporter& reporter, QWidget* parent = nullptr);
    ~QuizEditor() override;

    EditedQuiz& quiz() { return *quiz_; }
    void setQuestions(Questions questions);

    // Ctrl+S: saves where the quiz is, or asks where as «Сохранить как…»
    // does for a quiz with no folder yet. True when saved; a failure is
    // reported and the file on disk stays as it was.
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
    // step named `what`, and tells the rows left out and an unclosed quote.
    void insertRows(RowsRead rows, int at, const QString& what);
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

    std::unique_ptr<EditedQuiz> quiz_;
    ErrorReporter& reporter_;
    Questions questions_;
    // Shared with a run of the checks in the background, which may outlive
    // the window.
    std::shared_ptr<DocumentCheck> check_;
    std::vector<DocumentProblem> problems_;
    QTimer checkTimer_;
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
