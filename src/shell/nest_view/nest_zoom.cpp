/*
 * Computes the pixel size of a place and the scrolling of the nest view, as two independent axes
 * that share one size. A change of nest or view ends in clampSize, which restores the ranges; a
 * zoom goes through zoomTo, which also stops the size from following the view.
 */
#include "shell/nest_view/nest_zoom.h"

#include <algorithm>
#include <cmath>

namespace volmi {

namespace {

// The sizes between the smallest and the largest, each about a fifth above
// the one before.
constexpr int ladder[] = {2, 3, 4, 5, 6, 8, 10, 12, 14, 16, 20, 24, 28, 32, 40, 48, 56, 64, 80};

} // namespace

int NestZoom::Axis::margin(int size) const {
    return std::max(0, (view - size * places) / 2);
}

int NestZoom::Axis::maxScroll(int size) const {
    return std::max(0, size * places - view);
}

void NestZoom::Axis::clampScroll(int size) {
    scroll = std::clamp(scroll, 0, maxScroll(size));
}

void NestZoom::Axis::keepUnder(int anchor, int oldSize, int newSize) {
    // The old scroll is read here through origin, so this must precede the assignment. With 50
    // places, a 400-pixel view, scroll 0 and anchor 100, going from size 20 to 40 finds the point
    // 5 places in and scrolls to 0 - 100 + 5 * 40 = 100.
    const double inNest = static_cast<double>(anchor - origin(oldSize)) / oldSize;
    scroll = static_cast<int>(std::lround(margin(newSize) - anchor + inNest * newSize));
    clampScroll(newSize);
}

void NestZoom::setNest(int width, int height) {
    x_.places = std::max(0, width);
    y_.places = std::max(0, height);
    followTheView();
}

void NestZoom::setView(int width, int height) {
    x_.view = std::max(0, width);
    y_.view = std::max(0, height);
    followTheView();
}

void NestZoom::followTheView() {
    if (followsView_)
        size_ = smallest();
    clampSize();
}

int NestZoom::fitting() const {
    // An empty nest has no fitting size, and dividing by its places would be a division by zero.
    if (x_.places == 0 || y_.places == 0)
        return normal;
    // The tighter direction decides: a 790 by 600 view of 50 by 30 places gives min(15, 20) = 15.
    return std::clamp(std::min(x_.view / x_.places, y_.view / y_.places), 1, largest);
}

int NestZoom::smallest() const {
    return std::min(fitting(), normal);
}

std::vector<int> NestZoom::levels() const {
    std::vector<int> stops{smallest(), normal, fitting(), largest};
    for (int size : ladder)
        if (size > smallest())
            stops.push_back(size);
    // zoomBy searches these stops by halving, which needs them sorted; the fitting size may equal
    // another stop, and a repeat would make a step change nothing.
    std::sort(stops.begin(), stops.end());
    stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
    return stops;
}

void NestZoom::zoomTo(int pixels, int ax, int ay) {
    followsView_ = false;
    const int oldSize = size_;
    size_ = std::clamp(pixels, smallest(), largest);
    x_.keepUnder(ax, oldSize, size_);
    y_.keepUnder(ay, oldSize, size_);
}

void NestZoom::zoomBy(int steps, int ax, int ay) {
    const std::vector<int> stops = levels();
    const auto atOrAbove = std::lower_bound(stops.begin(), stops.end(), size_);
    auto index = atOrAbove - stops.begin();
    // A size between two levels counts as the one above for a step up.
    const bool onLevel = atOrAbove != stops.end() && *atOrAbove == size_;
    // Among stops 8, 10 and 12, size 9 finds 10: a step up must stay on that index, while a step
    // down moves to 8.
    index += steps > 0 && !onLevel ? steps - 1 : steps;
    const auto last = static_cast<std::ptrdiff_t>(stops.size()) - 1;
    zoomTo(stops[static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(index, 0, last))], ax, ay);
}

void NestZoom::fit() {
    // Where the whole nest fits, maxScroll is 0, so the anchor has no effect.
    zoomTo(fitting(), 0, 0);
}

void NestZoom::scrollTo(int x, int y) {
    x_.scroll = x;
    y_.scroll = y;
    x_.clampScroll(size_);
    y_.clampScroll(size_);
}

point NestZoom::placeAt(int dx, int dy) const {
    return {dx / size_ + 1, dy / size_ + 1};
}

void NestZoom::clampSize() {
    size_ = std::clamp(size_, smallest(), largest);
    x_.clampScroll(size_);
    y_.clampScroll(size_);
}

int WheelNotches::turn(int angle) {
    constexpr int notch = 120;
    rest_ += angle;
    // Three turns of 50 answer 0, 0 and 1 and leave 30. Division truncates toward zero, so turns
    // the other way add up alike.
    const int notches = rest_ / notch;
    rest_ -= notches * notch;
    return notches;
}

} // namespace volmi
