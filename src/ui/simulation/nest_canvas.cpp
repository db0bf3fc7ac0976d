/*
 * Puts a picture of the nest on the screen and keeps it current while the model draws. attach()
 * points The_Display.HWind at this view's surface, so one view at a time receives the model's
 * drawing, and redrawAll() and showChanges() do nothing in a view that is not attached. The
 * model's drawing calls mark places in the surface; a timer tick or a paint event then has those
 * places drawn and brings the result to the viewport.
 */
#include "ui/simulation/nest_canvas.h"

#include "foundations/display.h"
#include "kernel/simulation.h"
#include "shell/nest_view/nest_view_actions.h"
#include "ui/pictures/picture_book.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace volmi::ui {

namespace {

// A frame of a 60 Hz screen: the model's drawing reaches the screen at most
// this often, however many cycles run in between.
constexpr int frameMilliseconds = 16;

} // namespace

NestCanvas::NestCanvas(QWidget* parent)
    : QAbstractScrollArea(parent),
      surface([](PictureHandle h, int size) { return pictureBook().picture(h, size); },
              [this](int x, int y) {
                  // The nest may have changed since the place was marked.
                  if (The_Simulation && isAttached() && insideNest(x, y))
                      The_Simulation->placeAt(x, y)->Display();
              }) {
    viewport()->setAutoFillBackground(false);
    connect(&frameTimer_, &QTimer::timeout, this, &NestCanvas::showChanges);
    frameTimer_.start(frameMilliseconds);
}

// Takes the model off this view's surface, which dies with the view. When another view has been
// attached since, its surface stays in use.
NestCanvas::~NestCanvas() {
    if (isAttached())
        The_Display.HWind = nullptr;
}

bool NestCanvas::isAttached() const {
    return The_Display.HWind == &surface;
}

void NestCanvas::attach() {
    The_Display.HWind = &surface;
    canvasRatio_ = devicePixelRatioF();
    // Whole pixels, so that the places tile the canvas without gaps: 7 at a pixel ratio of 1.5
    // gives 10.5, rounded to 11. The minimum of 1, here and below, keeps the canvas from being
    // null.
    const int pixels = std::max(1, static_cast<int>(std::lround(shownScale_ * canvasRatio_)));
    surface.setPlacePixels(pixels);
    surface.resize(QSize(std::max(1, pixels * The_Display.envirWidth),
                         std::max(1, pixels * The_Display.envirHeight)));
    redrawAll();
}

void NestCanvas::setShownScale(int pixels) {
    shownScale_ = std::max(1, pixels);
    if (isAttached())
        attach();
}

QRect NestCanvas::nestInView() const {
    return {The_Display.sox, The_Display.soy, shownScale_ * The_Display.envirWidth,
            shownScale_ * The_Display.envirHeight};
}

// Taken from the rounded size of a place, not from the screen's ratio: 11 canvas pixels for 7 of
// the view is about 1.57, where 1.5 would cut off the nest's far edges.
double NestCanvas::canvasPerViewPixel() const {
    return static_cast<double>(surface.placePixels()) / shownScale_;
}

void NestCanvas::redrawAll() {
    if (!The_Simulation || !isAttached())
        return;
    for (int x = 1; x <= The_Display.envirWidth; ++x)
        for (int y = 1; y <= The_Display.envirHeight; ++y)
            The_Simulation->placeAt(x, y)->Display();
    viewport()->update();
}

void NestCanvas::showChanges() {
    if (!isAttached())
        return;
    const QRect changed = surface.takeChanged();
    if (changed.isNull())
        return;
    const double ratio = canvasPerViewPixel();
    // Dividing can leave fractions of a pixel; toAlignedRect() rounds outward, so that the edge of
    // a change is repainted too.
    const QRectF inView(QPointF(changed.topLeft()) / ratio + QPointF(nestInView().topLeft()),
                        QSizeF(changed.size()) / ratio);
    viewport()->update(inView.toAlignedRect());
}

void NestCanvas::paintEvent(QPaintEvent* event) {
    // The window went to a screen of another pixel ratio.
    if (isAttached() && devicePixelRatioF() != canvasRatio_)
        attach();
    QPainter p(viewport());
    const QRect area = event->rect();
    p.fillRect(area, palette().color(QPalette::Mid));
    const QRect nest = nestInView();
    const QRect shown = nest & area;
    if (shown.isEmpty() || !isAttached())
        return;
    const double ratio = canvasPerViewPixel();
    const QRectF fromCanvas(QPointF(shown.topLeft() - nest.topLeft()) * ratio,
                            QSizeF(shown.size()) * ratio);
    p.drawImage(QRectF(shown), surface.image(), fromCanvas);
}

} // namespace volmi::ui
