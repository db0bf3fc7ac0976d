#include "ui/simulation/nest_canvas.h"

#include "foundations/display.h"
#include "kernel/simulation.h"
#include "shell/nest_view_actions.h"
#include "ui/pictures/picture_book.h"

#include <QPaintEvent>
#include <QPainter>

namespace volmi::ui {

namespace {

// A frame of a 60 Hz screen: the model's drawing reaches the screen at most
// this often, however many cycles run in between.
constexpr int frameMilliseconds = 16;

} // namespace

NestCanvas::NestCanvas(QWidget* parent)
    : QAbstractScrollArea(parent),
      surface([](PictureHandle h) { return pictureBook().picture(h); },
              [this](int x, int y) {
                  // The nest may have changed since the place was marked.
                  if (The_Simulation && isAttached() && insideNest(x, y))
                      The_Simulation->placeAt(x, y)->Display();
              }) {
    viewport()->setAutoFillBackground(false);
    connect(&frameTimer_, &QTimer::timeout, this, &NestCanvas::showChanges);
    frameTimer_.start(frameMilliseconds);
}

NestCanvas::~NestCanvas() {
    if (isAttached())
        The_Display.HWind = nullptr;
}

bool NestCanvas::isAttached() const {
    return The_Display.HWind == &surface;
}

void NestCanvas::attach() {
    The_Display.HWind = &surface;
    const int scale = The_Display.scale;
    surface.resize(QSize(std::max(1, scale * The_Display.envirWidth + The_Display.sox),
                         std::max(1, scale * The_Display.envirHeight + The_Display.soy)));
    redrawAll();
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
    if (!changed.isNull())
        viewport()->update(changed);
}

void NestCanvas::paintEvent(QPaintEvent* event) {
    QPainter p(viewport());
    const QRect area = event->rect();
    p.fillRect(area, palette().color(QPalette::Mid));
    const int scale = The_Display.scale;
    const QRect nest(The_Display.sox, The_Display.soy, scale * The_Display.envirWidth,
                     scale * The_Display.envirHeight);
    const QRect shown = nest & area;
    if (!shown.isEmpty() && isAttached())
        p.drawImage(shown, surface.image(), shown);
}

} // namespace volmi::ui
