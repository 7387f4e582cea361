/*
 * Paints three pictures of one size, for the start, a right answer and a wrong one. Each begins
 * with a blank coloured picture and adds its layers from back to front, so the order of the calls
 * decides what covers what. The right and wrong pictures share the badge and the caption, whose
 * fixed heights are matched to each other; the start picture has a rocket on the left and text on
 * the right.
 */
#include "FeedbackPictures.h"

#include "Painting.h"

#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include <array>

namespace trainer::samples {
namespace {

struct Dot {
    qreal x, y, radius;
};

// The array's size is fixed at eight: a longer list does not compile, and a shorter one leaves
// dots of radius 0 at the top left corner.
void drawDots(QPainter& painter, const std::array<Dot, 8>& dots, const QColor& colour)
{
    for (const Dot& dot : dots)
        fillCircle(painter, QPointF(dot.x, dot.y), dot.radius, colour);
}

// Small tilted strips of paper in several colours.
void drawConfetti(QPainter& painter)
{
    struct Piece {
        qreal x, y, angle;
        QColor colour;
    };
    // The array takes its length from the list, so strips can be added or dropped freely.
    const std::array pieces{
        Piece{70, 48, 30, QColor(0xF2, 0xC9, 0x4C)},  Piece{112, 140, -20, QColor(0x56, 0xCC, 0xF2)},
        Piece{60, 200, 60, QColor(0xEB, 0x57, 0x57)}, Piece{352, 40, -35, QColor(0xBB, 0x6B, 0xD9)},
        Piece{330, 150, 15, QColor(0xF2, 0x99, 0x4A)}, Piece{376, 214, -60, QColor(0x56, 0xCC, 0xF2)},
        Piece{142, 30, 70, QColor(0xEB, 0x57, 0x57)}, Piece{292, 26, 10, QColor(0xF2, 0xC9, 0x4C)},
    };
    for (const Piece& piece : pieces) {
        // Moves and turns add up in the painter, so each strip starts from the saved state;
        // without restore() the next one would be placed relative to this one.
        painter.save();
        painter.translate(piece.x, piece.y);
        // Turning after the move keeps x and y in picture coordinates. The first strip is centred
        // at (70, 48) and tilted 30 degrees clockwise.
        painter.rotate(piece.angle);
        // Centred on the origin, so that the strip turns about its own middle.
        fillRoundedRect(painter, QRectF(-9, -3.5, 18, 7), 3, piece.colour);
        painter.restore();
    }
}

// A big badge: a pale ring around a filled disc, centred at the top half.
void drawBadge(QPainter& painter, const QColor& ring, const QColor& disc)
{
    // The ring's lower edge is at 100 + 76 = 176, just above the caption's title, which starts at
    // 182.
    const QPointF centre(kFeedbackPictureSize.width() / 2.0, 100);
    fillCircle(painter, centre, 76, ring);
    fillCircle(painter, centre, 62, disc);
}

void drawCaption(QPainter& painter, const QString& title, const QColor& titleColour, const QString& line,
                 const QColor& lineColour)
{
    const qreal width = kFeedbackPictureSize.width();
    // The title's box ends at 182 + 54 = 236, where the box of the smaller line begins; a change
    // to one height must move the other.
    drawFittedText(painter, QRectF(10, 182, width - 20, 54), title, titleColour, 46);
    drawFittedText(painter, QRectF(10, 236, width - 20, 30), line, lineColour, 21, QFont::Normal);
}

// Draws the rocket upright around (0, 0), with its tip at y = -80 and the flame's end at y = 98;
// the painter's move and turn then put it at `centre`, tilted clockwise by `angle` degrees.
void drawRocket(QPainter& painter, const QPointF& centre, qreal angle)
{
    const QColor outline(0x2D, 0x4A, 0x7A);
    painter.save();
    painter.translate(centre);
    painter.rotate(angle);

    QPainterPath flame;
    // The flame starts at y = 46, the outer edge of the hull's outline: the hull ends at 44 and
    // half of the 4 wide pen lies beyond it.
    flame.moveTo(-13, 46);
    flame.cubicTo(-14, 70, -4, 82, 0, 98);
    flame.cubicTo(4, 82, 14, 70, 13, 46);
    flame.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xF3, 0x9C, 0x12));
    painter.drawPath(flame);
    QPainterPath core;
    core.moveTo(-7, 46);
    core.cubicTo(-7, 62, -2, 70, 0, 80);
    core.cubicTo(2, 70, 7, 62, 7, 46);
    core.closeSubpath();
    painter.setBrush(QColor(0xF9, 0xE7, 0x9F));
    painter.drawPath(core);

    const QColor fin(0xE7, 0x4C, 0x3C);
    // This pen stays set for the fins, hull, nose and window; the flame before it is drawn without
    // an outline.
    painter.setPen(QPen(outline, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(fin);
    // The fins come before the hull, which bulges slightly past x = 22 and so covers their inner
    // edges.
    painter.drawPolygon(QPolygonF({QPointF(-22, 4), QPointF(-44, 40), QPointF(-44, 54), QPointF(-22, 42)}));
    painter.drawPolygon(QPolygonF({QPointF(22, 4), QPointF(44, 40), QPointF(44, 54), QPointF(22, 42)}));

    QPainterPath body;
    body.moveTo(0, -80);
    body.cubicTo(28, -52, 26, -10, 22, 44);
    body.lineTo(-22, 44);
    body.cubicTo(-26, -10, -28, -52, 0, -80);
    painter.setBrush(QColor(0xF7, 0xF9, 0xFC));
    painter.drawPath(body);

    QPainterPath nose;
    // Starts from the hull's own tip and is painted over it, so a change to the hull's upper curve
    // needs a matching one here.
    nose.moveTo(0, -80);
    nose.cubicTo(12, -68, 18, -58, 20, -48);
    nose.lineTo(-20, -48);
    nose.cubicTo(-18, -58, -12, -68, 0, -80);
    painter.setBrush(fin);
    painter.drawPath(nose);

    painter.setBrush(QColor(0x5D, 0xAD, 0xE2));
    painter.drawEllipse(QPointF(0, -18), 12, 12);
    painter.restore();
}

}  // namespace

QImage drawStartPicture()
{
    QImage image = blankPicture(kFeedbackPictureSize, QColor(0xE6, 0xF0, 0xFF));
    QPainter painter(&image);
    prepare(painter);

    // Both large circles reach past the picture and are cut by its edge: this one spans x from -60
    // to 120.
    fillCircle(painter, QPointF(30, 260), 90, QColor(0xD6, 0xE6, 0xFF));
    fillCircle(painter, QPointF(420, 10), 70, QColor(0xD6, 0xE6, 0xFF));
    drawDots(painter,
             {Dot{40, 40, 3}, Dot{190, 30, 2.5}, Dot{30, 150, 2}, Dot{400, 250, 3}, Dot{230, 250, 2}, Dot{370, 110, 2},
              Dot{200, 130, 2.5}, Dot{250, 40, 2}},
             QColor(0x9D, 0xBC, 0xEB));
    // Turned by 35 degrees, the tip comes to about (158, 76) and the flame's end to about (56,
    // 222), so the rocket stays left of the text at x = 205.
    drawRocket(painter, QPointF(112, 142), 35);

    const QColor ink(0x1F, 0x3A, 0x5F);
    drawFittedText(painter, QRectF(205, 58, 214, 72), QStringLiteral("Удачи!"), ink, 50);
    const QColor hint(0x3D, 0x5A, 0x80);
    drawFittedText(painter, QRectF(205, 142, 214, 30), QStringLiteral("Выбирай ответ"), hint, 22, QFont::Normal);
    drawFittedText(painter, QRectF(205, 174, 214, 30), QStringLiteral("справа →"), hint, 22, QFont::Normal);
    return image;
}

QImage drawRightPicture()
{
    QImage image = blankPicture(kFeedbackPictureSize, QColor(0xE7, 0xF8, 0xEE));
    QPainter painter(&image);
    prepare(painter);

    // The confetti goes first, so that the badge covers any strip it meets.
    drawConfetti(painter);
    drawBadge(painter, QColor(0xC8, 0xEE, 0xD6), QColor(0x2E, 0xAD, 0x5B));
    // Centred 2 pixels below the badge's own centre, unlike the cross of the wrong picture, which
    // sits right on it.
    drawCheckMark(painter, QPointF(kFeedbackPictureSize.width() / 2.0, 102), 96, Qt::white);
    drawCaption(painter, QStringLiteral("Верно!"), QColor(0x1E, 0x7D, 0x43), QStringLiteral("Молодец!"),
                QColor(0x3C, 0x6E, 0x50));
    return image;
}

QImage drawWrongPicture()
{
    QImage image = blankPicture(kFeedbackPictureSize, QColor(0xFD, 0xED, 0xEC));
    QPainter painter(&image);
    prepare(painter);

    drawDots(painter,
             {Dot{60, 50, 5}, Dot{100, 160, 3}, Dot{50, 230, 4}, Dot{370, 60, 4}, Dot{340, 170, 3}, Dot{390, 230, 5},
              Dot{150, 40, 3}, Dot{290, 36, 3}},
             QColor(0xF6, 0xC6, 0xC0));
    drawBadge(painter, QColor(0xF8, 0xCF, 0xCA), QColor(0xE5, 0x53, 0x3D));
    drawCross(painter, QPointF(kFeedbackPictureSize.width() / 2.0, 100), 96, Qt::white);
    drawCaption(painter, QStringLiteral("Неверно"), QColor(0xB0, 0x3A, 0x2E), QStringLiteral("Будь внимательнее"),
                QColor(0x8E, 0x4A, 0x42));
    return image;
}

}  // namespace trainer::samples
