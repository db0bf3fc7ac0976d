// A dominance queen's ovarian state, her laying interval and her signal.
#include "dino_world.h"
#include "foundations/random.h"

#include <gtest/gtest.h>

#include <set>

namespace volmi {
namespace {

using namespace testing;

TEST(DominanceQueen, OvarianStateIsStrengthOverIntervalRoundedToEven) {
    DominanceWorld world(DominanceWorld::passive);
    DinoQueenAgent* queen = world.queen(300);
    // An interval below 1 counts as 1 rather than dividing by zero.
    const std::pair<long, int> cases[] = {{300, 3}, {350, 3}, {400, 2},
                                          {200, 5}, {166, 6}, {0, 1000}};
    // The strength is 1000, so 350 gives 2.86 and state 3. Only 400 shows the rounding to even:
    // 1000 / 400 = 2.5 becomes 2, where rounding halves up would give 3.
    for (const auto& [interval, state] : cases) {
        queen->layEggsInterval = interval;
        EXPECT_EQ(queen->ovarianState(), state) << interval;
    }
}

TEST(DominanceQueen, DecrementingStopsAtTheMinimumInterval) {
    DominanceWorld world(DominanceWorld::passive);
    DinoQueenAgent* queen = world.queen(300);
    struct Case {
        long interval, by, result;
    };
    // 120 - 30 would be 90 and is held at 100. The last case shows that the minimum is applied to
    // the result even when nothing is taken off: 90 becomes 100.
    const Case cases[] = {{120, 30, 100}, {200, 30, 170}, {100, 5, 100}, {90, 0, 100}};
    for (const Case& c : cases) {
        queen->layEggsInterval = c.interval;
        queen->decrementLayEggsInterval(c.by);
        EXPECT_EQ(queen->layEggsInterval, c.result) << c.interval << " - " << c.by;
    }
}

TEST(DominanceQueen, ANewQueenIsVirginWithTheClassIntervalAndOneFecondationAction) {
    DominanceWorld world(DominanceWorld::passive);
    // The second queen gets the number after this one, 5, as her lineage, while the 4 passed at
    // her creation becomes her myMother.
    The_Scheduler->lineageNumber = 4;
    DinoQueenAgent* first = world.queen(300);
    auto* second = world.put(
        static_cast<DinoQueenAgent*>(the_Species->newAgentFromClass("DinoQueenAgent", 4)), 1, 1);

    EXPECT_FALSE(first->isFecondated);
    EXPECT_EQ(first->layEggsTime, 300);
    EXPECT_EQ(second->layEggsInterval, 300);
    EXPECT_EQ(first->inhibitStrength, 1000);
    EXPECT_EQ(first->inhibitDecrement, 5);
    EXPECT_EQ(second->lineage, 5);
    EXPECT_EQ(second->myMother, 4);
    int fecondations = 0;
    // Two queens exist by now, yet the action may be registered only once; a second entry would
    // run the fecondation twice per interval.
    for (int i = 0; i < The_Scheduler->actionsNumber; ++i) {
        if (The_Scheduler->actions[i].name != "Fecondation")
            continue;
        ++fecondations;
        EXPECT_EQ(The_Scheduler->actions[i].interval, 12000);
    }
    EXPECT_EQ(fecondations, 1);
}

TEST(DominanceQueen, TheLayingIntervalIsDrawnAroundTheClassValue) {
    // A delta of 100 around the class value of 300 gives the limits 200 and 400 checked below.
    DominanceWorld world(DominanceWorld::passive, {"0"}, {{"layEggsTimeDelta", 100}});
    setRandomSeed(7);
    std::set<long> intervals;
    for (int i = 0; i < 100; ++i) {
        // These queens are never put into the world, so the test owns and destroys them.
        std::unique_ptr<DinoQueenAgent> queen(
            static_cast<DinoQueenAgent*>(the_Species->newAgentFromClass("DinoQueenAgent", 0)));
        EXPECT_EQ(queen->layEggsTime, queen->layEggsInterval);
        EXPECT_GE(queen->layEggsTime, 200);
        EXPECT_LE(queen->layEggsTime, 400);
        intervals.insert(queen->layEggsTime);
    }
    // A hundred draws from at most 201 values must give more than 20 different ones, which rules
    // out a constant or nearly constant interval.
    EXPECT_GT(intervals.size(), 20u);
}

TEST(DominanceQueen, HerSignalIsHerOvarianStateOrAFixedTwoWhenFighting) {
    // An interval of 250 gives state 1000 / 250 = 4, which differs from the fixed 2, so the two
    // modes cannot be confused.
    const std::pair<DominanceWorld::Mode, float> cases[] = {{DominanceWorld::passive, 4},
                                                            {DominanceWorld::active, 2}};
    for (const auto& [mode, signal] : cases) {
        DominanceWorld world(mode);
        DinoQueenAgent* queen = world.queen(250);
        TNewSortedCollection<Stimulus>* filed = world.at(2, 2)->stimuliAtKey("aggress");
        // The collection is null when nothing is filed under the key. The test itself runs no
        // cycle, so the signal must be there once she is put down.
        ASSERT_NE(filed, nullptr);
        ASSERT_EQ(filed->Count(), 1);
        EXPECT_EQ(filed->At(0)->propagator, queen);
        EXPECT_EQ(filed->At(0)->intensity(), signal);
    }
}

} // namespace
} // namespace volmi
