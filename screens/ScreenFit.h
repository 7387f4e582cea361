#pragma once

class QWidget;

namespace trainer {

// Keeps the window `window` inside the available area of its screen (the
// screen less its panels), title bar and frame included, each time it is
// shown or taken to another screen. Where it
// fits, it keeps its place and size; where it does not, it moves just
// enough to fit, and never so that its title bar leaves the area. A window
// of fixed size that is larger than the area (large text on a small
// screen) is made as large as the area allows, and its contents scroll
// inside it: a main window's central widget, another window's controls;
// the control that gets the focus is scrolled into view.
// Call it once the window's controls are made and its size is set.
void keepInsideScreen(QWidget& window);

}  // namespace trainer
