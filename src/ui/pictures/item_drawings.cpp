/*
 * Paints four small items round the origin, each as an outlined shape with a lit fill followed by
 * its inner marks. Pen and brush are set anew between steps, because the painter keeps them and
 * the glint leaves it without a pen. The position and scale are left alone, so callers place, turn
 * and size the item beforehand, but they must set their own pen and brush afterwards.
 */
#include "ui/pictures/item_drawings.h"

#include <QPainterPath>

namespace volmi::ui {

namespace {

// Fine pictures have twice the pixels per unit: their lines are drawn thinner
// in units so that they stay about one pixel wide.
double lineWidth(Detail detail) {
    return detail == Detail::fine ? 0.45 : 0.6;
}

// The radii are half the width and half the height. Whoever draws an outline after this must set a
// pen again.
void drawShine(QPainter& painter, QPointF centre, QSizeF radii) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 190));
    painter.drawEllipse(centre, radii.width(), radii.height());
}

} // namespace

void drawEgg(QPainter& painter, Detail detail) {
    painter.setPen(roundPen(QColor(0x76, 0x6a, 0x55), lineWidth(detail)));
    painter.setBrush(litBrush(QColor(0xfa, 0xf6, 0xe8), {0, 0}, 3.2));
    painter.drawEllipse(QPointF(0, 0), 3.1, 2.25);
    if (detail == Detail::fine)
        drawShine(painter, {-1.1, -0.9}, {1.0, 0.55});
}

void drawLarva(QPainter& painter, Detail detail) {
    // A fat body bent like a bean, thicker at the rear, the head tucked down
    // at the front (left) end.
    QPainterPath body;
    // Four curves run over the back, round the rear, along the belly and up the front. The last
    // must end where the first began, or the outline stays open there.
    body.moveTo(-3.9, 0.4);
    body.cubicTo(-4.6, -3.6, 3.6, -4.6, 5.0, -0.6);
    body.cubicTo(5.9, 2.2, 3.9, 3.6, 2.6, 2.7);
    body.cubicTo(1.4, 1.6, 0.2, 0.6, -1.3, 1.3);
    body.cubicTo(-2.3, 1.8, -3.6, 2.0, -3.9, 0.4);
    const QColor outline(0x9c, 0x7f, 0x4c);
    painter.setPen(roundPen(outline, lineWidth(detail)));
    painter.setBrush(litBrush(QColor(0xf5, 0xe8, 0xc0), {0.5, -0.5}, 5.5));
    painter.drawPath(body);
    // Segment creases across the body.
    painter.setPen(roundPen(QColor(0xc6, 0xa8, 0x6c), lineWidth(detail) * 0.8));
    const QLineF creases[] = {{-2.5, -1.9, -1.9, 0.9},
                              {-0.7, -2.9, -0.3, 0.3},
                              {1.2, -3.0, 1.1, 0.6},
                              {2.9, -2.5, 2.4, 1.4},
                              {4.2, -1.4, 3.5, 1.9}};
    // Fine pictures draw all five creases; plain ones draw numbers 0, 2 and 4, still spread over
    // the whole body. More than 3 in the plain case would read past the table.
    const int creaseCount = detail == Detail::fine ? 5 : 3;
    for (int i = 0; i < creaseCount; ++i)
        painter.drawLine(creases[detail == Detail::fine ? i : 2 * i]);
    painter.setPen(roundPen(outline.darker(120), lineWidth(detail)));
    painter.setBrush(litBrush(QColor(0xd9, 0xa4, 0x55), {-4.0, 1.3}, 1.5));
    // Painted after the body so that it covers the front end, where the outline starts and closes.
    painter.drawEllipse(QPointF(-4.0, 1.4), 1.35, 1.25);
    if (detail == Detail::fine) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x5a, 0x3a, 0x1a));
        painter.drawEllipse(QPointF(-4.6, 2.1), 0.35, 0.35);
        drawShine(painter, {0.8, -2.6}, {1.3, 0.5});
    }
}

void drawCocoon(QPainter& painter, Detail detail) {
    painter.setPen(roundPen(QColor(0x5c, 0x3d, 0x1e), lineWidth(detail)));
    painter.setBrush(litBrush(QColor(0xb8, 0x86, 0x4c), {0, 0}, 6.5));
    // The corner radius is half the height of 6.6, which makes both ends half circles.
    painter.drawRoundedRect(QRectF(-6.4, -3.3, 12.8, 6.6), 3.3, 3.3);
    if (detail == Detail::fine) {
        // Strands of silk wound round the capsule.
        painter.setPen(roundPen(QColor(0x8e, 0x62, 0x32, 170), 0.3));
        // Angles count in sixteenths of a degree, anticlockwise from the right: each arc starts at
        // the top and follows the left half of a narrow oval to the bottom.
        for (double x : {-3.2, -1.0, 1.2, 3.4})
            painter.drawArc(QRectF(x - 0.9, -3.1, 1.8, 6.2), 90 * 16, 180 * 16);
        drawShine(painter, {-1.5, -1.7}, {2.6, 0.55});
    }
    // Clears the pen of the outline, which is still set in plain pictures, so that the spot has no
    // rim.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x42, 0x2a, 0x14));
    painter.drawEllipse(QPointF(5.0, 0.0), 0.9, 1.1);
}

void drawSeed(QPainter& painter, Detail detail) {
    QPainterPath seed;
    seed.moveTo(-4.1, 0.0);
    seed.cubicTo(-3.8, -3.3, 2.6, -3.6, 4.1, -0.4);
    seed.cubicTo(4.6, 0.8, 3.2, 3.0, 0.0, 3.0);
    seed.cubicTo(-2.6, 3.0, -4.2, 1.8, -4.1, 0.0);
    painter.setPen(roundPen(QColor(0x84, 0x46, 0x0f), lineWidth(detail)));
    painter.setBrush(litBrush(QColor(0xec, 0x9b, 0x2c), {0, 0}, 4.5));
    painter.drawPath(seed);
    QPainterPath groove;
    groove.moveTo(-3.0, 0.3);
    groove.quadTo(0.0, -1.0, 3.4, -0.2);
    // A path is filled even when open, so without this the groove would get the seed's brush
    // between its curve and the chord.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(roundPen(QColor(0xa8, 0x5a, 0x14), lineWidth(detail)));
    painter.drawPath(groove);
    // Plain pictures get a shorter, thicker glint in place of leaving it out as the other items
    // do.
    drawShine(painter, {-1.2, -1.8}, detail == Detail::fine ? QSizeF(1.4, 0.5) : QSizeF(1.2, 0.6));
    if (detail == Detail::fine) {
        painter.setPen(roundPen(QColor(0x5d, 0x8a, 0x2a), 0.6));
        // A short green stub, starting exactly at the seed's left end.
        painter.drawLine(QPointF(-4.1, 0.0), QPointF(-4.9, -0.5));
    }
}

} // namespace volmi::ui
