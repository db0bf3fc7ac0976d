#pragma once
// The replay's nest in a scrolling area that zooms it as the simulation's
// nest view does, by the rules of `NestZoom`: Ctrl and the mouse wheel about
// the mouse, zoomIn and zoomOut about the middle, zoomToFit for the whole
// nest. Until the user zooms, the nest is shown at 20 pixels a place, or
// smaller when the area cannot show it whole.
#include "shell/nest_view/nest_zoom.h"

#include <QScrollArea>

namespace volmi::ui {

class TReplayView;

class TReplayNestArea : public QScrollArea {
    Q_OBJECT
public:
    // Holds `view`, which it sizes.
    TReplayNestArea(TReplayView* view, QWidget* parent);

    // The nest shown, in places.
    void setNest(int width, int height);
    void zoomIn();
    void zoomOut();
    void zoomToFit();
    // `steps` levels up (down when negative) keeping the place under the
    // viewport's point `at` under it.
    void zoomBy(int steps, QPoint at);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QPoint middle() const;
    // Sizes the view at the zoom's size, the place under `at` kept under it.
    void showZoom(QPoint at);

    TReplayView* view_;
    NestZoom zoom_;
    WheelNotches wheel_;
};

} // namespace volmi::ui
