#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSize>
#include <QString>

namespace trainer::samples {

// The window colour behind the topic pictures. Their corners are filled
// with it, so the rounded cards sit cleanly on the main window whether or
// not the window keys out the picture's background.
inline const QColor kWindowColour{0xEF, 0xEF, 0xEF};

// An opaque image of `size` filled with `background`.
QImage blankPicture(QSize size, const QColor& background);

// A painter on `image` with antialiasing for shapes and text.
void prepare(QPainter& painter);

// The font all pictures use, at `pixelSize`, in the given weight.
QFont pictureFont(int pixelSize, QFont::Weight weight = QFont::Bold);

// The largest font of at most `maxPixelSize` pixels (and at least 8) in
// which `text` fits into `box` on one line.
QFont fittedFont(const QString& text, const QSizeF& box, int maxPixelSize, QFont::Weight weight = QFont::Bold);

// Writes `text` centred in `box` in the largest font up to `maxPixelSize`
// that fits.
void drawFittedText(QPainter& painter, const QRectF& box, const QString& text, const QColor& colour,
                    int maxPixelSize, QFont::Weight weight = QFont::Bold);

// A filled rounded rectangle without an outline.
void fillRoundedRect(QPainter& painter, const QRectF& rect, qreal radius, const QColor& colour);

// A filled circle without an outline.
void fillCircle(QPainter& painter, const QPointF& centre, qreal radius, const QColor& colour);

// A thick check mark inside a square of side `size` centred on `centre`.
void drawCheckMark(QPainter& painter, const QPointF& centre, qreal size, const QColor& colour);

// A thick diagonal cross inside a square of side `size` centred on `centre`.
void drawCross(QPainter& painter, const QPointF& centre, qreal size, const QColor& colour);

}  // namespace trainer::samples
