/*
 * Paints six illustrated cards and returns each as a finished image. The public functions share
 * one order: a blank image in the window colour, a painter passed to prepare, beginCard, then the
 * shapes from back to front. beginCard has to precede the other shapes, because it sets the clip
 * that keeps them inside the rounded card and leaves the corners in the window colour. The helpers
 * put back the painter state they change, so that clip lasts until the picture is done. Most
 * positions are plain pixel numbers chosen for a card of 230 by 115, so a new card size means new
 * numbers too.
 */
#include "TopicPictures.h"

#include "Painting.h"

#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QtMath>

#include <array>

namespace trainer::samples {
namespace {

// The fill and the clip in beginCard both use this radius; they must agree, or painting would
// spill past the card's corners.
constexpr qreal kCardRadius = 16;

// Paints the rounded card and limits all further painting to it.
void beginCard(QPainter& painter, const QColor& colour)
{
    // Half a pixel is left free on every side, from 0.5 to 229.5 across and 0.5 to 114.5 down, so
    // the smoothed edge stays within the image.
    const QRectF card(0.5, 0.5, kTopicPictureSize.width() - 1.0, kTopicPictureSize.height() - 1.0);
    fillRoundedRect(painter, card, kCardRadius, colour);
    QPainterPath clip;
    clip.addRoundedRect(card, kCardRadius, kCardRadius);
    // This replaces any clip set before and is not undone here. Helpers that need a tighter clip
    // must intersect with it and restore it afterwards.
    painter.setClipPath(clip);
}

void fillPolygon(QPainter& painter, const QPolygonF& polygon, const QColor& colour)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(polygon);
    painter.restore();
}

// Layers the globe from back to front: sea, land, grid lines, then the rim. The land and the grid
// are drawn under a circular clip, so their shapes may be rough at the edge.
void drawGlobe(QPainter& painter, const QPointF& centre, qreal radius)
{
    fillCircle(painter, centre, radius, QColor(0x3D, 0x8B, 0xDB));

    painter.save();
    QPainterPath globe;
    globe.addEllipse(centre, radius, radius);
    // IntersectClip keeps the card's clip in force as well; replacing it would let a globe near
    // the edge paint over the corners.
    painter.setClipPath(globe, Qt::IntersectClip);

    const QColor land(0x6C, 0xC0, 0x70);
    // Turns positions measured in radii from the centre into pixels. With centre (60, 56) and
    // radius 40, at(-0.85, -0.55) is (26, 34).
    const auto at = [&](qreal x, qreal y) { return centre + QPointF(x, y) * radius; };
    fillPolygon(painter,
                QPolygonF({at(-0.85, -0.55), at(-0.35, -0.8), at(0.05, -0.55), at(-0.05, -0.2), at(-0.35, 0.05),
                           at(-0.3, 0.45), at(-0.55, 0.7), at(-0.7, 0.25), at(-0.95, 0.0)}),
                land);
    // The point at(1.0, -0.2) lies about 1.02 radii from the centre, just outside the sea; the
    // clip trims such corners to the circle.
    fillPolygon(painter,
                QPolygonF({at(0.25, -0.75), at(0.75, -0.6), at(1.0, -0.2), at(0.7, 0.05), at(0.55, 0.45),
                           at(0.3, 0.75), at(0.15, 0.35), at(0.3, 0.0), at(0.15, -0.35)}),
                land);

    // An alpha of 80 lets the land and sea show through the grid.
    painter.setPen(QPen(QColor(255, 255, 255, 80), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, radius * 0.45, radius);
    painter.drawLine(at(0, -1), at(0, 1));
    painter.drawLine(at(-1, 0), at(1, 0));
    // The two parallels are flat ellipses as wide as the globe, 80 by 8 pixels at radius 40. The
    // globe is narrower at their height, so the clip cuts off their ends.
    painter.drawEllipse(QRectF(at(-1, -0.55), at(1, -0.35)));
    painter.drawEllipse(QRectF(at(-1, 0.35), at(1, 0.55)));
    painter.restore();

    // The rim is drawn once the globe's clip is gone. That clip would cut away the outer 1.5
    // pixels of the 3-pixel line.
    painter.save();
    painter.setPen(QPen(QColor(0x2A, 0x6A, 0xAE), 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, radius, radius);
    painter.restore();
}

// Builds the pin upwards from the point it marks. The head has its centre 19 pixels above the tip
// and a radius of 10, so a tip at (74, 50) gives a head around (74, 31) and a top at y 21.
void drawMapPin(QPainter& painter, const QPointF& tip)
{
    const QPointF head = tip - QPointF(0, 19);
    QPainterPath pin;
    pin.moveTo(tip);
    pin.cubicTo(head + QPointF(-6, 8), head + QPointF(-10, 4), head + QPointF(-10, 0));
    // Qt counts angles anticlockwise from the right, so starting at 180 with a sweep of -180 goes
    // from the left side over the top to the right. The arc begins where the first curve ended, so
    // no extra line joins them.
    pin.arcTo(QRectF(head - QPointF(10, 10), QSizeF(20, 20)), 180, -180);
    pin.cubicTo(head + QPointF(10, 4), head + QPointF(6, 8), tip);
    painter.save();
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(QColor(0xE5, 0x3E, 0x3E));
    painter.drawPath(pin);
    painter.restore();
    fillCircle(painter, head, 4, Qt::white);
}

// A row of town houses, a tower with a spire and a domed church.
void drawSkyline(QPainter& painter, qreal left, qreal ground)
{
    const QColor shade(0x5B, 0x7F, 0xA6);
    const QColor window(0xFF, 0xE6, 0x8A);
    struct House {
        qreal x, width, height;
    };
    // Offsets from `left`, with heights above the ground line. The gap from 32 to 64 is for the
    // tower and the church, and the last house ends at 98, which is the width of the whole row.
    constexpr std::array houses{House{0, 16, 26}, House{18, 14, 38}, House{64, 18, 30}, House{84, 14, 22}};
    for (const House& house : houses) {
        const QRectF body(left + house.x, ground - house.height, house.width, house.height);
        painter.fillRect(body, shade);
        // One column of windows, 8 pixels apart from 5 below the roof, stopping short of the
        // ground. A house 26 high gets two, at 21 and 13 above the ground; one 38 high gets four.
        for (qreal y = body.top() + 5; y < ground - 6; y += 8)
            painter.fillRect(QRectF(body.left() + 4, y, 3, 3), window);
    }

    const qreal towerX = left + 35;
    painter.fillRect(QRectF(towerX, ground - 44, 12, 44), shade);
    // The spire overhangs the 12-pixel tower by 2 on both sides and peaks over its middle.
    fillPolygon(painter,
                QPolygonF({QPointF(towerX - 2, ground - 44), QPointF(towerX + 6, ground - 66),
                           QPointF(towerX + 14, ground - 44)}),
                shade);
    fillCircle(painter, QPointF(towerX + 6, ground - 36), 3, window);

    const qreal churchX = left + 50;
    painter.fillRect(QRectF(churchX, ground - 28, 12, 28), shade);
    QPainterPath dome;
    dome.moveTo(churchX - 1, ground - 28);
    // The two curves mirror each other about churchX + 6 and meet there in a point. A change to
    // one control point needs the matching change in the other, such as -3 and 15.
    dome.cubicTo(churchX - 3, ground - 36, churchX + 6, ground - 38, churchX + 6, ground - 46);
    dome.cubicTo(churchX + 6, ground - 38, churchX + 15, ground - 36, churchX + 13, ground - 28);
    dome.closeSubpath();
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xF2, 0xB1, 0x34));
    painter.drawPath(dome);
    painter.restore();
}

// A white-bordered speech bubble with its tail ending at `tail`.
void drawBubble(QPainter& painter, const QRectF& body, const QPointF& tail, qreal tailBase, const QColor& colour,
                const QString& text)
{
    QPainterPath bubble;
    bubble.addRoundedRect(body, 14, 14);
    QPainterPath pointer;
    // The tail leaves from the bottom edge if its tip is below the middle of the body, otherwise
    // from the top. Its base sits 4 pixels inside so the two shapes overlap: a body from y 10 to
    // 54 with a tip at y 70 gives a base at y 50.
    const qreal baseY = tail.y() > body.center().y() ? body.bottom() - 4 : body.top() + 4;
    pointer.moveTo(tailBase, baseY);
    pointer.lineTo(tail);
    pointer.lineTo(tailBase + 16, baseY);
    pointer.closeSubpath();
    // Merging the shapes gives one outline. Drawn apart, the white border would run across the
    // place where the tail joins the body.
    bubble = bubble.united(pointer);

    painter.save();
    painter.setPen(QPen(Qt::white, 3));
    painter.setBrush(colour);
    painter.drawPath(bubble);
    painter.restore();
    drawFittedText(painter, body.adjusted(8, 4, -8, -4), text, Qt::white, 24);
}

// Draws a cat's head in units of its radius, so the same shape serves at different sizes. The ears
// come first because the head ellipse then covers their lower corners; muzzle, eyes, nose and
// whiskers follow on top.
void drawCatHead(QPainter& painter, const QPointF& centre, qreal radius)
{
    const QColor fur(0xF4, 0xA3, 0x40);
    const QColor inner(0xFF, 0xC8, 0xC8);
    const auto at = [&](qreal x, qreal y) { return centre + QPointF(x, y) * radius; };
    fillPolygon(painter, QPolygonF({at(-0.95, -0.2), at(-0.8, -1.15), at(-0.2, -0.8)}), fur);
    fillPolygon(painter, QPolygonF({at(0.95, -0.2), at(0.8, -1.15), at(0.2, -0.8)}), fur);
    fillPolygon(painter, QPolygonF({at(-0.78, -0.45), at(-0.72, -0.92), at(-0.4, -0.72)}), inner);
    fillPolygon(painter, QPolygonF({at(0.78, -0.45), at(0.72, -0.92), at(0.4, -0.72)}), inner);

    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(fur);
    painter.drawEllipse(centre, radius, radius * 0.88);
    painter.restore();
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xFF, 0xF1, 0xDC));
    painter.drawEllipse(at(0, 0.3), radius * 0.48, radius * 0.38);
    painter.restore();

    const QColor dark(0x3B, 0x2A, 0x1E);
    fillCircle(painter, at(-0.38, -0.12), radius * 0.12, dark);
    fillCircle(painter, at(0.38, -0.12), radius * 0.12, dark);
    // Both glints are shifted the same way, right and up by 0.04 radii, instead of being mirrored,
    // so the light seems to come from one side.
    fillCircle(painter, at(-0.34, -0.16), radius * 0.04, Qt::white);
    fillCircle(painter, at(0.42, -0.16), radius * 0.04, Qt::white);
    fillPolygon(painter, QPolygonF({at(-0.12, 0.12), at(0.12, 0.12), at(0, 0.26)}), QColor(0xE8, 0x6A, 0x8A));

    painter.save();
    // The line never gets thinner than one pixel: radius 34 gives 1.36, while radius 20 would give
    // 0.8 and is raised to 1.
    painter.setPen(QPen(dark, qMax<qreal>(1.0, radius * 0.04), Qt::SolidLine, Qt::RoundCap));
    // One pass per cheek; the sign of `side` mirrors the whiskers.
    for (const qreal side : {-1.0, 1.0}) {
        painter.drawLine(at(side * 0.3, 0.3), at(side * 1.05, 0.18));
        painter.drawLine(at(side * 0.3, 0.38), at(side * 1.05, 0.45));
    }
    painter.restore();
}

void drawHeart(QPainter& painter, const QPointF& centre, qreal size, const QColor& colour)
{
    QPainterPath heart;
    // The outline starts at the bottom tip, climbs the left lobe to the notch and returns down the
    // right one. At size 22 the tip is 7.7 pixels below the centre and the notch 6.6 above it.
    heart.moveTo(centre + QPointF(0, size * 0.35));
    heart.cubicTo(centre + QPointF(-size * 0.9, -size * 0.2), centre + QPointF(-size * 0.4, -size * 0.8),
                  centre + QPointF(0, -size * 0.3));
    heart.cubicTo(centre + QPointF(size * 0.4, -size * 0.8), centre + QPointF(size * 0.9, -size * 0.2),
                  centre + QPointF(0, size * 0.35));
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(heart);
    painter.restore();
}

}  // namespace

QImage drawCapitals()
{
    QImage image = blankPicture(kTopicPictureSize, kWindowColour);
    QPainter painter(&image);
    prepare(painter);
    beginCard(painter, QColor(0xCD, 0xE9, 0xFF));

    // The ground begins at y 98, the same value drawSkyline gets as its ground line, so the houses
    // stand on it. The strip runs to 118, past the image, and the clip trims it.
    painter.fillRect(QRectF(0, 98, kTopicPictureSize.width(), 20), QColor(0x9A, 0xD2, 0x9C));
    drawGlobe(painter, QPointF(60, 56), 40);
    drawMapPin(painter, QPointF(74, 50));
    drawFittedText(painter, QRectF(108, 10, 114, 34), QStringLiteral("Столицы"), QColor(0x1F, 0x3A, 0x5F), 24);
    drawSkyline(painter, 116, 98);
    return image;
}

QImage drawMultiplication()
{
    QImage image = blankPicture(kTopicPictureSize, kWindowColour);
    QPainter painter(&image);
    prepare(painter);
    beginCard(painter, QColor(0xB9, 0x83, 0x4F));

    const QColor chalk(0xF6, 0xF4, 0xEA);
    fillRoundedRect(painter, QRectF(9, 9, 212, 91), 8, QColor(0x2E, 0x6B, 0x50));
    drawFittedText(painter, QRectF(18, 14, 194, 52), QStringLiteral("7 · 8 = ?"), chalk, 38);
    // The small sums use the chalk colour at alpha 150, so the board shows through and they stand
    // back behind the large one.
    QColor faded = chalk;
    faded.setAlpha(150);
    drawFittedText(painter, QRectF(18, 66, 194, 26), QStringLiteral("2 · 2 = 4     3 · 3 = 9"), faded, 15,
                   QFont::Normal);
    // The two pieces of chalk lie below the board, whose lower edge is at y 100.
    fillRoundedRect(painter, QRectF(150, 103, 30, 7), 3, chalk);
    fillRoundedRect(painter, QRectF(186, 103, 18, 7), 3, QColor(0xF7, 0xD0, 0x6B));
    return image;
}

QImage drawChemicalElements()
{
    QImage image = blankPicture(kTopicPictureSize, kWindowColour);
    QPainter painter(&image);
    prepare(painter);
    beginCard(painter, QColor(0xEC, 0xE7, 0xFF));

    struct Element {
        int number;
        const char* symbol;
        QColor colour;
    };
    const std::array elements{Element{1, "H", QColor(0xFF, 0x9E, 0x94)}, Element{8, "O", QColor(0x8F, 0xB9, 0xFF)},
                              Element{11, "Na", QColor(0xFF, 0xD1, 0x66)}, Element{26, "Fe", QColor(0x8B, 0xD3, 0xA6)}};
    constexpr qreal kTileWidth = 46;
    constexpr qreal kTileHeight = 62;
    constexpr qreal kGap = 8;
    // Centres the row: four tiles and three gaps take 4 * 46 + 3 * 8 = 208 pixels, leaving 11 on
    // both sides. The 4 and the 3 are written out, so adding an element means changing them too.
    const qreal left = (kTopicPictureSize.width() - (4 * kTileWidth + 3 * kGap)) / 2;
    const QColor ink(0x26, 0x22, 0x3A);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const Element& element = elements[i];
        const QRectF tile(left + static_cast<qreal>(i) * (kTileWidth + kGap), 12, kTileWidth, kTileHeight);
        fillRoundedRect(painter, tile, 7, element.colour);
        painter.setFont(pictureFont(10, QFont::Normal));
        painter.setPen(ink);
        painter.drawText(tile.adjusted(5, 3, -3, 0), Qt::AlignLeft | Qt::AlignTop, QString::number(element.number));
        // The symbol's box starts 16 pixels down the tile, leaving the top to the number, and
        // measures 42 by 40.
        drawFittedText(painter, tile.adjusted(2, 16, -2, -6), QString::fromLatin1(element.symbol), ink, 26);
    }
    drawFittedText(painter, QRectF(8, 80, 214, 26), QStringLiteral("Химические элементы"), QColor(0x3D, 0x2C, 0x7A),
                   15);
    return image;
}

QImage drawEnglishWords()
{
    QImage image = blankPicture(kTopicPictureSize, kWindowColour);
    QPainter painter(&image);
    prepare(painter);
    beginCard(painter, QColor(0xFF, 0xEB, 0xD2));

    drawBubble(painter, QRectF(14, 10, 120, 44), QPointF(24, 70), 32, QColor(0x2F, 0x80, 0xED),
               QStringLiteral("Hello!"));
    // The bodies overlap by a few pixels, so the bubble drawn second lies in front.
    drawBubble(painter, QRectF(96, 52, 122, 42), QPointF(206, 108), 182, QColor(0xEE, 0x7F, 0x2D),
               QStringLiteral("Привет!"));
    return image;
}

QImage drawOpposites()
{
    QImage image = blankPicture(kTopicPictureSize, kWindowColour);
    QPainter painter(&image);
    prepare(painter);
    beginCard(painter, QColor(0xFF, 0xD8, 0x6E));

    const qreal middle = kTopicPictureSize.width() / 2.0;
    const QColor night(0x26, 0x34, 0x6B);
    // The card colour serves as the day half and this covers the right half from x 115. The card's
    // clip still rounds its outer corners.
    painter.fillRect(QRectF(middle, 0, middle, kTopicPictureSize.height()), night);

    const QPointF sun(58, 44);
    painter.save();
    painter.setPen(QPen(QColor(0xFF, 0x8C, 0x1A), 3, Qt::SolidLine, Qt::RoundCap));
    for (int ray = 0; ray < 8; ++ray) {
        // Rays stand 45 degrees apart and run from 23 to 30 pixels out, leaving a gap of 5 around
        // the disc of radius 18. Ray 0 goes from (81, 44) to (88, 44).
        const qreal angle = qDegreesToRadians(45.0 * ray);
        const QPointF direction(qCos(angle), qSin(angle));
        painter.drawLine(sun + direction * 23, sun + direction * 30);
    }
    painter.restore();
    fillCircle(painter, sun, 18, QColor(0xFF, 0x9F, 0x1C));

    const QPointF moon(172, 44);
    fillCircle(painter, moon, 19, QColor(0xF5, 0xF3, 0xCE));
    // A second disc in the background colour covers the upper right of the moon and leaves a
    // crescent. It has to match `night` exactly, or its own edge would show.
    fillCircle(painter, moon + QPointF(9, -6), 17, night);
    for (const QPointF& star : {QPointF(140, 22), QPointF(204, 70), QPointF(150, 66), QPointF(212, 18)})
        fillCircle(painter, star, 2, QColor(0xF5, 0xF3, 0xCE));

    // The two words have boxes of equal width, 95 pixels, with a margin of 6 at the card's outer
    // edges.
    drawFittedText(painter, QRectF(6, 74, middle - 20, 30), QStringLiteral("день"), QColor(0x6B, 0x45, 0x00), 22);
    drawFittedText(painter, QRectF(middle + 14, 74, middle - 20, 30), QStringLiteral("ночь"), QColor(0xF5, 0xF3, 0xCE),
                   22);
    return image;
}

QImage drawYoungAnimals()
{
    QImage image = blankPicture(kTopicPictureSize, kWindowColour);
    QPainter painter(&image);
    prepare(painter);
    beginCard(painter, QColor(0xDD, 0xF3, 0xD0));

    painter.fillRect(QRectF(0, 96, kTopicPictureSize.width(), 20), QColor(0xA8, 0xD9, 0x8A));
    // Two sizes of the same head: their lower edges, near y 92 and 94, both end just above the
    // grass at 96.
    drawCatHead(painter, QPointF(76, 62), 34);
    drawCatHead(painter, QPointF(160, 76), 20);
    drawHeart(painter, QPointF(128, 30), 22, QColor(0xFF, 0x6B, 0x81));
    return image;
}

}  // namespace trainer::samples
