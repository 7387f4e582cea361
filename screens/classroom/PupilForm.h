#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

namespace trainer {

// Who takes the quiz: «Фамилия и имя» and «Класс», asked before the first
// attempt of a run when the quiz's results go to a results folder. The
// name must be given; «Продолжить» waits for it. Enter takes the form,
// Escape cancels it.
class PupilForm : public QDialog {
    Q_OBJECT

public:
    // `name` is offered in the name field, as from the login's full name.
    explicit PupilForm(const QString& name, QWidget* parent = nullptr);

    // The texts given, with spaces at their ends taken off.
    QString pupil() const;
    QString className() const;

private:
    QLineEdit* name_;
    QLineEdit* class_;
    QPushButton* ok_;
};

}  // namespace trainer
