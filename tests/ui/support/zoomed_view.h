#pragma once
// Helpers of the zoom tests: the nest's walls, a Ctrl+wheel turn, and the
// check that a place is drawn at the size it is shown rather than stretched.
#include "foundations/display.h"
#include "kernel/places/agents_place.h"
#include "kernel/simulation.h"
#include "ui/pictures/picture_book.h"
#include "ui/simulation/sim_view.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <cstdlib>
#include <vector>

namespace volmi {

inline bool operator==(const point& a, const point& b) {
    return a.x == b.x && a.y == b.y;
}

} // namespace volmi

namespace volmi::testing {

inline std::vector<point> walls() {
    std::vector<point> found;
    for (int x = 1; x <= The_Display.envirWidth; ++x)
        for (int y = 1; y <= The_Display.envirHeight; ++y)
            if (The_Simulation->obsValue(x, y))
                found.push_back({x, y});
    return found;
}

// Turns the wheel over the view with Ctrl held, by `notches` (up zooms in).
inline void ctrlWheel(ui::TSimView& view, QPoint at, int notches) {
    QWheelEvent event(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &event);
}

// The place (x, y) as the screen shows it, in the screen's pixels; the view
// is scrolled to the nest's corner first.
inline QImage shownPlace(ui::TSimView& view, int x, int y) {
    view.horizontalScrollBar()->setValue(0);
    view.verticalScrollBar()->setValue(0);
    const QImage shown = view.viewport()->grab().toImage();
    const double ratio = shown.devicePixelRatio();
    const int size = view.pixelsPerPlace();
    const QRectF square(The_Display.sox + (x - 1) * size, The_Display.soy + (y - 1) * size, size,
                        size);
    const QRectF inPixels(square.topLeft() * ratio, square.size() * ratio);
    if (!shown.rect().contains(inPixels.toRect()))
        return {};
    QImage place = shown.copy(inPixels.toRect()).convertToFormat(QImage::Format_RGB32);
    place.setDevicePixelRatio(1);
    return place;
}

// The floor with a light source on it, drawn directly at `pixels` or drawn
// at the model's 20 pixels and stretched.
inline QImage lightOnFloor(int pixels, bool stretched) {
    ui::PictureBook& book = ui::pictureBook();
    QImage image(pixels, pixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const PictureHandle picture : {HPlaceBMP, HLightBMP[1]})
        painter.drawPixmap(QRect(0, 0, pixels, pixels),
                           stretched ? *book.picture(picture) : *book.picture(picture, pixels));
    painter.end();
    return image;
}

// The light at (x, y) shown at the view's size is the direct drawing at
// that many pixels of the screen, not the normal one stretched.
inline void checkLightIsDrawnAtItsSize(ui::TSimView& view, int x, int y) {
    QCOMPARE(The_Simulation->placeAt(x, y)->agents.Count(), 1);
    const QImage shown = shownPlace(view, x, y);
    const int pixels = shown.width();
    QCOMPARE(pixels, qRound(view.pixelsPerPlace() * view.devicePixelRatioF()));
    QVERIFY(pixels > 20);
    QCOMPARE(shown, lightOnFloor(pixels, false));
    // The stretched drawing is told apart: its edges are soft.
    const QImage stretched = lightOnFloor(pixels, true);
    int differing = 0;
    for (int px = 0; px < pixels; ++px)
        for (int py = 0; py < pixels; ++py) {
            const QColor a = shown.pixelColor(px, py), b = stretched.pixelColor(px, py);
            differing += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                             std::abs(a.blue() - b.blue()) >
                         24;
        }
    QVERIFY2(differing > pixels * pixels / 50, qPrintable(QString::number(differing)));
}

} // namespace volmi::testing
