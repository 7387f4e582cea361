#pragma once

#include "content/SharedState.h"

#include <QWidget>

#include <memory>

namespace Ui {
class TForm3;
}

namespace trainer {

// The results window: one row per attempt started in this run, rebuilt
// from the shared results every time the window is shown. "Закрыть",
// closing the window, Enter and Escape all lead back to the main window;
// a key held since the quiz window does not.
class TForm3 : public QWidget {
    Q_OBJECT

public:
    // Grid columns: topic, number of questions, number of errors, mode.
    static constexpr int kColumnWidths[] = {150, 119, 109, 87};
    // Where the window opens on the screen; it is not centred.
    static constexpr int kLeft = 457;
    static constexpr int kTop = 295;

    // Builds the window, hidden, at its designed place. `state` must outlive
    // the window.
    explicit TForm3(const SharedState& state, QWidget* parent = nullptr);
    ~TForm3() override;

signals:
    // The window has hidden itself; the main window is next.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Fills the grid from the results.
    void FormShow();
    // "Закрыть".
    void Button1Click();
    // The window's close button acts as "Закрыть".
    void FormClose();

    std::unique_ptr<Ui::TForm3> ui;
    const SharedState& state_;
};

}  // namespace trainer
