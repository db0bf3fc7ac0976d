/*
 * Draws the button marks and the logo as shapes in unit squares, 32 units wide for the marks and
 * 64 for the logo. Coordinates and pen widths below are such units, not pixels, and scale with the
 * picture.
 */
#include "ui/dialogs/dialog_pictures.h"

#include "ui/pictures/emblem_drawing.h"
#include "ui/pictures/picture_canvas.h"

#include <QPainterPath>

namespace volmi::ui {
namespace {

// A button's mark, drawn in a 32 by 32 unit square.
QIcon buttonMark(const UnitDrawing& draw) {
    // The list holds pixel sides: at 16, a stroke of 4.5 units is 2.25 pixels wide.
    return paintedIcon({16, 24, 32, 48}, 32, draw);
}

} // namespace

QIcon checkMarkIcon() {
    return buttonMark([](QPainter& painter) {
        painter.setPen(roundPen(QColor(46, 139, 62), 4.5));
        painter.drawPolyline(QPolygonF({{6, 17}, {13, 24}, {26, 8}}));
    });
}

QIcon crossIcon() {
    return buttonMark([](QPainter& painter) {
        painter.setPen(roundPen(QColor(196, 48, 43), 4.5));
        painter.drawLine(QPointF(8, 8), QPointF(24, 24));
        painter.drawLine(QPointF(24, 8), QPointF(8, 24));
    });
}

QIcon questionMarkIcon() {
    return buttonMark([](QPainter& painter) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(45, 105, 180));
        painter.drawEllipse(QPointF(16, 16), 14, 14);
        painter.setPen(roundPen(Qt::white, 3.6));
        QPainterPath hook(QPointF(11, 12.5));
        hook.cubicTo(11, 5.5, 21.5, 5.5, 21.5, 12);
        hook.cubicTo(21.5, 16, 16, 16, 16, 20);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(hook);
        // The dot needs no pen: the 3.6 wide stroke would add 1.8 to its radius of 2.2.
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(16, 25), 2.2, 2.2);
    });
}

QPixmap antLogo(int side) {
    return paintedPixmap(side, 64, [](QPainter& painter) {
        painter.setPen(QPen(QColor(196, 160, 100), 1.5));
        painter.setBrush(QColor(240, 222, 180));
        // The outline, 1.5 wide, reaches 0.75 beyond the rectangle, from 0.25 to 63.75, and so
        // stays inside the square.
        painter.drawRoundedRect(QRectF(1, 1, 62, 62), 12, 12);
        drawAntEmblem(painter, QRectF(3, 3, 58, 58), QColor(58, 36, 24));
    });
}

} // namespace volmi::ui
