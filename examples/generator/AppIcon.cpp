/*
 * Paints the icon back to front: tile, lighter upper half, question mark, badge. Each measure is a
 * fraction of the side, so the proportions hold at any size.
 */
#include "AppIcon.h"

#include "Painting.h"

#include <QPen>

namespace trainer::samples {

QImage drawAppIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    prepare(painter);

    const qreal s = size;
    const QRectF tile(s * 0.06, s * 0.06, s * 0.88, s * 0.88);
    fillRoundedRect(painter, tile, s * 0.2, QColor(0x3B, 0x7D, 0xDD));
    fillRoundedRect(painter, QRectF(tile.left(), tile.top(), tile.width(), tile.height() * 0.5), s * 0.2,
                    QColor(0x4A, 0x8C, 0xE8));
    // Squares off the lower corners of the lighter half: both shapes end at 0.06 + 0.44 = 0.5 of
    // the side.
    painter.fillRect(QRectF(tile.left(), tile.top() + tile.height() * 0.3, tile.width(), tile.height() * 0.2),
                     QColor(0x4A, 0x8C, 0xE8));

    drawFittedText(painter, QRectF(s * 0.14, s * 0.08, s * 0.6, s * 0.78), QStringLiteral("?"), Qt::white,
                   static_cast<int>(s * 0.72));

    const QPointF badge(s * 0.72, s * 0.72);
    fillCircle(painter, badge, s * 0.2, Qt::white);
    // The smaller green disc leaves a white rim of 0.2 - 0.165 = 0.035 of the side.
    fillCircle(painter, badge, s * 0.165, QColor(0x2E, 0xAD, 0x5B));
    drawCheckMark(painter, badge, s * 0.26, Qt::white);
    return image;
}

}  // namespace trainer::samples
