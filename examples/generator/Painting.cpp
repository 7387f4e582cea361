/*
 * Makes opaque images and draws text, rounded boxes, circles and marks through a painter that the
 * caller owns. A caller fills an image with blankPicture, opens a painter on it, passes that to
 * prepare and then draws. The drawing functions put their pen, brush and font changes between save
 * and restore, so no step changes the state the next one starts from.
 */
#include "Painting.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QPen>

namespace trainer::samples {

QImage blankPicture(QSize size, const QColor& background)
{
    // A new QImage holds undefined pixels, so the fill must come before any painting.
    QImage image(size, QImage::Format_RGB32);
    image.fill(background);
    return image;
}

void prepare(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
}

QFont pictureFont(int pixelSize, QFont::Weight weight)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Tries sizes downwards one pixel at a time and returns the first that fits. Size 8 is returned
// unmeasured, so text may overflow a very small box, and a maxPixelSize of 8 or less also gives 8.
QFont fittedFont(const QString& text, const QSizeF& box, int maxPixelSize, QFont::Weight weight)
{
    constexpr int kSmallest = 8;
    for (int size = maxPixelSize; size > kSmallest; --size) {
        const QFont font = pictureFont(size, weight);
        const QFontMetricsF metrics(font);
        if (metrics.horizontalAdvance(text) <= box.width() && metrics.height() <= box.height())
            return font;
    }
    return pictureFont(kSmallest, weight);
}

void drawFittedText(QPainter& painter, const QRectF& box, const QString& text, const QColor& colour,
                    int maxPixelSize, QFont::Weight weight)
{
    painter.save();
    painter.setFont(fittedFont(text, box.size(), maxPixelSize, weight));
    painter.setPen(colour);
    painter.drawText(box, Qt::AlignCenter, text);
    painter.restore();
}

void fillRoundedRect(QPainter& painter, const QRectF& rect, qreal radius, const QColor& colour)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(rect, radius, radius);
    painter.restore();
}

void fillCircle(QPainter& painter, const QPointF& centre, qreal radius, const QColor& colour)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(centre, radius, radius);
    painter.restore();
}

void drawCheckMark(QPainter& painter, const QPointF& centre, qreal size, const QColor& colour)
{
    painter.save();
    painter.setPen(QPen(colour, size * 0.16, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    QPainterPath tick;
    // For size 50 the stroke runs through (-18, 1), (-5, 14) and (19, -13) from the centre, 8
    // wide; its round ends stay inside the square.
    tick.moveTo(centre + QPointF(-0.36, 0.02) * size);
    tick.lineTo(centre + QPointF(-0.10, 0.28) * size);
    tick.lineTo(centre + QPointF(0.38, -0.26) * size);
    painter.drawPath(tick);
    painter.restore();
}

void drawCross(QPainter& painter, const QPointF& centre, qreal size, const QColor& colour)
{
    painter.save();
    painter.setPen(QPen(colour, size * 0.16, Qt::SolidLine, Qt::RoundCap));
    const qreal half = size * 0.3;
    painter.drawLine(centre + QPointF(-half, -half), centre + QPointF(half, half));
    painter.drawLine(centre + QPointF(-half, half), centre + QPointF(half, -half));
    painter.restore();
}

}  // namespace trainer::samples
