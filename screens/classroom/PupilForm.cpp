/*
 * Asks for a pupil's name and class in a modal dialog. The name may come filled in, and the button
 * to go on works only while a name is there; the class may stay empty. The caller reads both
 * through pupil() and className() after the dialog is accepted.
 */
#include "screens/classroom/PupilForm.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace trainer {
namespace {

constexpr int kMaxNameCharacters = 100;
constexpr int kMaxClassCharacters = 20;
// Wide enough for the title and a long name.
constexpr int kMinimumWidth = 460;

}  // namespace

PupilForm::PupilForm(const QString& name, QWidget* parent)
    : QDialog(parent), name_(new QLineEdit(name, this)), class_(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Кто проходит викторину"));
    setAccessibleName(windowTitle());
    auto* intro = new QLabel(QStringLiteral("Итоги попыток попадут к учителю. Назовите себя."), this);
    intro->setTextFormat(Qt::PlainText);
    intro->setWordWrap(true);

    // The limit also cuts a name that was passed in, not just what is typed.
    name_->setMaxLength(kMaxNameCharacters);
    name_->setAccessibleName(QStringLiteral("Фамилия и имя"));
    class_->setMaxLength(kMaxClassCharacters);
    class_->setAccessibleName(QStringLiteral("Класс"));

    auto* fields = new QFormLayout;
    // addRow makes the field the buddy of its label, so the letter after "&" moves the focus
    // there.
    fields->addRow(QStringLiteral("&Фамилия и имя:"), name_);
    fields->addRow(QStringLiteral("&Класс:"), class_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setText(QStringLiteral("Продолжить"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Goes by pupil(), which strips spaces, so a name of spaces alone leaves the button off. ok_
    // has to be set before this first runs.
    const auto allowOk = [this] { ok_->setEnabled(!pupil().isEmpty()); };
    connect(name_, &QLineEdit::textChanged, this, allowOk);
    // The text given to the constructor sends no textChanged here, so the button's first state is
    // set by hand.
    allowOk();

    setMinimumWidth(kMinimumWidth);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(fields);
    layout->addWidget(buttons);
    // A name offered from the login goes on to the class.
    (name.isEmpty() ? name_ : class_)->setFocus();
}

QString PupilForm::pupil() const
{
    // Trims the ends and turns each inner run of spaces into one, so that stray spaces do not make
    // the same pupil look like two.
    return name_->text().simplified();
}

QString PupilForm::className() const
{
    return class_->text().simplified();
}

}  // namespace trainer
