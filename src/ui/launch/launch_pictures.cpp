/*
 * Paints the launcher's banner and button icons in code, without loading image files. Each icon
 * function passes a lambda to launcherIcon, and the lambda draws in coordinates of a 48 by 48
 * canvas. Shapes go down back to front, so the order of calls inside a lambda decides what covers
 * what. drawAntAt leaves the painter as it found it, while drawSheet leaves its own pen and brush
 * set, so callers choose theirs again afterwards.
 */
#include "ui/launch/launch_pictures.h"

#include "ui/pictures/emblem_drawing.h"
#include "ui/pictures/picture_canvas.h"

#include <QLinearGradient>
#include <QPainterPath>

namespace volmi::ui {

namespace {

// The brown serves both the ants and the banner's title; the two sands are the ends of the
// banner's gradient.
const QColor antBrown(59, 36, 22);
const QColor sand(243, 227, 195);
const QColor darkSand(222, 196, 150);

// An icon drawn on a 48 by 48 canvas, at 24 and 48 pixels.
QIcon launcherIcon(const UnitDrawing& draw) {
    return paintedIcon({24, 48}, 48, draw);
}

// The emblem walking towards `degrees` (0 is along +x, negative turns up),
// drawn in a square `length` wide centred on `centre`.
void drawAntAt(QPainter& p, QPointF centre, qreal length, qreal degrees, const QColor& colour) {
    // Save and restore keep the move and the turn away from whatever the caller draws next.
    // Translating before rotating makes the ant turn about its own centre and not about the canvas
    // origin.
    p.save();
    p.translate(centre);
    // Qt's angles grow clockwise because y points down, so up is -90. Heading -28 becomes a turn
    // of 62, which leaves the ant facing right and 28 degrees upwards.
    p.rotate(degrees + 90); // the emblem faces up
    drawAntEmblem(p, QRectF(-length / 2, -length / 2, length, length), colour);
    p.restore();
}

// A sheet of paper with its corner folded.
void drawSheet(QPainter& p, const QRectF& r, const QColor& paper) {
    // Clockwise from the top left, with a diagonal across the top right corner. The fold is a
    // fixed 9 units, so the rectangle must be larger than that both ways.
    QPainterPath sheet(r.topLeft());
    sheet.lineTo(r.right() - 9, r.top());
    sheet.lineTo(r.right(), r.top() + 9);
    sheet.lineTo(r.bottomRight());
    sheet.lineTo(r.bottomLeft());
    sheet.closeSubpath();
    p.setPen(roundPen(QColor(90, 90, 90), 1.5));
    p.setBrush(paper);
    p.drawPath(sheet);
    p.drawLine(QPointF(r.right() - 9, r.top()), QPointF(r.right() - 9, r.top() + 9));
    p.drawLine(QPointF(r.right() - 9, r.top() + 9), QPointF(r.right(), r.top() + 9));
}

} // namespace

QPixmap volmiBanner(int width, int height) {
    QPixmap pixmap(width, height);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A new pixmap has undefined contents, so the gradient has to cover all of it before anything
    // else is drawn.
    QLinearGradient ground(0, 0, 0, height);
    ground.setColorAt(0, sand);
    ground.setColorAt(1, darkSand);
    p.fillRect(pixmap.rect(), ground);
    // The trail the ant has walked: small dots curving in from the left.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(170, 130, 80));
    for (int i = 0; i < 9; ++i) {
        // The square term bends the trail upwards ever faster: at height 100 the first dot is at
        // (14, 78) and the last at (86, 42.8). The ant is painted afterwards and lies over the
        // trail's end.
        const qreal x = 14 + i * 9.0, y = height * 0.78 - i * i * 0.55;
        p.drawEllipse(QPointF(x, y), 1.6, 1.6);
    }
    drawAntAt(p, QPointF(height * 1.12, height * 0.50), height * 0.9, -28, antBrown);

    QFont title("DejaVu Serif", 1, QFont::Bold);
    // A pixel size replaces the constructor's 1 point, so the lettering follows the banner's
    // height and not the screen's resolution.
    title.setPixelSize(height * 46 / 100);
    p.setFont(title);
    p.setPen(antBrown);
    // At 400 by 100 the title's box starts at x 175 and is 225 wide and 66 high. The width must
    // exceed 1.75 heights, or no room is left for text.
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
    return launcherIcon([](QPainter& p) {
        // An open folder holding a situation sheet.
        p.setPen(roundPen(QColor(150, 100, 20), 1.5));
        p.setBrush(QColor(235, 180, 70));
        p.drawRoundedRect(QRectF(4, 10, 40, 32), 3, 3);
        drawSheet(p, QRectF(12, 5, 24, 26), Qt::white);
        drawAntAt(p, QPointF(22, 16), 17, -60, antBrown);
        p.setPen(roundPen(QColor(150, 100, 20), 1.5));
        p.setBrush(QColor(250, 205, 100));
        // The front flap comes last and starts at y 22, hiding the sheet from there to its lower
        // edge at 31, so the sheet seems to stand inside the folder.
        QPainterPath front(QPointF(2, 22));
        front.lineTo(46, 22);
        front.lineTo(42, 43);
        front.lineTo(6, 43);
        front.closeSubpath();
        p.drawPath(front);
    });
}

QIcon loadPredefinedIcon() {
    return launcherIcon([](QPainter& p) {
        // A sheet with a ribbon: an experiment kept ready for use.
        drawSheet(p, QRectF(8, 3, 30, 40), QColor(250, 250, 245));
        p.setPen(roundPen(QColor(160, 160, 160), 1.5));
        for (int y : {13, 19, 25})
            p.drawLine(14, y, 32, y);
        p.setPen(roundPen(QColor(30, 80, 160), 1.2));
        p.setBrush(QColor(60, 120, 210));
        // The tails go first because the round rosette then covers their open upper ends.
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
    return launcherIcon([](QPainter& p) {
        // A small nest of walls and chambers, and a plus for a new one.
        p.setPen(Qt::NoPen);
        p.fillRect(QRectF(3, 3, 36, 36), Qt::white);
        // One string per row, with '1' for a wall. Column x starts at 3 + 6x, so the red square at
        // (9, 15) fills column 1 of row 2 and the yellow one column 4 of row 1, both open places.
        const char* rows[] = {"111111", "100101", "100001", "110101", "100101", "111111"};
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                if (rows[y][x] == '1')
                    p.fillRect(QRectF(3 + x * 6, 3 + y * 6, 6, 6), QColor(128, 128, 128));
        p.fillRect(QRectF(9, 15, 6, 6), QColor(255, 0, 0));
        p.fillRect(QRectF(27, 9, 6, 6), QColor(255, 220, 0));
        p.setPen(roundPen(QColor(30, 120, 40), 1));
        p.setBrush(QColor(60, 170, 70));
        // Centre 36 and radius 10 reach to 46, which keeps the badge and its outline inside the
        // canvas.
        p.drawEllipse(QPointF(36, 36), 10, 10);
        p.setPen(roundPen(Qt::white, 3.5));
        p.drawLine(QPointF(36, 30), QPointF(36, 42));
        p.drawLine(QPointF(30, 36), QPointF(42, 36));
    });
}

QIcon okIcon() {
    return launcherIcon([](QPainter& p) {
        p.setPen(roundPen(QColor(40, 140, 60), 7));
        QPainterPath tick(QPointF(9, 25));
        tick.lineTo(20, 36);
        tick.lineTo(40, 12);
        p.drawPath(tick);
    });
}

QIcon quitIcon() {
    return launcherIcon([](QPainter& p) {
        p.setPen(roundPen(QColor(190, 50, 40), 7));
        // Round caps add half the pen's width, so the strokes reach about 3.5 units beyond these
        // end points.
        p.drawLine(12, 12, 36, 36);
        p.drawLine(36, 12, 12, 36);
    });
}

QIcon helpIcon() {
    return launcherIcon([](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(50, 110, 200));
        p.drawEllipse(QPointF(24, 24), 21, 21);
        QFont font("DejaVu Sans", 1, QFont::Bold);
        font.setPixelSize(30);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(0, 0, 48, 48), Qt::AlignCenter, "?");
    });
}

} // namespace volmi::ui
