#pragma once

#include "content/SharedState.h"
#include "screens/ErrorReporter.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;

namespace Ui {
class TForm3;
}

namespace trainer {

class ResultsTableModel;

// The results window: one row per attempt started in this run, read anew
// from the shared results every time the window is shown, with the focus
// on the newest row; Tab moves between the grid and "Закрыть". "Закрыть",
// closing the window, Enter and Escape all lead back to the main window;
// a key held since the quiz window does not.
// Ctrl+C and the grid's menu item «Копировать» put the rows on the
// clipboard for a spreadsheet; Ctrl+S and «Сохранить…» write them to a CSV
// file the user chooses; both add when each attempt started and the quiz's
// folder name to the grid's columns. Ctrl+P and «Печать…» print that table
// under the quiz's name and the date, through the print dialog's preview
// (a PDF file needs no printer). Nothing is written otherwise.
class TForm3 : public QWidget {
    Q_OBJECT

public:
    // Grid columns as designed: topic, number of questions, number of
    // errors, mode.
    static constexpr int kColumnWidths[] = {150, 119, 109, 87};
    // Where the window opens on the screen; it is not centred.
    static constexpr int kLeft = 457;
    static constexpr int kTop = 295;

    // Asks the user where to save the results: gets the window and the path
    // offered, returns the path chosen, or an empty string when the user
    // cancels.
    using SavePathQuestion = std::function<QString(QWidget& window, const QString& offered)>;

    // Builds the window, hidden, at its designed place. A file that cannot
    // be written goes to `reporter`. Both must outlive the window.
    TForm3(const SharedState& state, ErrorReporter& reporter, QWidget* parent = nullptr);
    ~TForm3() override;

    // Replaces the file dialog that asks where to save the results.
    void setSavePathQuestion(SavePathQuestion question);

signals:
    // The window has hidden itself; the main window is next.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The columns as designed where the grid has room for them; where the
    // vertical scroll bar takes some of it, the topic column gives it up,
    // so that every column stays in view. A topic cut to fit shows whole
    // in its tooltip.
    void fitColumns();
    // Puts the focus on the newest row, or on "Закрыть" when there is none.
    void focusNewestRow();
    // Fills the grid from the results.
    void FormShow();
    // "Закрыть".
    void Button1Click();
    // The window's close button acts as "Закрыть".
    void FormClose();

    // Ctrl+C, «Копировать»: every row with the header row, tab-separated.
    void copyResults();
    // Ctrl+S, «Сохранить…»: asks for a file, offering the documents folder
    // and a name with today's date, and writes the rows as CSV into it.
    void saveResults();
    // Ctrl+P, «Печать…»: the preview of the printed results, from which the
    // user prints them.
    void showPrintPreview();

    std::unique_ptr<Ui::TForm3> ui;
    const SharedState& state_;
    ErrorReporter& reporter_;
    SavePathQuestion askSavePath_;
    ResultsTableModel* results_ = nullptr;  // owned by this window
    // Shown and not yet activated: the newest row is to be read once the
    // window is active.
    bool newestRowToBeRead_ = false;
};

}  // namespace trainer
