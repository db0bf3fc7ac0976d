#pragma once
// The big display: the nest at twice the scale in a window of its own that
// covers the screen, while the simulation window is hidden. The simulation
// goes on running; closing it brings the simulation window back.
#include "ui/simulation/nest_canvas.h"

namespace volmi::ui {

class TSimView;

class TDemoWindow : public NestCanvas {
    Q_OBJECT
public:
    // `main` is hidden while the big display is open; `view` draws again
    // when it closes.
    TDemoWindow(QWidget* main, TSimView* view);

    // Shows the nest at scale 40 from its top-left corner.
    void open();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void updateScrollBars();

    QWidget* main_;
    TSimView* view_;
    int oldSox_ = 0, oldSoy_ = 0, oldHelpContext_ = 0;
};

} // namespace volmi::ui
