#pragma once

class QFont;
class QLabel;
class QMenuBar;
class QPushButton;
class QString;
class QSize;
class QWidget;

namespace trainer {

// Fonts the forms are designed with ("MS Sans Serif", "Segoe UI") are often
// missing here. Marks the fonts of every window of the class of `form`, and
// of their controls, as sans-serif, so a missing family falls back to a
// sans-serif font of the same point size. Call it before the form's controls
// and fonts are made (before setupUi): fonts set earlier keep their hint.
void useFallbackFonts(const QWidget& form);

// Widens `label` when its text, in the font actually used, needs more room
// than its designed width. Its place and height stay.
void fitWidthToText(QLabel& label);

// Shows `text` as it is ("&" marks no shortcut) on `button` in `designed`.
// Text too wide for the button is broken into lines, and shown in a
// smaller size of the font as far as the lines need, but never below
// kSmallestFittingPoints. The button's accessible name is `text`.
inline constexpr int kSmallestFittingPoints = 6;
void setFittingText(QPushButton& button, const QString& text, const QFont& designed);

// Shows `text` in `label`, sized to the text, broken into lines no wider
// than `maxWidth`. The label's accessible name is `text`.
void setWrappingText(QLabel& label, const QString& text, int maxWidth);

// Give `widget` the accessible name or description asked for. Screen
// readers are told of every change, so an unchanged text is left alone.
void setAccessibleNameOnChange(QWidget& widget, const QString& name);
void setAccessibleDescriptionOnChange(QWidget& widget, const QString& description);

// Shows `value` in `display`, a control whose value changes while its window
// is open. Screen readers read "<caption>: <value>" as its name and are told
// when it changes.
void setDisplayedValue(QLabel& display, const QString& caption, const QString& value);

// Shows `title` as it is in the title bar of the window `form`: "[*]",
// which the toolkit takes for the place of a "modified" mark, is kept.
void setWindowTitleAsWritten(QWidget& form, const QString& title);

// Gives the window `form` a client area of `size` that the user cannot
// resize or maximise.
void fixClientSize(QWidget& form, QSize size);

// Makes `bar` usable from the keyboard on any desktop: F10 in its window
// moves the focus to its first item, Left and Right choose an item, Enter
// or Space takes it and Escape goes back. Nothing of its look changes.
void useMenuBarFromKeyboard(QMenuBar& bar);

// Places the window `form` in the middle of its screen's available area.
void centreOnScreen(QWidget& form);

}  // namespace trainer
