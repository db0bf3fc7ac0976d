#include "ui/pictures/emblem_drawing.h"

#include "ui/pictures/picture_canvas.h"

#include <QLinearGradient>
#include <QPainterPath>

#include <algorithm>

namespace volmi::ui {
namespace {

// The emblem's own square: the ant fills it from antennae to gaster.
constexpr double emblemUnits = 100;

// One leg: from the thorax out to a knee, then back or forward to the foot.
void drawLeg(QPainter& painter, QPointF hip, QPointF knee, QPointF foot) {
    QPainterPath leg(hip);
    leg.lineTo(knee);
    leg.lineTo(foot);
    painter.drawPath(leg);
}

// Legs and antennae of one side, mirrored for the other.
void drawLimbs(QPainter& painter, const QColor& body) {
    painter.setBrush(Qt::NoBrush);
    for (double side : {-1.0, 1.0}) {
        auto at = [side](double x, double y) { return QPointF(50 + side * x, y); };
        painter.setPen(roundPen(body, 3.6));
        drawLeg(painter, at(4, 45), at(20, 33), at(27, 17)); // front leg, forward
        drawLeg(painter, at(5, 50), at(24, 49), at(34, 43)); // middle leg, sideways
        drawLeg(painter, at(4, 55), at(20, 65), at(30, 83)); // hind leg, backward
        painter.setPen(roundPen(body, 2.6));
        drawLeg(painter, at(4, 27), at(14, 15), at(12, 5)); // antenna, elbowed
    }
}

// Head, thorax, waist and gaster, lit from the middle so the body looks round.
void drawBody(QPainter& painter, const QColor& body) {
    QLinearGradient shine(30, 0, 70, 0);
    shine.setColorAt(0, body.darker(130));
    shine.setColorAt(0.45, body.lighter(150));
    shine.setColorAt(1, body.darker(130));
    painter.setPen(QPen(body.darker(160), 1.2));
    painter.setBrush(shine);
    painter.drawEllipse(QPointF(50, 76), 14, 19);  // gaster
    painter.drawEllipse(QPointF(50, 58.5), 4, 4);  // petiole
    painter.drawEllipse(QPointF(50, 48), 7.5, 10); // thorax
    painter.drawEllipse(QPointF(50, 31), 9, 8.5);  // head
}

} // namespace

void drawAntEmblem(QPainter& painter, const QRectF& box, const QColor& body) {
    const double side = std::min(box.width(), box.height());
    painter.save();
    painter.translate(box.center());
    painter.scale(side / emblemUnits, side / emblemUnits);
    painter.translate(-emblemUnits / 2, -emblemUnits / 2);
    drawLimbs(painter, body);
    drawBody(painter, body);
    painter.restore();
}

QPixmap paintedPixmap(int side, double canvasSide, const UnitDrawing& draw) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(side / canvasSide, side / canvasSide);
    draw(painter);
    painter.end();
    return pixmap;
}

QIcon paintedIcon(std::initializer_list<int> sides, double canvasSide, const UnitDrawing& draw) {
    QIcon icon;
    for (int side : sides)
        icon.addPixmap(paintedPixmap(side, canvasSide, draw));
    return icon;
}

} // namespace volmi::ui
