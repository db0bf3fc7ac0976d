// A fight between two dominance queens, and an aggression whose opponent
// is gone by the time it runs.
#include "dino_world.h"

#include <gtest/gtest.h>

#include <functional>

namespace volmi {
namespace {

using namespace testing;

// Both queens on (2, 2), scheduled, and the first one's choice made.
std::pair<DinoQueenAgent*, DinoQueenAgent*> meet(DominanceWorld& world, long mine, long theirs) {
    DinoQueenAgent* queen = world.queen(mine);
    DinoQueenAgent* opponent = world.queen(theirs);
    world.cycles(1);
    queen->collectStimuli();
    EXPECT_EQ(queen->selectedOpponent, opponent);
    return {queen, opponent};
}

int aggress(DinoQueenAgent& queen) {
    int mark = 0;
    TPrimitive prim = primitive("aggress");
    queen.runAgentPrimitive(prim, mark, 100, 1);
    return mark;
}

void takeOff(ColonyWorld& world, DinoQueenAgent& queen) {
    int mark = 0;
    world.at(2, 2)->removeAgent(&queen);
    queen.primDie(mark, 0, 0);
}

TEST(Aggression, TheShorterIntervalWinsAndTheLoserFallsBack) {
    struct Case {
        long mine, theirs, mineAfter, theirsAfter;
    };
    const Case cases[] = {
        // states 5 and 3: she wins, the opponent gains 2 * 6, she loses
        // her opponent's new state 3 + 1
        {200, 300, 196, 312},
        {300, 300, 296, 308}, // a tie goes to the aggressor
        // both of state 3, her interval longer: she loses
        {350, 300, 358, 296},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mine) + " against " + std::to_string(c.theirs));
        DominanceWorld world(DominanceWorld::active);
        auto [queen, opponent] = meet(world, c.mine, c.theirs);
        EXPECT_EQ(aggress(*queen), 100) << "an aggression always ends";
        EXPECT_EQ(queen->layEggsInterval, c.mineAfter);
        EXPECT_EQ(opponent->layEggsInterval, c.theirsAfter);
    }
}

TEST(Aggression, WithoutAnOpponentNothingHappens) {
    DominanceWorld world(DominanceWorld::active);
    DinoQueenAgent* queen = world.queen(200);
    queen->collectStimuli();
    EXPECT_EQ(aggress(*queen), 100);
    EXPECT_EQ(queen->layEggsInterval, 200);
}

TEST(Aggression, AnOpponentGoneSinceTheSensingIsLeftAlone) {
    struct Case {
        const char* what;
        std::function<void(ColonyWorld&, DinoQueenAgent&, DinoQueenAgent&)> since;
        bool fought;
    };
    const Case cases[] = {
        {"died", [](ColonyWorld& w, DinoQueenAgent&, DinoQueenAgent& o) { takeOff(w, o); }, false},
        {"carried off",
         [](ColonyWorld& w, DinoQueenAgent&, DinoQueenAgent& o) {
             AntAgent* carrier = w.put(newAgent<AntAgent>(1), 1, 1);
             w.at(2, 2)->removeAgent(&o);
             o.beCarried();
             carrier->carriedAgents.Insert(&o);
         },
         false},
        {"stepped aside, still a living queen nearby",
         [](ColonyWorld& w, DinoQueenAgent&, DinoQueenAgent& o) {
             int mark = 0;
             o.primMoveTo(w.at(3, 2), mark, 0, 0);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DominanceWorld world(DominanceWorld::active);
        auto [queen, opponent] = meet(world, 200, 300);
        c.since(world, *queen, *opponent);

        EXPECT_EQ(aggress(*queen), 100);
        EXPECT_EQ(queen->layEggsInterval, c.fought ? 196 : 200);
        EXPECT_EQ(opponent->layEggsInterval, c.fought ? 312 : 300);
    }
}

TEST(Aggression, AnOpponentDestroyedSinceTheSensingIsNeverTouched) {
    DominanceWorld world(DominanceWorld::active);
    auto [queen, opponent] = meet(world, 200, 300);
    takeOff(world, *opponent);
    queen->wait = 5; // she does not sense again before the fight
    world.cycles(1); // the dead opponent is destroyed

    EXPECT_EQ(aggress(*queen), 100);
    EXPECT_EQ(queen->layEggsInterval, 200);
}

} // namespace
} // namespace volmi
