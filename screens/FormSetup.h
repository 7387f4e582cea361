#pragma once

class QLabel;
class QWidget;

namespace trainer {

// Fonts the forms are designed with ("MS Sans Serif", "Segoe UI") are often
// missing here. Marks the font of `form` and of every control with a font
// of its own as sans-serif, so a missing family falls back to a sans-serif
// font of the same point size.
void useFallbackFonts(QWidget& form);

// Widens `label` when its text, in the font actually used, needs more room
// than its designed width. Its place and height stay.
void fitWidthToText(QLabel& label);

// Places the window `form` in the middle of its screen's available area.
void centreOnScreen(QWidget& form);

}  // namespace trainer
