/*
 * Checks how the shared display record's scale and origin turn into picture table indexes and
 * pixel positions. The functions under test take only a heading or a coordinate and read the rest
 * from The_Display, so each test sets that record before it calls them.
 */
#include "foundations/display.h"

#include <gtest/gtest.h>

#include <vector>

namespace volmi {
namespace {

// Every test changes the shared record; each leaves it as it found it.
class Display : public ::testing::Test {
protected:
    void TearDown() override { The_Display = saved_; }

private:
    // Copied when the fixture is built, before the test body changes the record.
    TDisplay saved_ = The_Display;
};

struct HeadingCase {
    int scale;
    int heading;
    int entry;
};

// Scale 20 uses the heading itself as index and scale 40 adds 8, so heading 3 gives 3 or 11.
TEST_F(Display, HeadingTablesHoldScale20ThenScale40) {
    const std::vector<HeadingCase> cases = {
        {40, 3, 11}, {20, 3, 3}, {20, 0, 0}, {20, 7, 7}, {40, 0, 8}, {40, 7, 15},
    };
    for (const HeadingCase& c : cases) {
        The_Display.scale = c.scale;
        EXPECT_EQ(headingPictureIndex(c.heading), c.entry)
            << "scale " << c.scale << " heading " << c.heading;
    }
}

TEST_F(Display, TwoEntryTablesAreIndexed1And2) {
    The_Display.scale = 20;
    EXPECT_EQ(scalePictureIndex(), 1);
    The_Display.scale = 40;
    EXPECT_EQ(scalePictureIndex(), 2);
}

struct PixelCase {
    int scale, sox, soy;
    int x, y;
    int pixelX, pixelY;
};

// Places count from 1: x = 3 at scale 40 with origin 5 gives (3 - 1) * 40 + 5 = 85.
TEST_F(Display, PlaceSquareStartsAtItsScaledCornerPlusTheOrigin) {
    const std::vector<PixelCase> cases = {
        {20, 10, 0, 2, 3, 30, 40},
        {20, 0, 0, 1, 1, 0, 0},
        {40, 5, 7, 3, 2, 85, 47},
        {20, -60, -20, 30, 30, 520, 560},
    };
    for (const PixelCase& c : cases) {
        The_Display.scale = c.scale;
        The_Display.sox = c.sox;
        The_Display.soy = c.soy;
        EXPECT_EQ(placePixelX(c.x), c.pixelX) << "place " << c.x << "@" << c.y;
        EXPECT_EQ(placePixelY(c.y), c.pixelY) << "place " << c.x << "@" << c.y;
    }
}

// The digit is the index plus one.
TEST(PictureNames, HeadingNamesRunFrom1To8) {
    EXPECT_EQ(AntAgentImage.front(), "A120");
    EXPECT_EQ(AntAgentImage.back(), "A820");
    EXPECT_EQ(C_EggImage[2], "E320");
    EXPECT_EQ(C_LarvaImage[3], "L420");
    EXPECT_EQ(C_CocoonImage[4], "C520");
    EXPECT_EQ(C_FoodImage[7], "F820");
}

} // namespace
} // namespace volmi
