#pragma once

#include "classroom/ClassFolderReader.h"
#include "classroom/ClassResults.h"
#include "content/ResultTable.h"

#include <QFutureWatcher>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QThreadPool;
class QLabel;
class QTableView;

namespace trainer {

class TextTableModel;

// The teacher's view «Итоги класса»: the attempts in a results folder, a
// row per pupil and topic with the last and the best result and the number
// of attempts, the attempts of the pupil of the row chosen, and the
// questions of its topic the room missed most; filters by quiz, class and
// day (today at first). The folder is looked at again every kLookInterval,
// off the GUI thread, one look at a time, reading only files not read
// before; files skipped are counted in one line under the table. The
// table is copied, saved as CSV and printed as the results window does.
class ClassResultsWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kLookInterval{3000};
    // Asks where to save the CSV file: gets the window and the path
    // offered, returns the path chosen or an empty one.
    using SavePathQuestion = std::function<QString(QWidget& window, const QString& offered)>;

    explicit ClassResultsWindow(QString folder, QWidget* parent = nullptr);
    ~ClassResultsWindow() override;

    const QString& folder() const { return folder_; }

    // The table of pupils and topics as shown, its header first.
    const TextTable& pupilTable() const;
    const TextTable& attemptTable() const;
    const TextTable& missedTable() const;
    // The line under the table.
    QString skippedLine() const;
    // The filters' choices: the quiz, the class, the day ("" for all).
    QComboBox& quizFilter() const { return *quizBox_; }
    QComboBox& classFilter() const { return *classBox_; }
    QComboBox& dayFilter() const { return *dayBox_; }
    QTableView& pupilView() const { return *rowsView_; }

    // Looks at the folder now, unless a look runs.
    void lookNow();
    // A look runs.
    bool looking() const { return watcher_.isRunning(); }

    void setSavePathQuestion(SavePathQuestion question) { askSavePath_ = std::move(question); }
    void copyTable() const;
    // Saves the table as CSV where the user says; false when it failed.
    bool saveTable();
    void printPreview();

signals:
    // A look at the folder has been taken into the tables.
    void looked();

private:
    void lookEnded();
    void refill();
    void fillFilters();
    void rowChosen();
    AttemptFilter filter() const;

    QString folder_;
    std::shared_ptr<ClassFolderReader> reader_;
    ClassResults results_;
    SkippedFiles skipped_;
    QString folderProblem_;
    std::vector<PupilTopicRow> rows_;
    QThreadPool* pool_;  // owned; left behind at the end while a look hangs
    QFutureWatcher<FolderLook> watcher_;
    QTimer timer_;
    QComboBox* quizBox_;
    QComboBox* classBox_;
    QComboBox* dayBox_;
    QTableView* rowsView_;
    QTableView* attemptsView_;
    QTableView* missedView_;
    QLabel* skippedLabel_;
    QLabel* attemptsTitle_;
    QLabel* missedTitle_;
    TextTableModel* rowsModel_;
    TextTableModel* attemptsModel_;
    TextTableModel* missedModel_;
    SavePathQuestion askSavePath_;
    bool filling_ = false;
};

}  // namespace trainer
