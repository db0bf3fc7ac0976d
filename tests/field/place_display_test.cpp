/*
 * Checks what a place draws for the tracked stimulus: its floor picture, a coloured square and the
 * value as text. The fixture points the global display at a surface that records calls instead of
 * painting, and puts the globals back afterwards. Each test computes distances, emits a stimulus,
 * draws through display(), which also checks the floor, and then compares the recorded squares and
 * texts.
 */
#include "field/test_grid.h"

#include <gtest/gtest.h>

#include <string>

namespace volmi::fieldtest {
namespace {

struct PictureCall {
    PictureHandle picture;
    int x, y, size;
    bool combineByAnd;
    // Lets whole lists of calls be compared, so a missing, extra or reordered call fails as well
    // as a wrong argument.
    bool operator==(const PictureCall&) const = default;
};
struct SquareCall {
    int x, y, size;
    int red, green, blue;
    bool operator==(const SquareCall&) const = default;
};
struct TextCall {
    std::string text;
    int x, y, height, weight;
    bool operator==(const TextCall&) const = default;
};

class RecordingSurface : public DrawingSurface {
public:
    void drawPicture(PictureHandle picture, int x, int y, int size, bool combineByAnd) override {
        pictures.push_back({picture, x, y, size, combineByAnd});
    }
    void fillSquare(int x, int y, int size, Colour colour) override {
        squares.push_back({x, y, size, colour.red, colour.green, colour.blue});
    }
    void writeText(const std::string& text, int x, int y, int height, int weight, Colour) override {
        texts.push_back({text, x, y, height, weight});
    }
    void clear() {
        pictures.clear();
        squares.clear();
        texts.clear();
    }

    std::vector<PictureCall> pictures;
    std::vector<SquareCall> squares;
    std::vector<TextCall> texts;
};

constexpr PictureHandle floorPicture = 7;

class PlaceDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        // The display and the floor picture are globals shared with other tests, so they are saved
        // here and restored in TearDown(), which also drops the pointer to this fixture's surface
        // before it is destroyed.
        savedDisplay = The_Display;
        savedFloor = HPlaceBMP;
        HPlaceBMP = floorPicture;
        The_Display.HWind = &surface;
        The_Display.trackedStimulus = "light";
        The_Display.sox = 10;
        The_Display.soy = 5;
    }
    void TearDown() override {
        The_Display = savedDisplay;
        HPlaceBMP = savedFloor;
    }

    // Draws the place afresh and checks its floor.
    void display(TPlace& place) {
        // Forgets earlier drawings, so that the checks see this one alone.
        surface.clear();
        place.Display();
        ASSERT_EQ(surface.pictures,
                  (std::vector<PictureCall>{
                      {floorPicture, left(place), top(place), The_Display.scale, false}}));
    }
    // Places count from 1, so column 1 starts at the offset itself; at scale 20, column 6 starts
    // at 5 * 20 + 10 = 110.
    static int left(const TPlace& place) {
        return (place.x() - 1) * The_Display.scale + The_Display.sox;
    }
    static int top(const TPlace& place) {
        return (place.y() - 1) * The_Display.scale + The_Display.soy;
    }
    // Expects exactly one square, set half a cell in from the cell's corner, and one text at the
    // corner. At scale 20 the square of place 6@1 is at 120, 15.
    void expectValue(TPlace& place, int shown, int red, int green, int blue) {
        const int centre = The_Display.scale / 2;
        EXPECT_EQ(surface.squares,
                  (std::vector<SquareCall>{
                      {left(place) + centre, top(place) + centre, 9, red, green, blue}}));
        EXPECT_EQ(surface.texts, (std::vector<TextCall>{{std::to_string(shown), left(place),
                                                         top(place), The_Display.stimSize, 800}}));
    }

    RecordingSurface surface;
    TDisplay savedDisplay;
    PictureHandle savedFloor = 0;
};

TEST_F(PlaceDisplay, ColoursTheTrackedValueDarkerTheStrongerItIs) {
    struct Case {
        int x, scale, shown, component;
    };
    // The value shown is 20 less the distance: 15 at column 6, 1 at column 20. The components fit
    // 255 - 12 * value, so 20 gives 15 and 15 gives 75. The last case doubles the scale, which
    // moves the drawing but leaves the colour alone.
    const Case cases[] = {
        {1, 20, 20, 15},
        {6, 20, 15, 75},
        {20, 20, 1, 243},
        {6, 40, 15, 75},
    };
    TestGrid grid(30, 30);
    grid.computeDistances();
    emit(grid.at(1, 1), "light", 20, emitter(0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        The_Display.scale = static_cast<std::uint8_t>(c.scale);
        display(grid.at(c.x, 1));
        expectValue(grid.at(c.x, 1), c.shown, 0, c.component, 0);
    }
}

TEST_F(PlaceDisplay, TheColourChannelFollowsTheSetting) {
    struct Case {
        std::uint8_t stimColor;
        int red, green, blue;
    };
    // The same value, 20, gives the same 15 each time; only the channel that carries it changes,
    // and the other two stay 0.
    const Case cases[] = {{104, 15, 0, 0}, {105, 0, 15, 0}, {106, 0, 0, 15}};
    TestGrid grid(30, 30);
    grid.computeDistances();
    emit(grid.at(1, 1), "light", 20, emitter(0));
    for (const Case& c : cases) {
        // Converted because an 8-bit value would be printed as a character in the trace.
        SCOPED_TRACE(int(c.stimColor));
        The_Display.stimColor = c.stimColor;
        display(grid.at(1, 1));
        expectValue(grid.at(1, 1), 20, c.red, c.green, c.blue);
    }
}

TEST_F(PlaceDisplay, AStrongFieldScalesItsColoursFromTheWeakestDistinguishedValue) {
    // The winding corridor gives walks of 70 steps, while in an open 30 x 30 nest no place is
    // farther than 29.
    TestGrid grid(30, 30, serpentineWall);
    grid.computeDistances();
    TPlace& source = grid.at(1, 1);
    emit(source, "light", 100, emitter(0));
    // A place 70 steps along the corridor perceives 30, below mini = 100 - 60.
    TPlace* far = nullptr;
    // Both loops test the pointer, so the search ends at the first match.
    for (int x = 1; x <= 30 && !far; ++x)
        for (int y = 1; y <= 30 && !far; ++y)
            if (source.distanceTo(x, y) == 70)
                far = &grid.at(x, y);
    ASSERT_NE(far, nullptr);
    display(*far);
    // The text keeps the true value, 100 - 70 = 30, even though it lies below the weakest value
    // that gets a colour of its own.
    expectValue(*far, 30, 0, 39, 0);
}

TEST_F(PlaceDisplay, ShowsOnlyWhatIsTrackedPerceivedAndSwitchedOn) {
    struct Case {
        std::string what;
        TKey tracked;
        int x;
        bool showColor, showIntensity;
        bool square, text;
    };
    // At column 25 the stimulus has 24 steps to go and only 20 to spend, so it is perceived as 0
    // and nothing is drawn over the floor.
    const Case cases[] = {
        {"nothing tracked", "-none-", 1, true, true, false, false},
        {"perceived as 0", "light", 25, true, true, false, false},
        {"colour only", "light", 1, true, false, true, false},
        {"value only", "light", 1, false, true, false, true},
    };
    TestGrid grid(30, 30);
    grid.computeDistances();
    emit(grid.at(1, 1), "light", 20, emitter(0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case sets all three settings, as the display keeps them from one case to the next.
        The_Display.trackedStimulus = c.tracked;
        The_Display.showColor = c.showColor;
        The_Display.showIntensity = c.showIntensity;
        display(grid.at(c.x, 1));
        EXPECT_EQ(surface.squares.size(), c.square ? 1u : 0u);
        EXPECT_EQ(surface.texts.size(), c.text ? 1u : 0u);
    }
}

} // namespace
} // namespace volmi::fieldtest
