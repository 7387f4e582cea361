#pragma once

class QWidget;

namespace trainer {

// What screen readers are told of the program's controls, where the toolkit
// tells them something else:
// - the quiz and results windows are frames, as the main window is (a
//   top-level QWidget would be a filler);
// - a plain QFrame is a panel (it would be a frame, which screen readers
//   take for a window of its own, and they then drop every focus change
//   inside it);
// - a label with the dynamic property readAs = "heading" is a heading, and
//   screen readers read its description with it, which they never do for
//   a label;
// - a label that lies wholly outside its parent, so that it is never seen,
//   is not visible.
// Each window calls it before it makes its controls; the roles are
// installed once, for the whole program.
void installAccessibleRoles();

// Moves the keyboard focus to `control`, which screen readers then read:
// its name, role and description. Screen readers read a control when the
// focus comes to it, and not again while it stays, so a control that has
// the focus already is presented to them as a new object with the focus.
void moveFocusToBeRead(QWidget& control);

}  // namespace trainer
