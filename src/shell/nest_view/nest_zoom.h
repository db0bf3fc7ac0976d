#pragma once
// The nest view's zoom, free of any window toolkit: how many pixels of the
// view a place takes, from the size that shows the whole nest (or the
// normal size, when that is smaller) up to 80; where the nest's corner lies
// in the view, centred while the nest fits and scrolled otherwise; and the
// arithmetic that keeps the place under the mouse under it as the size
// changes. Sizes are whole pixels, so that every place is drawn as a square
// of the same pixels.
#include "field/place.h"

#include <vector>

namespace volmi {

class NestZoom {
public:
    // The size the program starts at, that of the model's drawings.
    static constexpr int normal = 20;
    static constexpr int largest = 80;

    // The nest in places and the view in pixels; the size and the scrolling
    // are brought back into their new ranges. Until the user zooms, the size
    // follows the view: the normal size, or the one that fits when the whole
    // nest would not show at it (a small screen, docks beside the view).
    void setNest(int width, int height);
    void setView(int width, int height);

    int pixelsPerPlace() const { return size_; }
    // The largest size that shows the whole nest in the view, from 1 to
    // `largest`.
    int fitting() const;
    int smallest() const;
    // The stops of zoomIn and zoomOut, smallest first: the fitting size, the
    // normal one and a ladder of sizes growing by about a fifth, within
    // smallest() to largest.
    std::vector<int> levels() const;

    // Sets the size, brought within smallest() to largest, keeping the point
    // of the nest under the view's pixel (ax, ay) under it as far as the
    // scrolling allows.
    void zoomTo(int pixels, int ax, int ay);
    // `steps` levels up (or down, when negative), anchored alike: several
    // steps at once keep the point where taking them one by one would lose
    // it on the way, as the nest is centred at a size that fits.
    void zoomBy(int steps, int ax, int ay);
    void zoomIn(int ax, int ay) { zoomBy(1, ax, ay); }
    void zoomOut(int ax, int ay) { zoomBy(-1, ax, ay); }
    // The fitting size: the whole nest, centred.
    void fit();

    // Scrolling in pixels of the view, 0 to maxScroll.
    int scrollX() const { return x_.scroll; }
    int scrollY() const { return y_.scroll; }
    int maxScrollX() const { return x_.maxScroll(size_); }
    int maxScrollY() const { return y_.maxScroll(size_); }
    void scrollTo(int x, int y);

    // Where the nest's top-left corner lies in the view.
    int originX() const { return x_.origin(size_); }
    int originY() const { return y_.origin(size_); }
    // The place under a pixel (dx, dy) from the nest's corner: column and
    // row from 1, the division truncating toward zero as placeAtPixel's does.
    point placeAt(int dx, int dy) const;

private:
    // One direction of the view: the nest's places, the view's pixels, the
    // scrolling.
    struct Axis {
        int places = 0;
        int view = 0;
        int scroll = 0;
        int margin(int size) const;
        int maxScroll(int size) const;
        int origin(int size) const { return margin(size) - scroll; }
        void clampScroll(int size);
        // The scrolling at `newSize` that brings the nest's point under the
        // view's pixel `anchor` at `oldSize` back under it.
        void keepUnder(int anchor, int oldSize, int newSize);
    };

    void followTheView();
    void clampSize();

    Axis x_, y_;
    int size_ = normal;
    bool followsView_ = true;
};

// A mouse wheel's turns in whole notches of 120: a touch pad turns by less
// at a time, and what is left of a notch counts with the next turn.
class WheelNotches {
public:
    // The whole notches that `angle` (eighths of a degree) completes.
    int turn(int angle);

private:
    int rest_ = 0;
};

} // namespace volmi
