#pragma once

#include <QFileDialog>
#include <QString>

namespace trainer {

// The toolkit's own file dialog (not the desktop's, which chooses either
// folders or files) that takes a quiz folder or a task file: a folder is
// chosen as it is, a file with «Выбрать» or a double click.
class QuizDialog : public QFileDialog {
    Q_OBJECT

public:
    explicit QuizDialog(QWidget* parent);

    // Asks for a quiz over `window`; returns the folder or file chosen, or
    // an empty string when the user cancels.
    static QString ask(QWidget& window);

    // The folder or file chosen, once accepted.
    QString chosen() const { return chosen_; }

public slots:
    void accept() override;

private:
    QString chosen_;
};

}  // namespace trainer
