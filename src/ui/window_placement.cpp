/*
 * Works out a secondary window's size, then its place, from the main window's frame and the free
 * area of that window's screen.
 */
#include "ui/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace volmi::ui {

namespace {

// Room kept for a title bar above a window's client area.
constexpr int titleBarRoom = 32;

QRect freeAreaOf(const QWidget& widget) {
    const QScreen* screen = widget.screen() ? widget.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
}

} // namespace

void placeBeside(QWidget& window, const QWidget& main) {
    const QRect free = freeAreaOf(main);
    // A hidden main window counts as an empty frame in the free area's corner, so the window lands
    // at the left edge.
    const QRect frame = main.isVisible() ? main.frameGeometry() : QRect(free.topLeft(), QSize());
    const QSize size(std::min(window.width(), free.width()),
                     std::min(window.height(), free.height() - titleBarRoom));
    window.resize(size);
    int x = frame.right() + 1;
    // right() is the last column inside, hence the + 1. With columns 0 to 1919 free, main at 500
    // to 1499 and a window 500 wide, 1500 + 500 exceeds 1920, so it goes left, to 0.
    if (x + size.width() > free.right() + 1)
        x = frame.left() - size.width() >= free.left() ? frame.left() - size.width()
                                                       : free.right() + 1 - size.width();
    const int lowest = free.bottom() + 1 - size.height();
    // std::clamp needs an upper bound no smaller than the lower one, which the max ensures.
    const int y = std::clamp(frame.top() + titleBarRoom, free.top() + titleBarRoom,
                             std::max(free.top() + titleBarRoom, lowest));
    window.move(std::max(x, free.left()), y);
}

void showInFront(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace volmi::ui
