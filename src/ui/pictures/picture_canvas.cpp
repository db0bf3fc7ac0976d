/*
 * Turns a drawing function into a pixmap and supplies the pens and brushes for it. The painter is
 * scaled from canvas units to pixels, so drawings never deal with the pixel size, only with the
 * level of detail.
 */
#include "ui/pictures/picture_canvas.h"

#include <QImage>
#include <QRadialGradient>

namespace volmi::ui {

QPixmap drawnPicture(int size, const Drawing& draw) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // At 40 pixels a unit is 40 / 20 = 2 pixels wide.
    painter.scale(size / canvasUnits, size / canvasUnits);
    draw(painter, size >= 40 ? Detail::fine : Detail::plain);
    painter.end();
    return QPixmap::fromImage(image);
}

QPixmap opaque(const QPixmap& picture) {
    return QPixmap::fromImage(picture.toImage().convertToFormat(QImage::Format_RGB32));
}

QPen roundPen(const QColor& colour, double width) {
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

QBrush litBrush(const QColor& colour, QPointF centre, double radius) {
    // The light spot lies 0.4 of the radius left of and above the centre: (8, 8) for centre (10,
    // 10) and radius 5.
    QRadialGradient gradient(centre, radius, centre - QPointF(radius, radius) * 0.4);
    gradient.setColorAt(0.0, colour.lighter(160));
    gradient.setColorAt(0.55, colour);
    gradient.setColorAt(1.0, colour.darker(135));
    return gradient;
}

} // namespace volmi::ui
