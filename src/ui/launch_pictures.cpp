/*
 * Paints the launcher's banner and button icons, including an ant built from lines and ellipses.
 * Each icon function gives iconOf a lambda, which is run once per size on a fresh painter scaled
 * to the 48-unit canvas. Ants go through drawAntAt, which moves, turns and scales the painter
 * before drawAnt draws in its own small units. drawSheet alone among the drawing helpers leaves
 * its pen and brush behind.
 */
#include "ui/launch_pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace volmi::ui {

namespace {

const QColor antBrown(59, 36, 22);
const QColor sand(243, 227, 195);
const QColor darkSand(222, 196, 150);

// An icon drawn at 24 and 48 pixels on a 48 by 48 canvas.
QIcon iconOf(const std::function<void(QPainter&)>& draw) {
    // Drawing each size anew, and not shrinking one picture, keeps the small icon's edges crisp.
    // The lambda runs twice, so it must draw the same thing each time.
    QIcon icon;
    for (int size : {24, 48}) {
        QPixmap pixmap(size, size);
        // Without this fill the area around the shapes would show undefined pixels, as a new
        // pixmap is not cleared.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // At 24 pixels the factor is 0.5, so a pen 7 units wide draws a line of 3.5 pixels.
        painter.scale(size / 48.0, size / 48.0);
        draw(painter);
        icon.addPixmap(pixmap);
    }
    return icon;
}

// The width is in the painter's current units and scales with the drawing, which is why drawAnt
// asks for a tiny one.
QPen outline(const QColor& colour, qreal width = 2) {
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// An ant seen from above, head towards +x, about 2 units long, centred on
// the origin; the caller scales and turns the painter.
void drawAnt(QPainter& p, const QColor& colour) {
    p.save();
    // For an ant 78 pixels long the painter is scaled by 39, so this pen draws about 2.1 pixels.
    p.setPen(outline(colour, 0.055));
    p.setBrush(Qt::NoBrush);
    // Legs from the thorax: hip, knee and foot of the front, middle and hind
    // legs of one side, mirrored for the other.
    const QPointF legs[3][3] = {{{0.40, 0.0}, {0.60, 0.40}, {0.95, 0.56}},
                                {{0.31, 0.0}, {0.26, 0.50}, {0.02, 0.80}},
                                {{0.22, 0.0}, {-0.08, 0.45}, {-0.58, 0.74}}};
    // Only y changes sign between the sides. The hips have y 0, so both legs of a pair start at
    // one point: the front feet end at (0.95, -0.56) and (0.95, 0.56).
    for (const auto& leg : legs)
        for (int side : {-1, 1}) {
            QPainterPath path(leg[0]);
            path.lineTo(leg[1].x(), side * leg[1].y());
            path.lineTo(leg[2].x(), side * leg[2].y());
            p.drawPath(path);
        }
    // Antennae: elbowed, pointing forwards.
    for (int side : {-1, 1}) {
        QPainterPath path(QPointF(0.84, side * 0.05));
        path.lineTo(1.04, side * 0.30);
        path.lineTo(1.30, side * 0.22);
        p.drawPath(path);
    }
    // The body is painted last so that it covers the hips and the roots of the antennae. With no
    // pen the ellipses keep exactly the radii given.
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QPointF(0.75, 0), 0.15, 0.13);  // head
    p.drawEllipse(QPointF(0.32, 0), 0.21, 0.09);  // thorax
    p.drawEllipse(QPointF(0.06, 0), 0.06, 0.06);  // node of the waist
    // The gaster ends at x -0.74 and the antennae reach 1.30, which gives the length of about 2
    // that drawAntAt relies on.
    p.drawEllipse(QPointF(-0.38, 0), 0.36, 0.25); // gaster
    p.restore();
}

void drawAntAt(QPainter& p, QPointF centre, qreal length, qreal degrees, const QColor& colour) {
    p.save();
    p.translate(centre);
    p.rotate(degrees);
    // Half the length is the factor for a figure 2 units long: 17 gives 8.5. Scaling comes after
    // the translation, so the centre stays in the caller's coordinates.
    p.scale(length / 2, length / 2);
    drawAnt(p, colour);
    p.restore();
}

// A sheet of paper with its corner folded.
void drawSheet(QPainter& p, const QRectF& r, const QColor& paper) {
    QPainterPath sheet(r.topLeft());
    sheet.lineTo(r.right() - 9, r.top());
    sheet.lineTo(r.right(), r.top() + 9);
    sheet.lineTo(r.bottomRight());
    sheet.lineTo(r.bottomLeft());
    sheet.closeSubpath();
    p.setPen(outline(QColor(90, 90, 90), 1.5));
    p.setBrush(paper);
    p.drawPath(sheet);
    // These two lines close the folded triangle against the diagonal edge.
    p.drawLine(QPointF(r.right() - 9, r.top()), QPointF(r.right() - 9, r.top() + 9));
    p.drawLine(QPointF(r.right() - 9, r.top() + 9), QPointF(r.right(), r.top() + 9));
}

} // namespace

// Text and ant take their sizes from the height alone; extra width only lengthens the ground and
// the room for the words.
QPixmap volmiBanner(int width, int height) {
    QPixmap pixmap(width, height);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 0, 0, height);
    ground.setColorAt(0, sand);
    ground.setColorAt(1, darkSand);
    p.fillRect(pixmap.rect(), ground);
    // The trail the ant has walked: small dots curving in from the left.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(170, 130, 80));
    for (int i = 0; i < 9; ++i) {
        // The spacing of the dots is in fixed pixels and only their starting level follows the
        // height: at height 80 they climb from y 62.4 to 27.2.
        const qreal x = 14 + i * 9.0, y = height * 0.78 - i * i * 0.55;
        p.drawEllipse(QPointF(x, y), 1.6, 1.6);
    }
    drawAntAt(p, QPointF(height * 1.12, height * 0.50), height * 0.78, -28, antBrown);

    QFont title("DejaVu Serif", 1, QFont::Bold);
    title.setPixelSize(height * 46 / 100);
    p.setFont(title);
    p.setPen(antBrown);
    // At height 80 the box starts at x 140 and is 52 high after integer division. The title rests
    // on its bottom edge, and the subtitle begins just below, at 54.
    const QRect text(height * 1.75, 0, width - height * 1.75, height * 66 / 100);
    p.drawText(text, Qt::AlignLeft | Qt::AlignBottom, "Volmi");
    QFont subtitle("DejaVu Sans", 1);
    subtitle.setPixelSize(height * 15 / 100);
    p.setFont(subtitle);
    p.setPen(QColor(110, 80, 50));
    p.drawText(QRect(text.left() + 3, height * 68 / 100, text.width(), height * 25 / 100),
               Qt::AlignLeft | Qt::AlignTop, "Ant colony simulator");
    return pixmap;
}

QIcon loadExperimentIcon() {
    return iconOf([](QPainter& p) {
        // An open folder holding a situation sheet.
        p.setPen(outline(QColor(150, 100, 20), 1.5));
        p.setBrush(QColor(235, 180, 70));
        p.drawRoundedRect(QRectF(4, 10, 40, 32), 3, 3);
        drawSheet(p, QRectF(12, 5, 24, 26), Qt::white);
        drawAntAt(p, QPointF(22, 16), 17, -60, antBrown);
        // drawSheet has changed the pen and brush, so the folder's outline is set again before the
        // flap is drawn over the sheet.
        p.setPen(outline(QColor(150, 100, 20), 1.5));
        p.setBrush(QColor(250, 205, 100));
        QPainterPath front(QPointF(2, 22));
        front.lineTo(46, 22);
        front.lineTo(42, 43);
        front.lineTo(6, 43);
        front.closeSubpath();
        p.drawPath(front);
    });
}

QIcon loadPredefinedIcon() {
    return iconOf([](QPainter& p) {
        // A sheet with a ribbon: an experiment kept ready for use.
        drawSheet(p, QRectF(8, 3, 30, 40), QColor(250, 250, 245));
        p.setPen(outline(QColor(160, 160, 160), 1.5));
        for (int y : {13, 19, 25})
            p.drawLine(14, y, 32, y);
        p.setPen(outline(QColor(30, 80, 160), 1.2));
        p.setBrush(QColor(60, 120, 210));
        // The middle point at (32, 42) cuts the notch between the two tails. The path stays open
        // at the top, where the disc hides it.
        QPainterPath ribbon(QPointF(29, 30));
        ribbon.lineTo(27, 46);
        ribbon.lineTo(32, 42);
        ribbon.lineTo(37, 46);
        ribbon.lineTo(35, 30);
        p.drawPath(ribbon);
        p.drawEllipse(QPointF(32, 31), 7.5, 7.5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 215, 80));
        p.drawEllipse(QPointF(32, 31), 3.5, 3.5);
    });
}

QIcon createExperimentIcon() {
    return iconOf([](QPainter& p) {
        // A small nest of walls and chambers, and a plus for a new one.
        p.setPen(Qt::NoPen);
        p.fillRect(QRectF(3, 3, 36, 36), Qt::white);
        // The grid is 6 by 6 cells of 6 units, exactly filling the white square of 36. Zeros are
        // skipped and stay white, and the two coloured cells below lie on such open places.
        const char* rows[] = {"111111", "100101", "100001", "110101", "100101", "111111"};
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                if (rows[y][x] == '1')
                    p.fillRect(QRectF(3 + x * 6, 3 + y * 6, 6, 6), QColor(128, 128, 128));
        p.fillRect(QRectF(9, 15, 6, 6), QColor(255, 0, 0));
        p.fillRect(QRectF(27, 9, 6, 6), QColor(255, 220, 0));
        p.setPen(outline(QColor(30, 120, 40), 1));
        p.setBrush(QColor(60, 170, 70));
        // The badge overlaps the nest's lower right corner, so it must come after the walls.
        p.drawEllipse(QPointF(36, 36), 10, 10);
        p.setPen(outline(Qt::white, 3.5));
        p.drawLine(QPointF(36, 30), QPointF(36, 42));
        p.drawLine(QPointF(30, 36), QPointF(42, 36));
    });
}

QIcon okIcon() {
    return iconOf([](QPainter& p) {
        p.setPen(outline(QColor(40, 140, 60), 7));
        // The fresh painter has no brush, so this open path is only stroked; with a brush set, the
        // tick would be filled as a triangle.
        QPainterPath tick(QPointF(9, 25));
        tick.lineTo(20, 36);
        tick.lineTo(40, 12);
        p.drawPath(tick);
    });
}

QIcon quitIcon() {
    return iconOf([](QPainter& p) {
        p.setPen(outline(QColor(190, 50, 40), 7));
        p.drawLine(12, 12, 36, 36);
        p.drawLine(36, 12, 12, 36);
    });
}

QIcon helpIcon() {
    return iconOf([](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(50, 110, 200));
        p.drawEllipse(QPointF(24, 24), 21, 21);
        QFont font("DejaVu Sans", 1, QFont::Bold);
        // The font size is scaled along with the canvas: 30 pixels in the large icon, 15 in the
        // small one.
        font.setPixelSize(30);
        p.setFont(font);
        p.setPen(Qt::white);
        // Centring in the whole canvas puts the mark on the disc's centre at (24, 24).
        p.drawText(QRectF(0, 0, 48, 48), Qt::AlignCenter, "?");
    });
}

} // namespace volmi::ui
