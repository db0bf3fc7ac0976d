/*
 * Turns mouse, wheel, keys and scroll bars into zooming, scrolling and edits of the nest. `zoom_`
 * holds the size of a place and the scroll position; each input changes it first, and showZoom()
 * then carries it to the canvas, the bars and The_Display. Clicks go the other way, from a point
 * of the view to a place, and the shared flags `nestCreation` and `creation` decide which of the
 * actions receives it.
 */
#include "ui/simulation/sim_view.h"

#include "experiments/manager/platform.h"
#include "foundations/display.h"
#include "kernel/simulation.h"
#include "shell/simulation/app_state.h"
#include "shell/launch/experiment_start.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QScopedValueRollback>
#include <QWheelEvent>

namespace volmi::ui {

TSimView::TSimView(QWidget* parent) : NestCanvas(parent) {
    setObjectName("100");
    actions.agentsChanged = [this] {
        if (agentsChanged)
            agentsChanged();
    };
}

void TSimView::runNestCreation() {
    nestCreation = true;
}

bool TSimView::stopNestCreation() {
    std::string error;
    const bool usable = actions.stopNestCreation(&error);
    if (!usable)
        platform().showError("Nest", error);
    redrawAll();
    return usable;
}

void TSimView::runCreation() {
    creation = true;
}

void TSimView::stopCreation() {
    creation = false;
    // The qualifier is needed: a bare stopCreation() would be this method calling itself without
    // end.
    volmi::stopCreation();
}

void TSimView::updateScrollBars() {
    zoom_.setNest(The_Display.envirWidth, The_Display.envirHeight);
    zoom_.setView(viewport()->width(), viewport()->height());
    showZoom();
}

void TSimView::showZoom() {
    const int before = shownScale();
    // A new size of a place means a new canvas and drawing every place, if the view is attached.
    // Scrolling alone skips this and repaints from the canvas at another origin.
    if (zoom_.pixelsPerPlace() != before)
        setShownScale(zoom_.pixelsPerPlace());
    {
        // The bars take the zoom's scrolling, not the other way round; the
        // values they pass through meanwhile are not scrolling.
        const QScopedValueRollback showing(showingZoom_, true);
        // A new range can clamp a bar's value and so call scrollContentsBy(). Without the flag
        // that would scroll the zoom to bars that are only half set.
        for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
            const bool across = bar == horizontalScrollBar();
            bar->setRange(0, across ? zoom_.maxScrollX() : zoom_.maxScrollY());
            bar->setValue(across ? zoom_.scrollX() : zoom_.scrollY());
            bar->setPageStep(std::max(1, across ? viewport()->width() : viewport()->height()));
            bar->setSingleStep(zoom_.pixelsPerPlace());
        }
    }
    // The origin in the view already has the scrolling taken off; adding it back gives the corner
    // as it would be unscrolled. An origin of -150 at a scroll of 150 gives 0.
    The_Display.originalSox = zoom_.originX() + zoom_.scrollX();
    The_Display.originalSoy = zoom_.originY() + zoom_.scrollY();
    The_Display.sox = zoom_.originX();
    The_Display.soy = zoom_.originY();
    viewport()->update();
    if (zoom_.pixelsPerPlace() != before)
        emit zoomChanged(zoom_.pixelsPerPlace());
}

QPoint TSimView::centre() const {
    return viewport()->rect().center();
}

void TSimView::setPixelsPerPlace(int pixels) {
    zoom_.zoomTo(pixels, centre().x(), centre().y());
    showZoom();
}

void TSimView::zoomIn() {
    zoom_.zoomIn(centre().x(), centre().y());
    showZoom();
}

void TSimView::zoomOut() {
    zoom_.zoomOut(centre().x(), centre().y());
    showZoom();
}

void TSimView::zoomToFit() {
    zoom_.fit();
    showZoom();
}

void TSimView::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        NestCanvas::wheelEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    // A turn may give no notch and so no zoom; the event is accepted all the same, which keeps it
    // from going on to a parent widget.
    if (const int notches = wheel_.turn(event->angleDelta().y()); notches != 0) {
        zoom_.zoomBy(notches, at.x(), at.y());
        showZoom();
    }
    event->accept();
}

void TSimView::keyPressEvent(QKeyEvent* event) {
    const bool control = event->modifiers() & Qt::ControlModifier;
    const int key = event->key();
    // Many keyboards have plus as the shifted sign of the equals key, so Ctrl with that key zooms
    // in without Shift.
    if (control && (key == Qt::Key_Plus || key == Qt::Key_Equal))
        zoomIn();
    else if (control && key == Qt::Key_Minus)
        zoomOut();
    else if (control && key == Qt::Key_0)
        zoomToFit();
    else
        NestCanvas::keyPressEvent(event);
}

void TSimView::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // (sox, soy) is the nest's corner in the view: a click at 130 with the corner at 50 lies 80
    // pixels into the nest.
    const point place = zoom_.placeAt(at.x() - The_Display.sox, at.y() - The_Display.soy);
    if (event->button() == Qt::LeftButton)
        leftClickAt(place);
    else if (event->button() == Qt::RightButton)
        rightClickAt(place);
    NestCanvas::mousePressEvent(event);
}

void TSimView::leftClickAt(const point& place) {
    if (nestCreation)
        actions.processNestCreationAt(place.x, place.y);
    else if (creation)
        actions.processOneCreationAt(place.x, place.y);
}

void TSimView::rightClickAt(const point& place) {
    if (!creation || nestCreation || !insideNest(place.x, place.y) || !placementDialog)
        return;
    // The dialog may change actions.creationNumber, so it has to run before the placement. Its
    // result is passed on whatever it is, a cancelled one included.
    const int result = placementDialog(actions.creationNumber);
    actions.processCreationAt(place.x, place.y, result);
}

void TSimView::scrollContentsBy(int, int) {
    if (showingZoom_)
        return;
    // The bars' values are taken rather than the deltas. showZoom() sets the bars again under its
    // flag, so this does not recurse.
    zoom_.scrollTo(horizontalScrollBar()->value(), verticalScrollBar()->value());
    showZoom();
}

void TSimView::resizeEvent(QResizeEvent* event) {
    NestCanvas::resizeEvent(event);
    updateScrollBars();
}

} // namespace volmi::ui
