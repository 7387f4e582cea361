#pragma once

#include <QRect>
#include <QString>

#include <vector>

class QWidget;

class QAbstractItemView;

namespace trainer {

// A list of rows whose controls are made only when they come into view,
// each row a picture and then a button.
class LazyRows {
public:
    virtual ~LazyRows() = default;
    virtual int rowCount() const = 0;
    // The row's picture and button, or nothing while the row is not made.
    virtual std::vector<QWidget*> rowControls(int row) const = 0;
    virtual QString rowName(int row) const = 0;
    // Where the row's picture (0) or button (1) is or will be, in the
    // coordinates of the list's panel.
    virtual QRect rowControlRect(int row, int control) const = 0;
    // Does what the row's button does.
    virtual void pressRow(int row) = 0;
};

// Screen readers find every row of `rows` among the children of `panel`,
// the made and the not made alike: a row not made yet is a picture and a
// button that are not showing and that can be pressed. Both must outlive
// what screen readers are told; `rows` must outlive `panel`.
void readAsRows(QWidget& panel, LazyRows& rows);

// What screen readers are told of the program's controls, where the toolkit
// tells them something else:
// - a top-level QWidget marked by readAsWindow(), as the quiz and results
//   windows are, is a frame, as the main window is (it would be a filler);
// - a plain QFrame is a panel (it would be a frame, which screen readers
//   take for a window of its own, and they then drop every focus change
//   inside it);
// - a label with the dynamic property readAs = "heading" is a heading, and
//   screen readers read its description with it, which they never do for
//   a label;
// - a titled group box is a section named by its title, which screen
//   readers then say once for a radio button in it, not twice;
// - a label that lies wholly outside its parent, so that it is never seen,
//   is not visible.
// Each window calls it before it makes its controls; the roles are
// installed once, for the whole program.
void installAccessibleRoles();

// Marks `window`, a top-level QWidget, to be read as a frame (see
// installAccessibleRoles). Call it first in the window's constructor,
// before any control is made: screen readers keep the role they are first
// told.
void readAsWindow(QWidget& window);

// Moves the keyboard focus to `control`, which screen readers then read:
// its name, role and description. Screen readers read a control when the
// focus comes to it, and not again while it stays, so a control that has
// the focus already is presented to them as a new object with the focus.
void moveFocusToBeRead(QWidget& control);

// Each time `view` gets the focus, screen readers are told that its
// current item has it, so that they read the item (a topic, a table cell
// with its column) and not only the view. Call it once per view.
void readCurrentItemOnFocus(QAbstractItemView& view);

}  // namespace trainer
