#pragma once

class QWidget;

namespace trainer {

// Draws a ring around whichever control of the window `window` has the
// keyboard focus, from the moment it gets it, whether it came by the
// keyboard, a click or the program: two pixels wide, just outside the
// control, in a colour with at least kVisibleFocusContrast against the
// window's colour (focusIndicatorColour). The ring is the toolkit's focus
// frame in a style of the window's own, so it moves and hides with the
// control and is not a control itself; screen readers do not see it.
// Call it once per window.
void showFocusRing(QWidget& window);

}  // namespace trainer
