/*
 * Paints the floor, the walls and the sources of a nest on a square canvas with its origin at the
 * top left. A wall's piece number becomes the set of sides that face open places, and from it
 * comes a single outline, which then serves the shade, the stone fill, the clip and the final
 * line, so that they agree. Walls run past the canvas where they continue, so the picture has to
 * be cut at its edge for neighbours to join. The light, humidity and feeding drawings paint no
 * floor of their own.
 */
#include "ui/pictures/nest_drawings.h"

#include <QLinearGradient>
#include <QPainterPath>

#include <array>

namespace volmi::ui {

namespace {

const QColor floorColour(0xf1, 0xea, 0xd8);
const QColor wallColour(0x8e, 0x86, 0x7c);

// The order is also the bit order of a piece number: right is 1, left 2, below 4, above 8. It
// indexes OpenSides::open, so both must change together.
enum Side { right, left, below, above };

// Which sides of a wall piece face open places.
struct OpenSides {
    std::array<bool, 4> open;
    bool operator[](Side side) const { return open[side]; }
};

// A set bit means wall on that side. Piece 5 is 1 + 4: wall to the right and below, open to the
// left and above. From 16 on the bits are ignored and all sides are open.
OpenSides openSidesOf(int piece) {
    if (piece >= 16)
        return {{true, true, true, true}};
    return {{!(piece & 1), !(piece & 2), !(piece & 4), !(piece & 8)}};
}

// The wall's outline. Open sides step back from the place's edge to leave a
// strip of floor for the shade; sides toward walls reach past the edge so
// that their outline falls outside the picture and the wall runs on. Corners
// between two open sides are rounded.
QPainterPath wallShape(const OpenSides& sides, double inset, double radius) {
    // For piece 5 with an inset of 1.2, left and top lie at 1.2 while right and bottom lie 2
    // beyond the canvas, and only the top left corner is rounded.
    const double l = sides[left] ? inset : -2, t = sides[above] ? inset : -2;
    const double r = sides[right] ? canvasUnits - inset : canvasUnits + 2;
    const double b = sides[below] ? canvasUnits - inset : canvasUnits + 2;
    auto corner = [radius](bool rounded) { return rounded ? radius : 0.0; };
    const double tl = corner(sides[above] && sides[left]),
                 tr = corner(sides[above] && sides[right]);
    const double br = corner(sides[below] && sides[right]),
                 bl = corner(sides[below] && sides[left]);
    QPainterPath path;
    path.moveTo(l + tl, t);
    path.lineTo(r - tr, t);
    // With a radius of 0 the control point and the end are both the corner itself, so the curve
    // shrinks to a sharp corner and needs no separate case.
    path.quadTo(r, t, r, t + tr);
    path.lineTo(r, b - br);
    path.quadTo(r, b, r - br, b);
    path.lineTo(l + bl, b);
    path.quadTo(l, b, l, b - bl);
    path.lineTo(l, t + tl);
    path.quadTo(l, t, l + tl, t);
    return path;
}

// A few embedded stones, placed by the piece number so that neighbouring
// pieces do not repeat one another.
void drawStones(QPainter& painter, int piece) {
    const QPointF spots[] = {{4.5, 5.0},  {13.5, 3.5},  {9.0, 10.5}, {15.5, 13.0},
                             {5.0, 15.5}, {11.5, 16.5}, {2.5, 10.5}, {17.5, 8.0}};
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        // The steps 0, 5 and 10 differ modulo 8, so the three stones never share a spot. Piece 5
        // takes spots 7, 4 and 1. Pieces 8 apart get the same stones, and a negative piece would
        // index before the table.
        const QPointF spot = spots[(piece * 3 + i * 5) % 8];
        painter.setBrush(i % 2 ? wallColour.darker(112) : wallColour.lighter(109));
        painter.drawEllipse(spot, 1.7 - 0.3 * i, 1.1);
    }
}

// Light falls from the upper left: open top and left sides catch it, open
// bottom and right sides are in shade, and the wall shades the floor below
// and to its right.
void drawBevel(QPainter& painter, const OpenSides& sides, double inset) {
    // Half the pen plus a little more than the outline's inner half: with an inset of 1.2 the
    // light line lies at 2.1, just inside the dark outline.
    const double near = inset + 0.9, far = canvasUnits - inset - 0.9;
    const QPen lit = roundPen(wallColour.lighter(125), 1.0);
    const QPen shaded = roundPen(wallColour.darker(125), 1.0);
    if (sides[above]) {
        painter.setPen(lit);
        // The line runs beyond the 20-unit canvas at both ends and relies on the caller's clip to
        // end at the wall's shape.
        painter.drawLine(QPointF(-2, near), QPointF(22, near));
    }
    if (sides[left]) {
        painter.setPen(lit);
        painter.drawLine(QPointF(near, -2), QPointF(near, 22));
    }
    // Shaded sides come after lit ones, so shade wins where the lines cross.
    if (sides[below]) {
        painter.setPen(shaded);
        painter.drawLine(QPointF(-2, far), QPointF(22, far));
    }
    if (sides[right]) {
        painter.setPen(shaded);
        painter.drawLine(QPointF(far, -2), QPointF(far, 22));
    }
}

void drawFloorShade(QPainter& painter, const QPainterPath& shape) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x5a, 0x48, 0x30, 60));
    // Moved by 0.9 within the 1.2 strip of floor, so it ends 0.3 short of the place's edge. It
    // must be painted before the stone, which covers the rest of it.
    painter.drawPath(shape.translated(0.9, 0.9));
}

QPainterPath dropShape(QPointF tip, double height) {
    // The round part has its centre one radius above the bottom, so the drop is exactly `height`
    // tall: a height of 11.5 gives a radius of 4.14 and a centre 7.36 below the tip.
    const double r = height * 0.36;
    const QPointF centre = tip + QPointF(0, height - r);
    QPainterPath drop;
    drop.moveTo(tip);
    drop.cubicTo(tip + QPointF(r * 0.35, r * 0.9), centre + QPointF(r, -r * 0.55),
                 centre + QPointF(r, 0));
    // A negative sweep runs clockwise, from the right side through the bottom to the left, where
    // the closing curve takes over.
    drop.arcTo(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), 0, -180);
    drop.cubicTo(centre + QPointF(-r, -r * 0.55), tip + QPointF(-r * 0.35, r * 0.9), tip);
    return drop;
}

void drawDrop(QPainter& painter, QPointF tip, double height, Detail detail) {
    const QPainterPath drop = dropShape(tip, height);
    QLinearGradient water(tip, tip + QPointF(0, height));
    water.setColorAt(0.0, QColor(0xa8, 0xdc, 0xff));
    water.setColorAt(1.0, QColor(0x1f, 0x74, 0xd0));
    painter.setPen(roundPen(QColor(0x12, 0x4e, 0x96), detail == Detail::fine ? 0.45 : 0.6));
    painter.setBrush(water);
    painter.drawPath(drop);
    painter.setPen(roundPen(QColor(255, 255, 255, 200), height * 0.09));
    // The same radius and centre as in dropShape; if one changes, the other must follow or the
    // glint leaves the round part.
    const double r = height * 0.36;
    const QPointF centre = tip + QPointF(0, height - r);
    painter.drawArc(QRectF(centre.x() - r * 0.6, centre.y() - r * 0.6, r * 1.2, r * 1.2), 150 * 16,
                    60 * 16);
}

void drawSunRays(QPainter& painter, Detail detail) {
    const int rays = detail == Detail::fine ? 16 : 8;
    painter.setPen(roundPen(QColor(0xd8, 0x8c, 0x00), detail == Detail::fine ? 0.35 : 0.5));
    painter.setBrush(QColor(0xff, 0xc4, 0x1f));
    for (int i = 0; i < rays; ++i) {
        // Fine pictures alternate long and short rays, which closes evenly because 16 is even. The
        // 8 plain rays are all long.
        const double length = (detail == Detail::fine && i % 2) ? 7.4 : 9.0;
        painter.save();
        painter.translate(10, 10);
        painter.rotate(360.0 * i / rays);
        // The base at 5.0 stays outside the disc's radius of 4.4.
        const QPointF ray[] = {{-1.3, -5.0}, {0, -length}, {1.3, -5.0}};
        painter.drawPolygon(ray, 3);
        painter.restore();
    }
}

} // namespace

void drawFloor(QPainter& painter) {
    painter.fillRect(QRectF(0, 0, canvasUnits, canvasUnits), floorColour);
    // A faint line along the right and bottom edges marks the places.
    painter.setPen(QPen(floorColour.darker(106), 1.0));
    painter.drawLine(QPointF(19.5, 0), QPointF(19.5, 20));
    painter.drawLine(QPointF(0, 19.5), QPointF(20, 19.5));
    painter.setPen(Qt::NoPen);
    painter.setBrush(floorColour.darker(104));
    for (const QPointF grain :
         {QPointF(4.5, 6.5), QPointF(13.5, 4.5), QPointF(8.5, 15.5), QPointF(16.5, 12.5)})
        painter.drawEllipse(grain, 0.6, 0.6);
}

void drawWallPiece(QPainter& painter, int piece) {
    const OpenSides sides = openSidesOf(piece);
    // A block from 16 on fills the whole canvas, which leaves no strip for the shade to show on.
    const double inset = piece >= 16 ? 0.0 : 1.2;
    drawFloor(painter);
    const QPainterPath shape = wallShape(sides, inset, 3.5);
    drawFloorShade(painter, shape);
    QLinearGradient stone(0, 0, canvasUnits, canvasUnits);
    stone.setColorAt(0.0, wallColour.lighter(106));
    stone.setColorAt(1.0, wallColour.darker(106));
    painter.setPen(Qt::NoPen);
    painter.setBrush(stone);
    painter.drawPath(shape);
    // The clip keeps stones and bevel inside the wall. It is lifted before the outline is drawn,
    // or the outer half of that line would be cut off.
    painter.save();
    painter.setClipPath(shape);
    drawStones(painter, piece);
    drawBevel(painter, sides, inset);
    painter.restore();
    // Restoring brought the stone brush back; drawing the outline with it would fill the wall
    // again and hide the stones and bevel.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(roundPen(QColor(0x4a, 0x43, 0x3c), 1.0));
    painter.drawPath(shape);
}

void drawLightSource(QPainter& painter, Detail detail) {
    drawSunRays(painter, detail);
    // Centred up and to the left of the disc, so the bright spot sits off the middle. Parts of the
    // disc further than 5.0 away keep the last colour.
    QRadialGradient disc(QPointF(9, 9), 5.0);
    disc.setColorAt(0.0, QColor(0xff, 0xfb, 0xc8));
    disc.setColorAt(0.6, QColor(0xff, 0xe0, 0x3a));
    disc.setColorAt(1.0, QColor(0xf5, 0xb0, 0x0c));
    painter.setPen(roundPen(QColor(0xc8, 0x80, 0x00), detail == Detail::fine ? 0.45 : 0.6));
    painter.setBrush(disc);
    painter.drawEllipse(QPointF(10, 10), 4.4, 4.4);
}

void drawHumiditySource(QPainter& painter, Detail detail) {
    // Later drops lie over earlier ones. The lowest ends at 13.0 + 5.2 = 18.2, still inside the
    // canvas.
    drawDrop(painter, {7.6, 2.2}, 11.5, detail);
    drawDrop(painter, {14.6, 6.8}, 7.5, detail);
    drawDrop(painter, {12.0, 13.0}, 5.2, detail);
}

void drawFeedingPlace(QPainter& painter, Detail detail) {
    const double line = detail == Detail::fine ? 0.45 : 0.6;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x5a, 0x2a, 0x18, 50));
    // The shadow is the dish's own oval moved right and down. It reaches 19.6 and 18.8, so a
    // larger shift would soon be cut at the edge.
    painter.drawEllipse(QPointF(10.6, 11.2), 9.0, 7.6);
    painter.setPen(roundPen(QColor(0x83, 0x2a, 0x1a), line));
    painter.setBrush(litBrush(QColor(0xc6, 0x4b, 0x34), {10, 10}, 9.5));
    painter.drawEllipse(QPointF(10, 10), 9.0, 7.6);
    painter.setPen(roundPen(QColor(0xa3, 0x3a, 0x26), line));
    painter.setBrush(QColor(0xe8, 0x9a, 0x80));
    painter.drawEllipse(QPointF(10, 10.4), 6.4, 5.0);
    if (detail == Detail::fine) {
        painter.setPen(roundPen(QColor(255, 255, 255, 150), 0.6));
        painter.setBrush(Qt::NoBrush);
        // The box gives radii of 7.4 and 6.2, between the rim's 9.0 and 7.6 and the hollow's 6.4
        // and 5.0, so the glint lies on the rim, at its upper left from 100 to 170 degrees.
        painter.drawArc(QRectF(2.6, 3.8, 14.8, 12.4), 100 * 16, 70 * 16);
    }
}

} // namespace volmi::ui
