#include "shell/nest_view/nest_zoom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace volmi {
namespace {

// The point of the nest, in places from its corner, under a pixel of the view.
double inNestX(const NestZoom& zoom, int px) {
    return static_cast<double>(px - zoom.originX()) / zoom.pixelsPerPlace();
}
double inNestY(const NestZoom& zoom, int py) {
    return static_cast<double>(py - zoom.originY()) / zoom.pixelsPerPlace();
}

NestZoom zoomOn(int nestWidth, int nestHeight, int viewWidth, int viewHeight) {
    NestZoom zoom;
    zoom.setNest(nestWidth, nestHeight);
    zoom.setView(viewWidth, viewHeight);
    return zoom;
}

TEST(NestZoom, KeepsThePointUnderTheMouseUnderIt) {
    // From `size` scrolled so, the mouse at (mouseX, mouseY): `steps` levels,
    // or straight to `target` when it is set.
    const struct {
        int size, scrollX, scrollY;
        int mouseX, mouseY;
        int steps, target;
    } cases[] = {
        {20, 0, 0, 10, 10, 1, 0},          // near the corner
        {20, 0, 0, 387, 291, 1, 0},        // near the far corner of the view
        {20, 137, 250, 200, 150, 1, 0},    // scrolled
        {24, 91, 300, 5, 280, -1, 0},      // out, near the left edge
        {40, 700, 555, 333, 17, -1, 0},    // out, near the top
        {40, 700, 555, 333, 17, -2, 0},    // two levels at once
        {20, 200, 300, 101, 99, 0, 80},    // straight to the largest
        {80, 1500, 1777, 250, 250, 0, 33}, // straight down to a size off the levels
        {33, 411, 590, 399, 0, 1, 0},      // from a size off the levels
    };
    for (const auto& c : cases) {
        NestZoom zoom = zoomOn(30, 30, 400, 300);
        zoom.zoomTo(c.size, 0, 0);
        zoom.scrollTo(c.scrollX, c.scrollY);
        ASSERT_EQ(zoom.scrollX(), c.scrollX) << "the case must scroll within the range";
        ASSERT_EQ(zoom.scrollY(), c.scrollY);
        const double x = inNestX(zoom, c.mouseX), y = inNestY(zoom, c.mouseY);
        const point place = zoom.placeAt(c.mouseX - zoom.originX(), c.mouseY - zoom.originY());
        if (c.target > 0)
            zoom.zoomTo(c.target, c.mouseX, c.mouseY);
        else
            zoom.zoomBy(c.steps, c.mouseX, c.mouseY);
        const std::string where = "from " + std::to_string(c.size) + " at " +
                                  std::to_string(c.mouseX) + "," + std::to_string(c.mouseY);
        EXPECT_NE(zoom.pixelsPerPlace(), c.size) << where;
        // Within half a pixel of the new size, so always on the same place.
        EXPECT_NEAR(inNestX(zoom, c.mouseX), x, 0.5 / zoom.pixelsPerPlace()) << where;
        EXPECT_NEAR(inNestY(zoom, c.mouseY), y, 0.5 / zoom.pixelsPerPlace()) << where;
        const point after = zoom.placeAt(c.mouseX - zoom.originX(), c.mouseY - zoom.originY());
        EXPECT_EQ(after.x, place.x) << where;
        EXPECT_EQ(after.y, place.y) << where;
    }
}

// From a size that fits to one that does not: taken one by one, the steps
// would pass a size at which the nest is centred, and lose the point.
TEST(NestZoom, SeveralStepsAtOnceKeepThePoint) {
    {
        NestZoom zoom = zoomOn(30, 30, 720, 676);
        ASSERT_EQ(zoom.levels()[1], 22) << "the fitting size, between 20 and 24";
        const double x = inNestX(zoom, 400), y = inNestY(zoom, 420);
        zoom.zoomBy(3, 400, 420);
        EXPECT_EQ(zoom.pixelsPerPlace(), 28);
        EXPECT_NEAR(inNestX(zoom, 400), x, 0.5 / zoom.pixelsPerPlace());
        EXPECT_NEAR(inNestY(zoom, 420), y, 0.5 / zoom.pixelsPerPlace());
    }
    NestZoom zoom = zoomOn(30, 30, 720, 676);
    zoom.zoomTo(70, 0, 0); // between two levels
    zoom.zoomBy(1, 0, 0);
    EXPECT_EQ(zoom.pixelsPerPlace(), 80);
    zoom.zoomTo(70, 0, 0);
    zoom.zoomBy(-1, 0, 0);
    EXPECT_EQ(zoom.pixelsPerPlace(), 64);
}

// Where keeping the point would show beyond the nest, the view stops at its
// edge; where the nest fits, it is centred.
TEST(NestZoom, StopsAtTheNestsEdgesAndCentresANestThatFits) {
    NestZoom zoom = zoomOn(30, 30, 400, 300);
    zoom.zoomTo(40, 0, 0);
    zoom.zoomTo(20, 300, 200); // the corner would move into the view
    EXPECT_EQ(zoom.scrollX(), 0);
    EXPECT_EQ(zoom.scrollY(), 0);
    EXPECT_EQ(zoom.originX(), 0);
    EXPECT_EQ(zoom.originY(), 0);
    zoom.zoomTo(40, 0, 0);
    zoom.scrollTo(999, 5000);
    EXPECT_EQ(zoom.scrollX(), 30 * 40 - 400);
    EXPECT_EQ(zoom.scrollY(), 30 * 40 - 300);
    zoom.zoomOut(10, 10); // the far edges would move into the view
    EXPECT_EQ(zoom.pixelsPerPlace(), 32);
    EXPECT_EQ(zoom.scrollX(), 30 * 32 - 400);
    EXPECT_EQ(zoom.scrollY(), 30 * 32 - 300);
    zoom.zoomTo(10, 399, 299); // the width fits, the height just
    EXPECT_EQ(zoom.originX(), (400 - 300) / 2);
    EXPECT_EQ(zoom.originY(), 0);
    EXPECT_EQ(zoom.maxScrollX(), 0);
    EXPECT_EQ(zoom.maxScrollY(), 0);
    zoom.zoomTo(20, 0, 0);
    zoom.scrollTo(-5, 150);
    zoom.setView(800, 900); // the window grows around the nest
    EXPECT_EQ(zoom.scrollX(), 0);
    EXPECT_EQ(zoom.scrollY(), 0);
    EXPECT_EQ(zoom.originX(), (800 - 600) / 2);
    EXPECT_EQ(zoom.originY(), (900 - 600) / 2);
}

TEST(NestZoom, RangesFromTheFittingOrNormalSizeTo80) {
    const struct {
        int nestWidth, nestHeight, viewWidth, viewHeight;
        int fitting, smallest;
    } cases[] = {
        {30, 20, 600, 300, 15, 15}, // the height decides
        {30, 30, 2000, 1000, 33, 20},
        {5, 5, 1000, 1000, 80, 20}, // the fitting size stops at 80
        {31, 31, 20, 20, 1, 1},
    };
    for (const auto& c : cases) {
        NestZoom zoom = zoomOn(c.nestWidth, c.nestHeight, c.viewWidth, c.viewHeight);
        const std::string what = std::to_string(c.nestWidth) + "x" + std::to_string(c.nestHeight) +
                                 " in " + std::to_string(c.viewWidth) + "x" +
                                 std::to_string(c.viewHeight);
        EXPECT_EQ(zoom.fitting(), c.fitting) << what;
        EXPECT_EQ(zoom.smallest(), c.smallest) << what;
        EXPECT_EQ(zoom.pixelsPerPlace(), c.smallest) << what;
        zoom.zoomTo(1000, 0, 0);
        EXPECT_EQ(zoom.pixelsPerPlace(), NestZoom::largest) << what;
        zoom.zoomTo(0, 0, 0);
        EXPECT_EQ(zoom.pixelsPerPlace(), c.smallest) << what;
        zoom.fit();
        EXPECT_EQ(zoom.pixelsPerPlace(), c.fitting) << what;
        EXPECT_LE(c.fitting * c.nestWidth, std::max(c.viewWidth, c.nestWidth)) << what;
        EXPECT_EQ(zoom.maxScrollX() == 0 && zoom.maxScrollY() == 0,
                  c.fitting * c.nestWidth <= c.viewWidth)
            << what;
    }
}

// Zooming in walks from the smallest size to 80 by steps a user can follow,
// through the fitting and the normal sizes; zooming out walks back.
TEST(NestZoom, StepsThroughTheLevelsBothWays) {
    for (const int viewWidth : {150, 400, 700, 2000}) {
        NestZoom zoom = zoomOn(30, 30, viewWidth, viewWidth);
        zoom.zoomTo(0, 0, 0);
        std::vector<int> seen{zoom.pixelsPerPlace()};
        for (int i = 0; i < 40 && zoom.pixelsPerPlace() < NestZoom::largest; ++i) {
            zoom.zoomIn(viewWidth / 2, viewWidth / 2);
            seen.push_back(zoom.pixelsPerPlace());
        }
        EXPECT_EQ(seen.back(), NestZoom::largest) << viewWidth;
        EXPECT_EQ(seen, zoom.levels()) << viewWidth;
        for (std::size_t i = 1; i < seen.size(); ++i)
            EXPECT_LE(seen[i], seen[i - 1] * 3 / 2 + 1) << viewWidth << ": " << seen[i];
        for (const int size : {zoom.fitting(), int(NestZoom::normal)})
            EXPECT_NE(std::find(seen.begin(), seen.end(), size), seen.end()) << viewWidth;
        zoom.zoomIn(0, 0);
        EXPECT_EQ(zoom.pixelsPerPlace(), NestZoom::largest);
        for (auto level = seen.rbegin() + 1; level != seen.rend(); ++level) {
            zoom.zoomOut(0, 0);
            EXPECT_EQ(zoom.pixelsPerPlace(), *level) << viewWidth;
        }
        zoom.zoomOut(0, 0);
        EXPECT_EQ(zoom.pixelsPerPlace(), seen.front());
    }
}

// A view that shrinks below the nest at the normal size (a small screen,
// docks opened beside it) shows the whole nest, and the normal size again
// when it grows, until the user zooms; from then on the user's size stays
// while it can.
TEST(NestZoom, FollowsTheViewUntilTheUserZooms) {
    NestZoom zoom = zoomOn(30, 30, 1000, 1000);
    EXPECT_EQ(zoom.pixelsPerPlace(), NestZoom::normal);
    zoom.setView(450, 360);
    EXPECT_EQ(zoom.pixelsPerPlace(), 12);
    EXPECT_EQ(zoom.maxScrollX(), 0);
    EXPECT_EQ(zoom.maxScrollY(), 0);
    zoom.setView(900, 900);
    EXPECT_EQ(zoom.pixelsPerPlace(), NestZoom::normal);

    for (const bool byFit : {false, true}) {
        NestZoom zoomed = zoomOn(30, 30, 300, 300);
        if (byFit)
            zoomed.fit();
        else
            zoomed.zoomTo(40, 0, 0);
        const int chosen = zoomed.pixelsPerPlace();
        zoomed.setView(900, 900);
        EXPECT_EQ(zoomed.pixelsPerPlace(), std::max(chosen, zoomed.smallest())) << byFit;
        zoomed.setView(1000, 800);
        EXPECT_EQ(zoomed.pixelsPerPlace(), std::max(chosen, zoomed.smallest())) << byFit;
    }
}

// A touch pad turns the wheel by parts of a notch: they add up to whole
// notches, either way, and several notches at once count as several.
TEST(WheelNotches, AddPartsOfANotchUpToWholeOnes) {
    WheelNotches wheel;
    const struct {
        int angle, notches;
    } turns[] = {{40, 0}, {40, 0}, {40, 1}, {360, 3}, {-60, 0}, {-60, -1}, {-240, -2}, {100, 0}};
    for (const auto& t : turns)
        EXPECT_EQ(wheel.turn(t.angle), t.notches) << t.angle;
}

} // namespace
} // namespace volmi
