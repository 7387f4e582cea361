/*
 * Keeps text out of a table cell as soon as it breaks the rules: the delegate gives each line
 * editor it makes a validator chosen by column, and a refusal passes its reason from the
 * validator's signal on to the delegate's own.
 */
#include "screens/TaskTextValidator.h"

#include "content/TaskDocument.h"

#include <QLineEdit>

namespace trainer {

TaskTextValidator::TaskTextValidator(Kind kind, QObject* parent) : QValidator(parent), kind_(kind) {}

QValidator::State TaskTextValidator::validate(QString& input, int& /*pos*/) const
{
    const std::string text = input.toStdString();
    if (const auto reason = kind_ == Kind::Question ? refusedQuestion(text) : refusedText(text)) {
        emit refused(QString::fromStdString(*reason));
        return Invalid;
    }
    return Acceptable;
}

QWidget* ItemCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        // The line edit is the validator's parent, so both go together when the cell's editor
        // closes.
        auto* validator = new TaskTextValidator(
            index.column() == 0 ? TaskTextValidator::Kind::Question : TaskTextValidator::Kind::Text, line);
        connect(validator, &TaskTextValidator::refused, this, &ItemCellDelegate::refused);
        line->setValidator(validator);
        // Read as the column it edits.
        line->setAccessibleName(index.model()->headerData(index.column(), Qt::Horizontal).toString());
    }
    return editor;
}

void ItemCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // A fresh editor is unmodified and so gets its first fill; setting text from code leaves the
    // flag clear.
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && line->isModified())
        return;
    QStyledItemDelegate::setEditorData(editor, index);
}

}  // namespace trainer
