/*
 * Makes the undo and redo actions of a history and lets a text field use them in place of its own.
 * The actions come from the undo stack, which enables and runs them; nameSteps then replaces their
 * text whenever the step changes. For a field, an event filter catches the keys and the context
 * menu before the field sees them and passes them to the same two actions.
 */
#include "screens/HistoryActions.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QUndoStack>

#include <memory>

namespace trainer {

namespace {

// Keeps `action`'s text «PREFIX: step» in step with `stepText`'s signal.
template <typename Signal>
void nameSteps(QAction* action, QUndoStack& history, const QString& prefix, Signal stepText, const QString& now)
{
    const auto show = [action, prefix](const QString& step) {
        action->setText(step.isEmpty() ? prefix : QStringLiteral("%1: %2").arg(prefix, step));
    };
    show(now);
    // The stack's own connection, made when it created the action, also sets the text on this
    // signal. Slots run in the order they were connected, so this one must be connected later to
    // have the last word.
    QObject::connect(&history, stepText, action, show);
}

// Takes the field's own undo and redo keys and menu items away from it.
class FieldHistory : public QObject {
public:
    FieldHistory(QLineEdit& field, QAction& undo, QAction& redo) : QObject(&field), undo_(&undo), redo_(&redo) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* field = static_cast<QLineEdit*>(watched);
        switch (event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress: {
            QAction* action = actionFor(*static_cast<QKeyEvent*>(event));
            if (!action)
                return false;
            // The override is accepted so that the window's own shortcut
            // does not act as well; the key press then does the step.
            event->accept();
            // The key is consumed even when the action is disabled; otherwise the field would fall
            // back on its own undo.
            if (event->type() == QEvent::KeyPress && action->isEnabled())
                action->trigger();
            return true;
        }
        case QEvent::ContextMenu: {
            // The standard menu of a field that can be typed in starts with
            // its own undo and redo, up to its first separator.
            std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
            // A read-only field's menu has no undo and redo at its start, so removing items up to
            // the first separator would take away others, such as copying.
            if (!field->isReadOnly() && undo_ && redo_) {
                for (QAction* own : menu->actions()) {
                    if (own->isSeparator())
                        break;
                    menu->removeAction(own);
                }
                // What is left starts with the separator, so the two actions go in before it. The
                // menu does not own them, and they outlive it.
                const QList<QAction*> rest = menu->actions();
                menu->insertActions(rest.isEmpty() ? nullptr : rest.first(), {undo_.data(), redo_.data()});
            }
            menu->exec(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        default:
            return false;
        }
    }

private:
    QAction* actionFor(const QKeyEvent& key) const
    {
        if (key.matches(QKeySequence::Undo))
            return undo_;
        // Ctrl+Y is tested by itself because the platform's standard redo keys do not include it
        // everywhere.
        if (key.matches(QKeySequence::Redo) || key.keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Y))
            return redo_;
        return nullptr;
    }

    // These become null if the actions are deleted before the field; its keys and menu items are
    // then left as they were.
    QPointer<QAction> undo_;
    QPointer<QAction> redo_;
};

}  // namespace

QAction* makeUndoAction(QUndoStack& history, QObject* parent)
{
    const QString prefix = QStringLiteral("&Отменить");
    QAction* action = history.createUndoAction(parent, prefix);
    action->setShortcut(QKeySequence::Undo);
    nameSteps(action, history, prefix, &QUndoStack::undoTextChanged, history.undoText());
    return action;
}

QAction* makeRedoAction(QUndoStack& history, QObject* parent)
{
    const QString prefix = QStringLiteral("&Повторить");
    QAction* action = history.createRedoAction(parent, prefix);
    action->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))});
    nameSteps(action, history, prefix, &QUndoStack::redoTextChanged, history.redoText());
    return action;
}

void sendFieldHistoryTo(QLineEdit& field, QAction& undo, QAction& redo)
{
    // The filter is a child of the field and is deleted with it.
    field.installEventFilter(new FieldHistory(field, undo, redo));
}

QString rowsStepName(const QString& what, int count)
{
    if (count == 1)
        return QStringLiteral("%1 строки").arg(what);
    // Numbers ending in 1 take the singular, except those ending in 11: 21 and 101 give «строки»,
    // while 11, 111 and 4 give «строк».
    const bool singular = count % 10 == 1 && count % 100 != 11;
    return QStringLiteral("%1 %2 %3").arg(what).arg(count).arg(singular ? QStringLiteral("строки")
                                                                         : QStringLiteral("строк"));
}

}  // namespace trainer
