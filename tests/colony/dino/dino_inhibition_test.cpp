// How dominance queens sense one another: passive inhibition of the laying
// interval, and the choice of one opponent in active mode.
#include "dino_world.h"
#include "foundations/random.h"

#include <gtest/gtest.h>

#include <set>

namespace volmi {
namespace {

using namespace testing;

// The queen senses, and triggers an aggression task of weight 1: answers the
// activation it takes.
float aggressionAfterSensing(DinoQueenAgent& queen) {
    auto task = std::make_unique<Task>("aggress", 1, 0);
    Task* aggression = task.get();
    queen.addTask(std::move(task));
    queen.collectStimuli();
    queen.triggerTasks();
    return aggression->activationLevel;
}

TEST(PassiveInhibition, EveryOtherQueenInReachLengthensTheInterval) {
    DominanceWorld world(DominanceWorld::passive, {"00000"});
    DinoQueenAgent* queen = world.queen(300, 1, 1); // her own signal of 3 adds nothing
    world.queen(333, 1, 1);                         // state 3 here
    world.queen(250, 2, 1);                         // state 4, one step away
    world.queen(333, 5, 1);                         // state 3, four steps away: out of reach

    queen->collectStimuli();
    EXPECT_EQ(queen->layEggsInterval, 307);
    queen->collectStimuli();
    EXPECT_EQ(queen->layEggsInterval, 314);
    EXPECT_EQ(queen->selectedOpponent, nullptr);
}

TEST(ActiveAggression, TheOpponentChosenScoresBestAmongEqualOrLowerStates) {
    struct Opponent {
        long interval;
        int x, y;
    };
    struct Case {
        const char* what;
        std::vector<Opponent> opponents;
        int chosen; // index into opponents, -1 for none
    };
    // The queen has state 5 (interval 200) at (2, 2); signals reach one step.
    const Case cases[] = {
        {"states 5, 4 and 6: scores 15, 14, never", {{200, 2, 2}, {250, 2, 2}, {166, 2, 2}}, 0},
        {"states 4 and 6", {{250, 2, 2}, {166, 2, 2}}, 0},
        {"only a higher state", {{166, 2, 2}}, -1},
        {"nobody else", {}, -1},
        {"state 5 a step away beats state 4 here", {{250, 2, 2}, {200, 3, 3}}, 1},
        {"state 5 two steps away is out of reach", {{200, 4, 2}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DominanceWorld world(DominanceWorld::active, {"0000", "0000", "0000"});
        DinoQueenAgent* queen = world.queen(200);
        std::vector<DinoQueenAgent*> opponents;
        for (const Opponent& o : c.opponents)
            opponents.push_back(world.queen(o.interval, o.x, o.y));

        const float aggression = aggressionAfterSensing(*queen);
        if (c.chosen < 0) {
            EXPECT_EQ(queen->selectedOpponent, nullptr);
            EXPECT_EQ(aggression, 0) << "the strongest signal perceived does not count";
            continue;
        }
        EXPECT_EQ(queen->selectedOpponent, opponents[c.chosen]);
        // The chosen signal as filed, wherever its emitter stands.
        EXPECT_EQ(aggression, DinoQueenAgent::activeSignal);
    }
}

TEST(ActiveAggression, EqualScoresAreDrawnAtRandom) {
    DominanceWorld world(DominanceWorld::active);
    DinoQueenAgent* queen = world.queen(200);
    world.queen(200);
    world.queen(200);
    std::set<const Agent*> chosen;
    for (int seed = 1; seed <= 40; ++seed) {
        setRandomSeed(seed);
        queen->collectStimuli();
        chosen.insert(queen->selectedOpponent);
    }
    EXPECT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen.count(queen), 0u);
}

} // namespace
} // namespace volmi
