#include "ui/simulation/sim_view.h"

#include "experiments/platform.h"
#include "foundations/display.h"
#include "kernel/simulation.h"
#include "shell/app_state.h"
#include "shell/experiment_start.h"

#include <QMouseEvent>
#include <QScrollBar>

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
    volmi::stopCreation();
}

// The scroll unit is one place; the ranges let the whole nest be seen.
void TSimView::updateScrollBars() {
    const int scale = The_Display.scale;
    auto units = [scale](int nestPixels, int origin, int viewPixels) {
        const int beyond = nestPixels + 2 * origin - viewPixels;
        return beyond > 0 ? (beyond + scale - 1) / scale : 0;
    };
    horizontalScrollBar()->setRange(
        0, units(scale * The_Display.envirWidth, The_Display.originalSox, viewport()->width()));
    verticalScrollBar()->setRange(
        0, units(scale * The_Display.envirHeight, The_Display.originalSoy, viewport()->height()));
    horizontalScrollBar()->setPageStep(std::max(1, viewport()->width() / scale));
    verticalScrollBar()->setPageStep(std::max(1, viewport()->height() / scale));
}

void TSimView::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const point place = placeAtPixel(at.x(), at.y());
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
    const int result = placementDialog(actions.creationNumber);
    actions.processCreationAt(place.x, place.y, result);
}

void TSimView::scrollContentsBy(int, int) {
    The_Display.sox = The_Display.originalSox - horizontalScrollBar()->value() * The_Display.scale;
    The_Display.soy = The_Display.originalSoy - verticalScrollBar()->value() * The_Display.scale;
    if (isAttached())
        attach();
}

void TSimView::resizeEvent(QResizeEvent* event) {
    NestCanvas::resizeEvent(event);
    updateScrollBars();
}

} // namespace volmi::ui
