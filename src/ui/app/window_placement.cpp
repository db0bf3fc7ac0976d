#include "ui/app/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace volmi::ui {

namespace {

// Room kept for a window's frame: its title bar above, its border around.
constexpr int titleBar = 30;
constexpr int border = 4;

QRect freeArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
}

// The frame a window of client size `size` takes with its client at `at`.
QRect frameAround(QPoint at, QSize size) {
    return {at.x() - border, at.y() - titleBar, size.width() + 2 * border,
            size.height() + titleBar + border};
}

bool coversNone(const QRect& frame, const std::vector<QRect>& occupied) {
    return std::none_of(occupied.begin(), occupied.end(),
                        [&](const QRect& r) { return r.intersects(frame); });
}

// The client rectangle on one side of `anchor` within `free`, at most
// `wanted` and at least `least` in size; empty when there is no such room.
QRect onSide(int side, const QRect& anchor, const QRect& free, QSize wanted, QSize least) {
    QRect room;
    switch (side) {
    case 0: // right
        room = QRect(QPoint(anchor.right() + 1, free.top()), free.bottomRight());
        break;
    case 1: // below
        room = QRect(QPoint(free.left(), anchor.bottom() + 1), free.bottomRight());
        break;
    case 2: // left
        room = QRect(free.topLeft(), QPoint(anchor.left() - 1, free.bottom()));
        break;
    default: // above
        room = QRect(free.topLeft(), QPoint(free.right(), anchor.top() - 1));
        break;
    }
    room.adjust(border, titleBar, -border, -border);
    const QSize size = wanted.boundedTo(room.size());
    if (size.width() < least.width() || size.height() < least.height())
        return {};
    // Level with the anchor where the room allows, else as near as it allows.
    const int x = side == 2 ? room.right() + 1 - size.width()
                            : std::clamp(side == 0 ? room.left() : anchor.left() + border,
                                         room.left(), room.right() + 1 - size.width());
    const int y = side == 3 ? room.bottom() + 1 - size.height()
                            : std::clamp(side == 1 ? room.top() : anchor.top() + titleBar,
                                         room.top(), room.bottom() + 1 - size.height());
    return {QPoint(x, y), size};
}

} // namespace

void keepOnScreen(QWidget& window) {
    const QScreen* screen = window.screen();
    const QRect free = screen ? screen->availableGeometry() : freeArea();
    // A window not shown yet has no frame: room is kept for one.
    const bool framed = window.frameGeometry() != window.geometry();
    const QRect frame = framed ? window.frameGeometry()
                               : frameAround(window.geometry().topLeft(), window.size());
    const auto within = [](int at, int length, int first, int last) {
        return std::clamp(at, first, std::max(first, last + 1 - length));
    };
    const int x = within(frame.left(), frame.width(), free.left(), free.right());
    const int y = within(frame.top(), frame.height(), free.top(), free.bottom());
    const QPoint shift(x - frame.left(), y - frame.top());
    if (!shift.isNull())
        window.move(window.pos() + shift);
}

bool placeBeside(QWidget& window, const std::vector<QRect>& occupied) {
    const QRect free = freeArea();
    const QSize wanted = window.size();
    // A window that sets its own minimum may be cut down to it.
    const QSize least =
        (window.minimumSize().isNull() ? window.minimumSizeHint() : window.minimumSize())
            .boundedTo(wanted);
    for (const QRect& anchor : occupied)
        for (int side = 0; side < 4; ++side) {
            const QRect client = onSide(side, anchor, free, wanted, least);
            if (!client.isEmpty() &&
                coversNone(frameAround(client.topLeft(), client.size()), occupied)) {
                window.resize(client.size());
                window.move(client.topLeft() - QPoint(border, titleBar));
                return true;
            }
        }
    const QSize size = wanted.boundedTo(free.size() - QSize(2 * border, titleBar + border));
    window.resize(size);
    window.move(free.right() + 1 - size.width() - 2 * border, free.top());
    return false;
}

std::vector<QRect> framesOf(std::initializer_list<const QWidget*> windows) {
    std::vector<QRect> frames;
    for (const QWidget* w : windows)
        if (w && w->isVisible())
            frames.push_back(w->frameGeometry());
    return frames;
}

void showInFront(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace volmi::ui
