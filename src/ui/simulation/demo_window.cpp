#include "ui/simulation/demo_window.h"

#include "foundations/display.h"
#include "shell/simulation/app_state.h"
#include "shell/simulation/control_ids.h"
#include "ui/simulation/sim_view.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QScrollBar>

namespace volmi::ui {

namespace {

constexpr int bigScale = 40;
constexpr int normalScale = 20;

} // namespace

TDemoWindow::TDemoWindow(QWidget* main, TSimView* view)
    : NestCanvas(nullptr), main_(main), view_(view) {
    setWindowTitle("Display");
    setObjectName("Display");
    setAttribute(Qt::WA_QuitOnClose, false);
    setShownScale(bigScale);
}

void TDemoWindow::open() {
    if (isVisible())
        return;
    oldSox_ = The_Display.sox;
    oldSoy_ = The_Display.soy;
    oldHelpContext_ = helpContextId;
    helpContextId = help_BigDisplay;
    The_Display.scale = bigScale;
    The_Display.sox = The_Display.soy = 0;
    // Maximised by the window manager, so that its title bar stays on the
    // screen; Escape closes it.
    main_->hide();
    showMaximized();
    updateScrollBars();
    attach();
}

void TDemoWindow::updateScrollBars() {
    const int extraX = bigScale * The_Display.envirWidth - viewport()->width();
    const int extraY = bigScale * The_Display.envirHeight - viewport()->height();
    horizontalScrollBar()->setRange(0, std::max(0, (extraX + bigScale - 1) / bigScale));
    verticalScrollBar()->setRange(0, std::max(0, (extraY + bigScale - 1) / bigScale));
}

void TDemoWindow::scrollContentsBy(int, int) {
    The_Display.sox = -horizontalScrollBar()->value() * bigScale;
    The_Display.soy = -verticalScrollBar()->value() * bigScale;
    attach();
}

void TDemoWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        close();
    else
        NestCanvas::keyPressEvent(event);
}

void TDemoWindow::closeEvent(QCloseEvent* event) {
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    The_Display.sox = oldSox_;
    The_Display.soy = oldSoy_;
    The_Display.scale = normalScale;
    helpContextId = oldHelpContext_;
    view_->attach();
    main_->show();
    event->accept();
}

} // namespace volmi::ui
