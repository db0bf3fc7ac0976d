#pragma once
// The nest of a replay with its agents where a record puts them, drawn with
// the nest view's pictures on a canvas of its own: the simulation window's
// view, in which the model draws, is left alone. The canvas holds a place in
// as many pixels as the screen shows it in, so that it stays sharp at every
// pixel ratio.
#include "replay/replay_run.h"
#include "ui/simulation/pixmap_surface.h"

#include <QStringList>
#include <QWidget>

#include <functional>

namespace volmi::ui {

class TReplayView : public QWidget {
    Q_OBJECT
public:
    explicit TReplayView(QWidget* parent = nullptr);

    // Draws the run's nest with the agents of `frame` (none when null).
    void showFrame(const ReplayRun& run, const ReplayFrame* frame);
    // The place (column, row from 1) under a point of the widget; {0, 0}
    // outside the nest.
    point placeAt(QPoint at) const;

    // The texts of the agents on a place, for its tooltip.
    std::function<QStringList(point place)> agentsAt;
    // The tooltip at a point of the widget: the agents under it, one a line.
    QString toolTipAt(QPoint at) const;

    // Pixels of the widget a place takes; a new size draws the frame shown
    // again at it.
    int placeSize() const { return placeSize_; }
    void setPlaceSize(int pixels);

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    PixmapSurface surface_;
    QSize nestSize_{0, 0}; // places
    int placeSize_ = 20;
    // What showFrame was last given (the window keeps both while shown).
    const ReplayRun* run_ = nullptr;
    const ReplayFrame* frame_ = nullptr;
};

} // namespace volmi::ui
