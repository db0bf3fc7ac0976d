/*
 * Checks what a place perceives of sources emitted elsewhere on a small grid, both as a number and
 * as a record. Each test builds a grid and computes its distances before it emits anything, then
 * asks places by stimulus name. The number from intensityOf and the record picked out by perceived
 * have to agree.
 */
#include "field/test_grid.h"

#include <gtest/gtest.h>

#include <string>

namespace volmi::fieldtest {
namespace {

// The perceived record of that name at the place, or null.
std::unique_ptr<Stimulus> perceived(TPlace& place, const TKey& name) {
    // The match is moved out of the list, so the caller owns the record it gets.
    for (auto& stimulus : place.allStimuli())
        if (stimulus->name == name)
            return std::move(stimulus);
    return nullptr;
}

struct Source {
    float intensity;
    point at;
};

struct SensingCase {
    std::string name;
    std::vector<Source> sources;
    point at;
    int expected;
};

TEST(Sensing, PerceivesTheStrongestSourceLessItsDistanceRounded) {
    // Halves show the rounding: 3.5 - 1 = 2.5 gives 2, while 4.5 - 1 = 3.5 gives 4. In the last
    // case the place gets 3 - 0 and 6 - 4, and answers 3, not the sum 5.
    const SensingCase cases[] = {
        {"at two steps", {{5, {1, 1}}}, {3, 1}, 3},
        {"at five steps", {{5, {1, 1}}}, {6, 1}, 0},
        {"at the source", {{5, {1, 1}}}, {1, 1}, 5},
        {"half down to even", {{3.5f, {1, 1}}}, {2, 1}, 2},
        {"half up to even", {{4.5f, {1, 1}}}, {2, 1}, 4},
        {"a half above the best", {{3, {2, 1}}, {4.5f, {1, 1}}}, {2, 1}, 4},
        {"combined by maximum", {{6, {5, 5}}, {3, {9, 5}}}, {9, 5}, 3},
    };
    TestGrid grid(10, 10);
    grid.computeDistances();
    globalTime = 1;
    // Every case has a name of its own, so all share one field.
    for (const SensingCase& c : cases)
        for (std::size_t i = 0; i < c.sources.size(); ++i)
            emit(grid.at(c.sources[i].at.x, c.sources[i].at.y), c.name, c.sources[i].intensity,
                 emitter(static_cast<int>(i)));

    for (const SensingCase& c : cases) {
        SCOPED_TRACE(c.name);
        TPlace& place = grid.at(c.at.x, c.at.y);
        EXPECT_EQ(place.intensityOf(c.name), c.expected);
        std::unique_ptr<Stimulus> record = perceived(place, c.name);
        // When nothing is left, as with 5 - 5, the place has no record at all.
        if (c.expected == 0) {
            EXPECT_EQ(record, nullptr);
            continue;
        }
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->intensity(), c.expected);
    }
}

// Both sources arrive as 4 - 1 = 3, so the order of emission decides, not the order of the places.
TEST(Sensing, ThePerceivedRecordIsTheFirstSourceReachingTheMaximum) {
    TestGrid grid(10, 10);
    grid.computeDistances();
    emit(grid.at(3, 1), "trail", 4, emitter(1));
    emit(grid.at(1, 1), "trail", 4, emitter(0));

    std::unique_ptr<Stimulus> record = perceived(grid.at(2, 1), "trail");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->intensity(), 3);
    EXPECT_EQ(record->origin, &grid.at(3, 1));
    EXPECT_EQ(record->propagator, emitter(1));
    EXPECT_FALSE(record->computeFlag);
}

// With no path through the wall nothing is subtracted, however far the place; inside, (6,6) is one
// diagonal step from (7,7) and gets 5 - 1 = 4.
TEST(Sensing, ASourceInAClosedChamberIsFeltAtFullIntensityOutsideAndTheReverse) {
    TestGrid grid(20, 20, chamberWall);
    grid.computeDistances();
    emit(grid.at(7, 7), "inside", 5, emitter(0));
    emit(grid.at(1, 1), "outside", 5, emitter(1));

    EXPECT_EQ(grid.at(1, 1).intensityOf("inside"), 5);
    EXPECT_EQ(grid.at(20, 20).intensityOf("inside"), 5);
    EXPECT_EQ(grid.at(6, 6).intensityOf("inside"), 4);
    EXPECT_EQ(grid.at(7, 7).intensityOf("outside"), 5);
    EXPECT_EQ(grid.at(2, 1).intensityOf("outside"), 4);
}

} // namespace
} // namespace volmi::fieldtest
