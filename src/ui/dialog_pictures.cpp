#include "ui/dialog_pictures.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace volmi::ui {
namespace {

// Draws a mark in a 32 by 32 unit square at every size a button asks for,
// so that it stays sharp on a high-density screen too.
QIcon paintedIcon(const std::function<void(QPainter&)>& paint) {
    QIcon icon;
    for (int side : {16, 24, 32, 48}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(side / 32.0, side / 32.0);
        paint(painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QPen strokePen(const QColor& colour, double width) {
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// One leg: from the thorax out to a knee, then to the foot.
void drawLeg(QPainter& painter, QPointF hip, QPointF knee, QPointF foot) {
    QPainterPath leg(hip);
    leg.lineTo(knee);
    leg.lineTo(foot);
    painter.drawPath(leg);
}

// The ant, head up, in a 64 by 64 unit square; legs and antennae are drawn
// for the left side and mirrored.
void drawAnt(QPainter& painter) {
    const QColor body(58, 36, 24);
    painter.setBrush(Qt::NoBrush);
    for (int side : {-1, 1}) {
        painter.save();
        painter.setPen(strokePen(body, 2.2));
        painter.translate(32, 0);
        painter.scale(side, 1);
        painter.translate(-32, 0);
        drawLeg(painter, {30, 24}, {20, 17}, {14, 9});  // front leg, forward
        drawLeg(painter, {30, 27}, {18, 27}, {10, 30}); // middle leg, sideways
        drawLeg(painter, {30, 30}, {20, 38}, {14, 50}); // hind leg, backward
        painter.setPen(strokePen(body, 1.6));
        drawLeg(painter, {30.5, 11}, {25, 8.5}, {21, 4}); // antenna, elbowed
        painter.restore();
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(body);
    painter.drawEllipse(QPointF(32, 14), 5.5, 5.0);  // head
    painter.drawEllipse(QPointF(32, 26), 4.0, 7.0);  // thorax
    painter.drawEllipse(QPointF(32, 35), 2.2, 2.2);  // waist
    painter.drawEllipse(QPointF(32, 46), 8.0, 10.0); // abdomen
    painter.setBrush(QColor(255, 255, 255, 70));     // a highlight gives the body some volume
    painter.drawEllipse(QPointF(29.5, 42), 2.5, 4.0);
}

} // namespace

QIcon checkMarkIcon() {
    return paintedIcon([](QPainter& painter) {
        painter.setPen(strokePen(QColor(46, 139, 62), 4.5));
        painter.drawPolyline(QPolygonF({{6, 17}, {13, 24}, {26, 8}}));
    });
}

QIcon crossIcon() {
    return paintedIcon([](QPainter& painter) {
        painter.setPen(strokePen(QColor(196, 48, 43), 4.5));
        painter.drawLine(QPointF(8, 8), QPointF(24, 24));
        painter.drawLine(QPointF(24, 8), QPointF(8, 24));
    });
}

QIcon questionMarkIcon() {
    return paintedIcon([](QPainter& painter) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(45, 105, 180));
        painter.drawEllipse(QPointF(16, 16), 14, 14);
        painter.setPen(strokePen(Qt::white, 3.6));
        QPainterPath hook(QPointF(11, 12.5));
        hook.cubicTo(11, 5.5, 21.5, 5.5, 21.5, 12);
        hook.cubicTo(21.5, 16, 16, 16, 16, 20);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(hook);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(16, 25), 2.2, 2.2);
    });
}

QPixmap antLogo(int side) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(side / 64.0, side / 64.0);
    painter.setPen(QPen(QColor(196, 160, 100), 1.5));
    painter.setBrush(QColor(240, 222, 180));
    painter.drawRoundedRect(QRectF(1, 1, 62, 62), 12, 12);
    drawAnt(painter);
    return pixmap;
}

} // namespace volmi::ui
