/*
 * Draws the two round state signs of the panel, each a white shape on a coloured disc with a
 * darker rim. One helper opens the painter and leaves it with a white brush and no pen; each
 * picture function then adds its shapes and ends the painter before it returns the pixmap.
 */
#include "ui/pictures/panel_pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace volmi::ui {

namespace {

// Starts painting a coloured disc; the caller draws the white sign on it.
void beginDisc(QPixmap& pixmap, QPainter& p, int size, const QColor& colour) {
    pixmap = QPixmap(size, size);
    pixmap.fill(Qt::transparent);
    p.begin(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour.darker(140), 1.5));
    p.setBrush(colour);
    // The inset of 1 pixel leaves room for the outer half (0.75) of the 1.5 pixel rim.
    p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
}

} // namespace

QPixmap pausedPicture(int size) {
    QPixmap pixmap;
    QPainter p;
    beginDisc(pixmap, p, size, QColor(230, 160, 40));
    const qreal bar = size * 0.14, height = size * 0.46, top = (size - height) / 2;
    p.drawRoundedRect(QRectF(size * 0.32, top, bar, height), 1, 1);
    p.drawRoundedRect(QRectF(size * 0.54, top, bar, height), 1, 1);
    p.end();
    return pixmap;
}

QPixmap runningPicture(int size) {
    QPixmap pixmap;
    QPainter p;
    beginDisc(pixmap, p, size, QColor(60, 170, 80));
    QPainterPath triangle;
    triangle.moveTo(size * 0.38, size * 0.27);
    // Corners at 0.38, 0.38 and 0.74 across put the triangle's centre of gravity at 0.5.
    triangle.lineTo(size * 0.74, size * 0.5);
    triangle.lineTo(size * 0.38, size * 0.73);
    triangle.closeSubpath();
    p.drawPath(triangle);
    p.end();
    return pixmap;
}

} // namespace volmi::ui
