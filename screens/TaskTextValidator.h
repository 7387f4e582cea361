#pragma once

#include <QStyledItemDelegate>
#include <QValidator>

namespace trainer {

// Refuses, as it is typed or pasted, a text that a task file line cannot
// hold (refusedText), and for a question also one the line would split
// (refusedQuestion), and says why.
class TaskTextValidator : public QValidator {
    Q_OBJECT

public:
    enum class Kind { Question, Text };

    explicit TaskTextValidator(Kind kind, QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;

signals:
    // A text was refused for the reason given.
    void refused(const QString& reason) const;

private:
    Kind kind_;
};

// Edits the cells of an item table in a line editor that refuses what
// TaskTextValidator refuses: a question's rules in the first column, any
// text's in the others. What the user has typed in an open editor stays
// when the model tells of changes (the marks of the checks, say).
class ItemCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;

signals:
    void refused(const QString& reason) const;
};

}  // namespace trainer
