#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

namespace trainer {

// The contrast ratio of two colours as the accessibility guidelines
// (WCAG 2) define it: from 1 (alike) to 21 (black on white). Alpha is
// ignored.
double contrastRatio(const QColor& a, const QColor& b);

// The least contrast of a text against its background that is read
// without effort, and of a focus indicator against what surrounds it.
inline constexpr double kReadableTextContrast = 4.5;
inline constexpr double kVisibleFocusContrast = 3.0;

// Shows the caption of `control` in the colour `designed` of the palette
// in use where that colour has at least kReadableTextContrast against the
// control's background (QPalette::Button), and in the palette's button
// text colour where it has not. Disabled, the control takes the palette's
// disabled button text colour, as every other control does. The choice is
// made again whenever the palette in use changes.
void useReadableCaption(QWidget& control, QPalette::ColorRole designed);

// The colour a focus indicator is drawn in on `palette`'s window colour:
// the highlight colour where it has at least kVisibleFocusContrast
// against it, else the window text colour, else black or white, whichever
// stands out more.
QColor focusIndicatorColour(const QPalette& palette);

}  // namespace trainer
