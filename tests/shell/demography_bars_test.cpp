/*
 * Checks the bars that draw the colony's five class counts: their rows, tops, lengths and count
 * texts for given counts and window widths, and the empty result without agents. The parameterised
 * test runs once for each row of the case table, while the last test takes its counts from a
 * scheduler filled through the shared fixture.
 */
#include "shell/watch/demography_bars.h"

#include "colony_fixture.h"

#include <gtest/gtest.h>

namespace volmi {
namespace {

// Counts, lengths and texts stand in row order: queens, workers, cocoons, larvae, eggs.
struct BarsCase {
    const char* name;
    DemographyCounts counts;
    int width;
    std::array<int, demographyClasses> lengths;
    std::array<const char*, demographyClasses> texts;
};

class DemographyBarsTest : public ::testing::TestWithParam<BarsCase> {};

TEST_P(DemographyBarsTest, ScalesTheLargestClassToTheWidthAndWritesThreeCharacterCounts) {
    const BarsCase& c = GetParam();
    const std::vector<DemographyBar> bars = demographyBars(c.counts, c.width);
    ASSERT_EQ(bars.size(), 5u);
    // The gaps between the tops are 24, 24, 25 and 24, so the tops are written out and not worked
    // out from a fixed step.
    const int tops[] = {21, 45, 69, 94, 118};
    for (int row = 0; row < demographyClasses; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(bars[row].row, row);
        EXPECT_EQ(bars[row].top, tops[row]);
        EXPECT_EQ(bars[row].length, c.lengths[row]);
        EXPECT_EQ(bars[row].countText, c.texts[row]);
    }
}

// The longest bar is the window's width less 115: 185 at 300 and 285 at 400. With 1234 workers the
// factor is 185 / 1234, about 0.15, so one queen rounds to 0, while 617 eggs, half the largest
// class, give 92.5 and so 92.
INSTANTIATE_TEST_SUITE_P(Cases, DemographyBarsTest,
                         ::testing::Values(
                             // factor 185 / 40 = 4.625; the eggs' 92.5 goes to the even 92
                             BarsCase{"HalfGoesDownToEven",
                                      {2, 40, 0, 10, 20},
                                      300,
                                      {9, 185, 0, 46, 92},
                                      {"002", "040", "000", "010", "020"}},
                             // 12 larvae: 55.5 goes up to the even 56
                             BarsCase{"HalfGoesUpToEven",
                                      {2, 40, 0, 12, 20},
                                      300,
                                      {9, 185, 0, 56, 92},
                                      {"002", "040", "000", "012", "020"}},
                             // a wider window: factor 285 / 40
                             BarsCase{"WiderWindow",
                                      {2, 40, 0, 10, 20},
                                      400,
                                      {14, 285, 0, 71, 142},
                                      {"002", "040", "000", "010", "020"}},
                             // four digits keep their first three
                             BarsCase{"FourDigitCount",
                                      {1, 1234, 7, 0, 617},
                                      300,
                                      {0, 185, 1, 0, 92},
                                      {"001", "123", "007", "000", "617"}}),
                         [](const ::testing::TestParamInfo<BarsCase>& info) {
                             return std::string(info.param.name);
                         });

// With all counts at zero there is no largest class to scale by, so the list is empty and does not
// hold five bars of length 0.
TEST(DemographyBars, NoAgentDrawsNothing) {
    EXPECT_TRUE(demographyBars({0, 0, 0, 0, 0}, demoPanelWidth).empty());
}

using DemographyCountsTest = testing::ColonyFixture;

TEST_F(DemographyCountsTest, CountsEachClassInItsRowAndNothingElse) {
    add("QueenAgent");
    addMany("AntAgent", 4);
    addMany("CocoonAgent", 3);
    addMany("LarvaAgent", 2);
    addMany("EggAgent", 5);
    // A figure outside the five classes must not be added to a row.
    add("FoodAgent");
    EXPECT_EQ(demographyCounts(scheduler), (DemographyCounts{1, 4, 3, 2, 5}));
}

} // namespace
} // namespace volmi
