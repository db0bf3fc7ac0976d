/*
 * Zooms and scrolls the replay's nest view. Buttons, keys, wheel and resizing all change the zoom
 * state first and then go through showZoom, which resizes the view and scrolls so that a chosen
 * point stays in place.
 */
#include "ui/replay/replay_nest_area.h"

#include "ui/replay/replay_view.h"

#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

namespace volmi::ui {

TReplayNestArea::TReplayNestArea(TReplayView* view, QWidget* parent)
    : QScrollArea(parent), view_(view) {
    setWidget(view_);
    setAlignment(Qt::AlignCenter);
}

void TReplayNestArea::setNest(int width, int height) {
    zoom_.setNest(width, height);
    // The maximum size leaves scroll bars out of account, so their coming and going does not
    // change the zoom that fits.
    zoom_.setView(maximumViewportSize().width(), maximumViewportSize().height());
    showZoom(middle());
}

void TReplayNestArea::zoomIn() {
    zoomBy(1, middle());
}

void TReplayNestArea::zoomOut() {
    zoomBy(-1, middle());
}

void TReplayNestArea::zoomToFit() {
    zoom_.fit();
    showZoom(middle());
}

void TReplayNestArea::zoomBy(int steps, QPoint at) {
    zoom_.zoomBy(steps, at.x(), at.y());
    showZoom(at);
}

void TReplayNestArea::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    zoom_.setView(maximumViewportSize().width(), maximumViewportSize().height());
    showZoom(middle());
}

void TReplayNestArea::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QScrollArea::wheelEvent(event);
        return;
    }
    // Several notches at once are one step of several levels.
    if (const int notches = wheel_.turn(event->angleDelta().y()); notches != 0)
        zoomBy(notches, event->position().toPoint());
    // Accepted even when no whole notch has come together yet, so that a Ctrl turn does not go on
    // to a parent widget.
    event->accept();
}

QPoint TReplayNestArea::middle() const {
    return viewport()->rect().center();
}

void TReplayNestArea::showZoom(QPoint at) {
    const int before = view_->placeSize(), after = zoom_.pixelsPerPlace();
    if (before == after)
        return;
    // The point in places, with its fraction. At x = 100, scrolled by 300 with 20 pixels a place,
    // it is 400 / 20 = 20; at 40 pixels the bar then goes to 20 * 40 - 100 = 700.
    const QPointF inNest = QPointF(view_->mapFrom(viewport(), at)) / before;
    // Resized before scrolling, because the scroll bars limit their values to the range of the
    // view's size.
    view_->setPlaceSize(after);
    horizontalScrollBar()->setValue(static_cast<int>(std::lround(inNest.x() * after)) - at.x());
    verticalScrollBar()->setValue(static_cast<int>(std::lround(inNest.y() * after)) - at.y());
}

} // namespace volmi::ui
