/*
 * Paints both kinds of ant with one set of routines, driven by two constant tables of proportions,
 * so that a new shape needs new numbers and no new code. Parts are layered from back to front:
 * limbs, gaster, petiole, thorax, wing stubs where the table asks for them, then mandibles and
 * head, so that later parts hide the roots of earlier ones. The painter keeps the pen and brush of
 * the step before, so a step sets what it needs. The shift made for a worker is not undone, so a
 * caller that goes on painting must save and restore.
 */
#include "ui/pictures/ant_drawings.h"

#include "ui/pictures/item_drawings.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace volmi::ui {

namespace {

struct Ellipse {
    QPointF centre;
    // Half the width and half the height. ry must be above zero, since the gaster bands divide by
    // it.
    double rx, ry;
};

// Proportions of an adult heading up, in units from the picture's centre;
// legs and antenna are those of the right side, the left mirrors them.
struct AntBody {
    QColor colour;
    Ellipse head, thorax, petiole, gaster;
    // Three legs of three points each: hip, knee, foot. The middle point also places the knee dot
    // in fine pictures.
    QPointF legs[3][3];
    QPointF antenna[3];
    double legWidth;
    // The count for plain pictures; fine ones get one more.
    int gasterBands;
    bool wingStubs;
};

// Negative y is toward the head. Centres keep x at 0, because mirroring and the gaster bands both
// take the body's axis to be the line x = 0.
const AntBody worker{QColor(0x4a, 0x33, 0x24),
                     {{0, -4.9}, 2.1, 2.2},
                     {{0, -1.2}, 1.45, 2.3},
                     {{0, 1.5}, 0.8, 0.75},
                     {{0, 5.3}, 2.9, 3.4},
                     {{{1.0, -2.3}, {3.3, -3.9}, {4.4, -6.5}},
                      {{1.2, -1.1}, {4.0, -0.7}, {6.1, 1.3}},
                      {{1.1, 0.1}, {3.7, 2.6}, {5.5, 6.7}}},
                     {{0.8, -6.3}, {2.7, -7.8}, {2.5, -9.6}},
                     0.75,
                     2,
                     false};

const AntBody queen{QColor(0xa2, 0x44, 0x18),
                    {{0, -6.2}, 2.3, 2.0},
                    {{0, -2.4}, 2.2, 2.6},
                    {{0, 0.6}, 1.0, 0.8},
                    {{0, 4.9}, 3.9, 4.5},
                    {{{1.6, -3.7}, {3.9, -4.9}, {5.0, -7.3}},
                     {{1.9, -2.4}, {5.0, -2.2}, {7.1, 0.1}},
                     {{1.7, -1.1}, {4.6, 1.8}, {6.6, 6.1}}},
                    {{0.8, -7.6}, {2.8, -8.3}, {3.3, -9.4}},
                    0.95,
                    3,
                    true};

double lineWidth(Detail detail) {
    return detail == Detail::fine ? 0.4 : 0.55;
}

// The outline uses whatever pen the caller has set. The larger radius sizes the light, for example
// 3.4 for the worker's gaster of 2.9 by 3.4.
void drawEllipse(QPainter& painter, const Ellipse& part, const QColor& colour) {
    painter.setBrush(litBrush(colour, part.centre, std::max(part.rx, part.ry)));
    painter.drawEllipse(part.centre, part.rx, part.ry);
}

// Draws `side` as given for the right side, then mirrored for the left.
template <typename Side> void onBothSides(QPainter& painter, Side side) {
    // Saving inside the loop keeps the flip of one pass out of the next, and also drops any pen or
    // brush that `side` sets, so both passes start from the same state.
    for (double mirror : {1.0, -1.0}) {
        painter.save();
        painter.scale(mirror, 1.0);
        side();
        painter.restore();
    }
}

void drawLimbs(QPainter& painter, const AntBody& body, Detail detail) {
    const QColor limbColour = body.colour.darker(130);
    // The worker's legs are 0.75 wide in plain pictures and 0.5625 in fine ones; antennae take 0.8
    // of that.
    const double legWidth = body.legWidth * (detail == Detail::fine ? 0.75 : 1.0);
    onBothSides(painter, [&] {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(roundPen(limbColour, legWidth));
        for (const auto& leg : body.legs)
            painter.drawPolyline(leg, 3);
        painter.setPen(roundPen(limbColour, legWidth * 0.8));
        painter.drawPolyline(body.antenna, 3);
        if (detail == Detail::fine) {
            // Knees and the club at the antenna's tip.
            painter.setPen(Qt::NoPen);
            painter.setBrush(limbColour);
            for (const auto& leg : body.legs)
                painter.drawEllipse(leg[1], legWidth * 0.7, legWidth * 0.7);
            painter.drawEllipse(body.antenna[2], 0.45, 0.45);
        }
    });
}

void drawGasterBands(QPainter& painter, const AntBody& body, Detail detail) {
    const Ellipse& gaster = body.gaster;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(roundPen(body.colour.darker(170), lineWidth(detail)));
    const int bands = detail == Detail::fine ? body.gasterBands + 1 : body.gasterBands;
    for (int i = 1; i <= bands; ++i) {
        // Dividing by bands + 1 spaces the bands evenly and keeps them off both ends, so t stays
        // between -1 and 1 and the root is real. With the worker's 2 plain bands the first lies at
        // 5.3 - 3.4 + 6.8 / 3 = 4.17, where t is -0.33 and the half width 2.9 * 0.943 * 0.9 =
        // 2.46.
        const double y = gaster.centre.y() - gaster.ry + 2.0 * gaster.ry * i / (bands + 1);
        const double t = (y - gaster.centre.y()) / gaster.ry;
        const double halfWidth = gaster.rx * std::sqrt(1.0 - t * t) * 0.9;
        QPainterPath band;
        band.moveTo(-halfWidth, y - 0.3);
        // The control point is not reached: the band's middle sags to y + 0.15, from ends at y -
        // 0.3.
        band.quadTo(0, y + 0.6, halfWidth, y - 0.3);
        painter.drawPath(band);
    }
}

void drawEyes(QPainter& painter, const AntBody& body) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x15, 0x0d, 0x08));
    onBothSides(painter, [&] {
        painter.drawEllipse(body.head.centre + QPointF(body.head.rx * 0.78, -0.2), 0.5, 0.75);
    });
    // The glints come after both eyes and sit a little higher and further in, so that they lie on
    // top of the dark ovals.
    painter.setBrush(QColor(255, 255, 255, 150));
    onBothSides(painter, [&] {
        painter.drawEllipse(body.head.centre + QPointF(body.head.rx * 0.72, -0.5), 0.15, 0.2);
    });
}

void drawMandibles(QPainter& painter, const AntBody& body, Detail detail) {
    const double front = body.head.centre.y() - body.head.ry;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(roundPen(body.colour.darker(150), detail == Detail::fine ? 0.55 : 0.7));
    onBothSides(painter, [&] {
        QPainterPath mandible;
        // The root lies inside the head, which is painted afterwards and hides it. The tip ends
        // 0.9 ahead of the head and 0.25 off the axis, leaving a small gap between the two
        // mandibles.
        mandible.moveTo(1.1, front + 0.5);
        mandible.quadTo(1.2, front - 0.7, 0.25, front - 0.9);
        painter.drawPath(mandible);
    });
}

void drawBody(QPainter& painter, const AntBody& body, Detail detail) {
    painter.setPen(roundPen(body.colour.darker(180), lineWidth(detail)));
    drawEllipse(painter, body.gaster, body.colour);
    drawGasterBands(painter, body, detail);
    // The bands left their own lighter pen behind, so the outline pen is set again.
    painter.setPen(roundPen(body.colour.darker(180), lineWidth(detail)));
    drawEllipse(painter, body.petiole, body.colour);
    drawEllipse(painter, body.thorax, body.colour);
}

void drawHead(QPainter& painter, const AntBody& body, Detail detail) {
    drawMandibles(painter, body, detail);
    painter.setPen(roundPen(body.colour.darker(180), lineWidth(detail)));
    drawEllipse(painter, body.head, body.colour);
    if (detail == Detail::fine)
        drawEyes(painter, body);
}

// Short pale wings left folded on the queen's back after her nuptial flight.
void drawWingStubs(QPainter& painter, Detail detail) {
    painter.setPen(roundPen(QColor(0x7d, 0x8a, 0x96), lineWidth(detail)));
    painter.setBrush(QColor(0xe9, 0xf1, 0xf8, 215));
    onBothSides(painter, [&] {
        painter.save();
        painter.translate(2.3, 0.3);
        // The turn brings the front ends toward the middle and spreads the rear ends outward.
        painter.rotate(-28);
        painter.drawEllipse(QPointF(0, 0), 1.15, 2.6);
        if (detail == Detail::fine) {
            painter.setPen(roundPen(QColor(0x9b, 0xa8, 0xb4), 0.25));
            painter.drawLine(QPointF(0, -2.2), QPointF(0.1, 2.2));
        }
        painter.restore();
    });
}

// The carried item lies across the mandibles, a little smaller than when it
// lies on its place so that it fits in front of the head.
void drawCarriedItem(QPainter& painter, Detail detail, Carried carried) {
    struct Held {
        Carried item;
        void (*draw)(QPainter&, Detail);
        double scale;
    };
    // Carried::nothing has no entry, so the loop then paints nothing. The scales even out the
    // lengths: a cocoon of 12.8 units shrinks to 7.7, an egg of 6.2 only to 5.9.
    const Held held[] = {{Carried::egg, drawEgg, 0.95},
                         {Carried::larva, drawLarva, 0.68},
                         {Carried::cocoon, drawCocoon, 0.6},
                         {Carried::food, drawSeed, 0.75}};
    for (const Held& h : held) {
        if (h.item != carried)
            continue;
        painter.save();
        // This is 0.6 ahead of the worker's head, at -4.9 - 2.2 - 0.6 = -7.7. It reads the
        // worker's table, so it fits no other body.
        painter.translate(0, worker.head.centre.y() - worker.head.ry - 0.6);
        painter.scale(h.scale, h.scale);
        h.draw(painter, detail);
        painter.restore();
    }
}

void drawAnt(QPainter& painter, const AntBody& body, Detail detail) {
    drawLimbs(painter, body, detail);
    drawBody(painter, body, detail);
    if (body.wingStubs)
        drawWingStubs(painter, detail);
    drawHead(painter, body, detail);
}

} // namespace

// The shift uses up nearly all the room: the gaster ends at 5.3 + 3.4 = 8.7, moves to 9.7, and
// half a plain outline brings it to 9.975 of the 10 units allowed.
void drawWorker(QPainter& painter, Detail detail, Carried carried) {
    // Set back a little to leave room for the carried item in front.
    painter.translate(0, 1.0);
    drawAnt(painter, worker, detail);
    drawCarriedItem(painter, detail, carried);
}

void drawQueen(QPainter& painter, Detail detail) {
    drawAnt(painter, queen, detail);
}

} // namespace volmi::ui
