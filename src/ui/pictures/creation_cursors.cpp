/*
 * Makes a table of mouse cursors by painting, for each named item, a badge and then an arrow into
 * a transparent image. Table entries paint on a canvas whose origin is its top left corner, so the
 * routines that paint round the origin are first wrapped to move there. The badge step shrinks
 * that canvas and restores the painter afterwards, so an item may move and turn it freely. Pixmaps
 * are made here, so the application object must exist first.
 */
#include "ui/pictures/creation_cursors.h"

#include "ui/pictures/ant_drawings.h"
#include "ui/pictures/item_drawings.h"
#include "ui/pictures/nest_drawings.h"

#include <QImage>

#include <cmath>

namespace volmi::ui {

namespace {

constexpr int cursorSize = 32;

void drawArrow(QPainter& painter) {
    // The first point is the tip and must stay equal to the hot spot given to QCursor.
    const QPointF arrow[] = {{1, 1},      {1, 16.5}, {4.8, 13}, {7.4, 18.6},
                             {9.8, 17.5}, {7.3, 12}, {12.2, 12}};
    painter.setPen(roundPen(Qt::black, 1.0));
    painter.setBrush(Qt::white);
    painter.drawPolygon(arrow, 7);
}

// A light badge keeps the item readable over the floor and over walls; its
// cool tint sets off pale eggs and larvae.
void drawBadge(QPainter& painter, const Drawing& item) {
    // The badge ends at 31.5, and half of its 1.0 pen reaches exactly 32, the cursor's edge.
    const QRectF badge(11.5, 11.5, 20, 20);
    painter.setPen(roundPen(QColor(0x55, 0x55, 0x55), 1.0));
    painter.setBrush(QColor(0xe4, 0xea, 0xf1, 235));
    painter.drawRoundedRect(badge, 3.5, 3.5);
    painter.save();
    painter.translate(badge.topLeft() + QPointF(1, 1));
    // The canvas is fitted into 18 of the badge's 20 units, which leaves a margin of 1 on each
    // side.
    painter.scale(18 / canvasUnits, 18 / canvasUnits);
    item(painter, Detail::plain);
    painter.restore();
}

// Drawn at the screen's pixels: 32 of its units at `ratio` pixels each.
QCursor cursorShowing(const Drawing& item, double ratio) {
    // Rounded to whole pixels: a ratio of 1.5 gives 48, a ratio of 1.1 gives 35.
    const int pixels = static_cast<int>(std::lround(cursorSize * ratio));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Set before the painter is opened, so that it works in units of the screen and the drawings
    // need not know the ratio.
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawBadge(painter, item);
    drawArrow(painter);
    painter.end();
    return QCursor(QPixmap::fromImage(image), 1, 1);
}

// An item of the canvas' centre, turned and enlarged to fill the badge.
Drawing centred(void (*draw)(QPainter&, Detail), double angle, double scale) {
    // The captures are copies, so the drawing stays valid after this call. Moving comes first, so
    // that turning and scaling happen about the canvas' centre.
    return [draw, angle, scale](QPainter& painter, Detail detail) {
        painter.translate(canvasUnits / 2, canvasUnits / 2);
        painter.rotate(angle);
        painter.scale(scale, scale);
        draw(painter, detail);
    };
}

void drawQueenItem(QPainter& painter, Detail detail) {
    drawQueen(painter, detail);
}

// Fixes the third argument, since centred takes only functions of a painter and a detail.
void drawWorkerItem(QPainter& painter, Detail detail) {
    drawWorker(painter, detail, Carried::nothing);
}

// An eraser for turning places back into open floor.
void drawEraser(QPainter& painter, Detail) {
    painter.translate(10, 10);
    painter.rotate(-35);
    painter.setPen(roundPen(QColor(0x50, 0x50, 0x50), 1.0));
    painter.setBrush(QColor(0xf2, 0x8c, 0x9a));
    // The two blocks meet at x = 2, the second painted in another colour.
    painter.drawRoundedRect(QRectF(-8, -4.2, 10, 8.4), 1.5, 1.5);
    painter.setBrush(QColor(0x4c, 0x7c, 0xc8));
    painter.drawRoundedRect(QRectF(2, -4.2, 6.5, 8.4), 1.5, 1.5);
}

void drawWallBlock(QPainter& painter, Detail) {
    // 20 units at 0.85 make 17, so a margin of 1.5 remains on every side. Piece 16 is the block
    // with all four sides open.
    painter.translate(1.5, 1.5);
    painter.scale(0.85, 0.85);
    drawWallPiece(painter, 16);
}

void drawFoodOnDish(QPainter& painter, Detail detail) {
    drawFeedingPlace(painter, detail);
    // The dish must come first: centred moves the painter and does not move it back.
    centred(drawSeed, -25, 1.1)(painter, detail);
}

} // namespace

std::map<std::string, QCursor> creationCursors(double ratio) {
    const std::pair<const char*, Drawing> items[] = {{"QUEENS", centred(drawQueenItem, 0, 1.0)},
                                                     {"ANTS", centred(drawWorkerItem, 0, 1.1)},
                                                     {"COCOONS", centred(drawCocoon, -35, 1.3)},
                                                     {"LARVAE", centred(drawLarva, 0, 1.5)},
                                                     {"EGGS", centred(drawEgg, -35, 1.7)},
                                                     {"BLANK", drawEraser},
                                                     {"OBSTACLE", drawWallBlock},
                                                     {"HUMIDITY", drawHumiditySource},
                                                     {"LIGHT", drawLightSource},
                                                     {"FOOD", drawFoodOnDish}};
    std::map<std::string, QCursor> cursors;
    for (const auto& [name, item] : items)
        cursors.emplace(name, cursorShowing(item, ratio));
    return cursors;
}

} // namespace volmi::ui
