#pragma once

#include <QString>

class QAction;
class QLineEdit;
class QObject;
class QUndoStack;

namespace trainer {

// «Отменить» and «Повторить» for `history`, owned by `parent`: each is
// enabled while there is a step to take back or do again, and names it
// («Отменить: вставка 4 строк»); with no step, just «Отменить» or
// «Повторить». Undo has Ctrl+Z, redo Ctrl+Shift+Z and Ctrl+Y.
QAction* makeUndoAction(QUndoStack& history, QObject* parent);
QAction* makeRedoAction(QUndoStack& history, QObject* parent);

// Sends `field`'s undo and redo (its keys and its context menu's items) to
// `undo` and `redo`, for a field whose every change is already a step of
// the history: the field keeps no history of its own.
void sendFieldHistoryTo(QLineEdit& field, QAction& undo, QAction& redo);

// The name of a step on `count` rows: `what` and the rows in the genitive
// («удаление строки», «вставка 4 строк», «вставка 21 строки»).
QString rowsStepName(const QString& what, int count);

}  // namespace trainer
