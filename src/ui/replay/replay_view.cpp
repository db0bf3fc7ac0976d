/*
 * Shows one frame of a replay in two stages: showFrame draws nest and agents on an off-screen
 * canvas, and paintEvent copies that canvas to the widget. The canvas is measured in screen
 * pixels, the widget and the mouse positions in device-independent ones. Run and frame are kept as
 * plain pointers, so that a new place size can draw them again; both must live until showFrame
 * gets others.
 */
#include "ui/replay/replay_view.h"

#include "replay/replay_drawing.h"
#include "ui/pictures/picture_book.h"

#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

namespace volmi::ui {

TReplayView::TReplayView(QWidget* parent)
    : QWidget(parent),
      // No place drawing of its own: every drawing call is drawn at once.
      surface_([](PictureHandle h, int size) { return pictureBook().picture(h, size); }, nullptr) {
    setObjectName("replayView");
}

void TReplayView::showFrame(const ReplayRun& run, const ReplayFrame* frame) {
    run_ = &run;
    frame_ = frame;
    const QSize nest(run.nest().width, run.nest().height);
    if (nest != nestSize_) {
        nestSize_ = nest;
        setFixedSize(sizeHint());
    }
    // 20 pixels a place at a pixel ratio of 1.25 make 25 canvas pixels; the lower limit of 1 keeps
    // the canvas from vanishing at small sizes.
    const int pixels = std::max(1, static_cast<int>(std::lround(placeSize_ * devicePixelRatioF())));
    const QSize canvas(std::max(1, nest.width() * pixels), std::max(1, nest.height() * pixels));
    // Every place is drawn whole, so the canvas is made again only for
    // another size.
    surface_.setPlacePixels(pixels);
    if (surface_.image().size() != canvas)
        surface_.resize(canvas);
    drawReplayFrame(surface_, run, frame);
    update();
}

void TReplayView::setPlaceSize(int pixels) {
    placeSize_ = std::max(1, pixels);
    setFixedSize(sizeHint());
    // Before the first showFrame there is nothing to draw, only the size to remember.
    if (run_)
        showFrame(*run_, frame_);
}

point TReplayView::placeAt(QPoint at) const {
    // With 20 pixels a place, x = 45 lies in column 45 / 20 + 1 = 3. Division rounds toward zero,
    // so -5 would give column 1; negative points are therefore tested by themselves.
    const int x = at.x() / placeSize_ + 1, y = at.y() / placeSize_ + 1;
    if (at.x() < 0 || at.y() < 0 || x > nestSize_.width() || y > nestSize_.height())
        return {0, 0};
    return {x, y};
}

QString TReplayView::toolTipAt(QPoint at) const {
    const point place = placeAt(at);
    if (place.x == 0 || !agentsAt)
        return {};
    return agentsAt(place).join('\n');
}

bool TReplayView::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString tip = toolTipAt(help->pos());
    // An empty tip also takes away the one still shown for the place the mouse has left.
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), tip, this);
    return true;
}

QSize TReplayView::sizeHint() const {
    return nestSize_ * placeSize_;
}

void TReplayView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QImage& canvas = surface_.image();
    // The target is in widget units, so the canvas is scaled slightly where rounding made its
    // places larger or smaller than on the screen.
    painter.drawImage(QRect(QPoint(0, 0), nestSize_ * placeSize_), canvas, canvas.rect());
}

} // namespace volmi::ui
