#pragma once
// The nest view of the simulation window: the mouse edits the nest and
// places agents, and the pause flag decides whether the idle loop runs a
// cycle. It zooms from the size that shows the whole nest to 80 pixels a
// place (Ctrl+wheel about the mouse, Ctrl+plus and Ctrl+minus about the
// view's centre, Ctrl+0 to fit), by the rules of `NestZoom`.
#include "shell/nest_view/nest_view_actions.h"
#include "shell/nest_view/nest_zoom.h"
#include "ui/simulation/nest_canvas.h"

#include <functional>

namespace volmi::ui {

class TSimView : public NestCanvas {
    Q_OBJECT
public:
    explicit TSimView(QWidget* parent = nullptr);

    void runSimulation() { isPaused_ = false; }
    void stopSimulation() { isPaused_ = true; }
    bool isPaused() const { return isPaused_; }

    void runNestCreation();
    // False, after saying why, when the edited nest cannot be used.
    bool stopNestCreation();
    void runCreation();
    void stopCreation();

    // Takes the nest's and the view's sizes: the nest is centred while it
    // fits, and the scroll ranges let the whole of it be seen.
    void updateScrollBars();

    // Pixels of the view to a place, and the zoom's steps about the view's
    // centre.
    int pixelsPerPlace() const { return zoom_.pixelsPerPlace(); }
    void setPixelsPerPlace(int pixels);
    void zoomIn();
    void zoomOut();
    void zoomToFit();
    const NestZoom& zoom() const { return zoom_; }

    // Runs the placement dialog for a right click: its result, and the
    // number of agents unless cancelled.
    std::function<int(int& creationNumber)> placementDialog;
    // Called when agents were placed.
    std::function<void()> agentsChanged;

    NestViewActions actions;

signals:
    void zoomChanged(int pixelsPerPlace);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void leftClickAt(const point& place);
    void rightClickAt(const point& place);
    // Shows the zoom's size and scrolling: the canvas at a new size, the
    // scroll bars, the nest's origin in `The_Display`.
    void showZoom();
    QPoint centre() const;

    NestZoom zoom_;
    WheelNotches wheel_;
    bool showingZoom_ = false;
    bool isPaused_ = true;
};

} // namespace volmi::ui
