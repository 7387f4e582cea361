#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;

namespace trainer {

// A file dialog of the quiz editor: the toolkit's own dialog, opening where
// the last dialog of its kind closed (kept in the user's settings by
// QuizMemory), else in the home folder. A quiz folder typed that does not
// exist yet is made; a picture chosen shows a preview.
class EditorFileDialog : public QFileDialog {
    Q_OBJECT

public:
    enum class Kind {
        QuizFolder,  // «Папка викторины»: a folder, made when it is typed
        Picture,     // «Картинка»: a picture file, with a preview
        Table,       // «Импорт вопросов»: a CSV or TSV file
    };

    // A dialog of `kind` over `parent`, opening in `start` when given.
    EditorFileDialog(Kind kind, QWidget* parent, const QString& start = QString());

    // Adds a box of `choices` below the files, named `label`; the first is
    // chosen to begin with.
    void addChoices(const QString& label, const QStringList& choices);
    // The index of the choice taken in the box; 0 without a box.
    int choice() const;

    // The folder or file chosen, absolute, once accepted.
    QString chosen() const { return chosen_; }

    // The name of the kind in the user's settings.
    static QString kindName(Kind kind);

public slots:
    void accept() override;
    void done(int result) override;

private:
    void showPreview(const QString& path);

    Kind kind_;
    QString chosen_;
    QLabel* preview_ = nullptr;
    QComboBox* choices_ = nullptr;
};

}  // namespace trainer
