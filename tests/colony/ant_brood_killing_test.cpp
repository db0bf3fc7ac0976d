// Starving workers kill brood: the urges killEgg and killLarva, larvae
// sensed as starving, and the kill primitive's choice of its victim.
#include "ant_world.h"
#include "colony/brood/brood_kinds.h"
#include "colony/food/food_agent.h"

#include <gtest/gtest.h>

namespace volmi {
namespace {

using namespace testing;

// Tests how adults come to kill brood, from the urge to the deed. The first tests set a worker's
// food level and what it senses, then read the urges it feels. The next ones run the kill
// primitive directly through the kill helper, on eggs whose ages are set by hand, and look at who
// died and what was left behind. The last one joins both halves: it defines a task for the urge
// and lets the world's cycles mount it and carry it out.
class BroodKilling : public ::testing::Test {
protected:
    ColonyWorld world{{"000", "000", "000"},
                      adultProperties({"EggAgent.minCureLevel = 0", "EggAgent.maxCureLevel = 40"})};
    AntAgent* ant = world.put(newAgent<AntAgent>(1), 2, 2);

    // The age is written straight into the egg's time before it is placed, so no cycles are needed
    // to get an old egg.
    EggAgent* egg(long age, int x = 2, int y = 2) {
        auto* laid = static_cast<EggAgent*>(the_Species->newAgentFromClass("EggAgent", 1));
        laid->time = age;
        return world.put(laid, x, y);
    }
    // Returns the mark that the primitive leaves: 1 if the task goes on, or the 100 passed in here
    // if it stops.
    static int kill(AntAgent& killer, const char* type) {
        int mark = 0;
        TPrimitive prim = primitive("kill", {type});
        killer.runAgentPrimitive(prim, mark, 100, 1);
        return mark;
    }
};

TEST_F(BroodKilling, UrgesNeedHungerBroodAroundAndNoFood) {
    struct Case {
        const char* what;
        float foodLevel;
        bool carryingFood;
        Sensed sensed;
        float killEgg, killLarva;
    };
    // Hunger alone is not enough: at food level 10 the urge also needs brood around and no food,
    // carried or sensed. At level 50 it arises only in the case that senses both neglected eggs
    // and larvae of hunger 80, and then for both kinds of brood.
    const Case cases[] = {
        {"starving among eggs", 10, false, {{"egg", 3}}, 1000, 0},
        {"starving among eggs, carrying food", 10, true, {{"egg", 3}}, 0, 0},
        {"starving among eggs, food sensed", 10, false, {{"food", 1}, {"egg", 3}}, 0, 0},
        {"fed among eggs", 50, false, {{"egg", 3}}, 0, 0},
        {"fed among neglected eggs and starving larvae",
         50,
         false,
         {{"cureEgg", 2}, {"hungryLarva", 80}},
         1000,
         500},
        {"fed among hungry larvae", 50, false, {{"hungryLarva", 79.9f}, {"egg", 3}}, 0, 0},
        {"starving among larvae", 10, false, {{"larva", 2}}, 0, 500},
        {"starving among neglected larvae", 10, false, {{"cureLarva", 1}}, 0, 500},
        {"starving among larvae, food sensed", 10, false, {{"larva", 2}, {"food", 4}}, 0, 0},
        {"starving without brood", 10, false, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new worker for each case, so that neither food level nor carried food is left over
        // from the one before.
        AntAgent* worker = world.put(newAgent<AntAgent>(1), 1, 1);
        worker->foodLevel = c.foodLevel;
        if (c.carryingFood)
            worker->carriedAgents.Insert(newAgent<FoodAgent>(5));
        sense(*worker, c.sensed);
        EXPECT_EQ(felt(*worker, "killEgg"), c.killEgg);
        EXPECT_EQ(felt(*worker, "killLarva"), c.killLarva);
        EXPECT_EQ(worker->carriesFood(), c.carryingFood);
    }
}

TEST_F(BroodKilling, LarvaeStarveFromAHungerOf80) {
    // The limit itself counts as starving, 79.9 does not.
    const std::pair<float, bool> cases[] = {{0, false}, {79.9f, false}, {80, true}, {100, true}};
    for (const auto& [hunger, starving] : cases) {
        sense(*ant, {{"hungryLarva", hunger}});
        EXPECT_EQ(ant->larvaStarving(), starving) << hunger;
    }
}

TEST_F(BroodKilling, KillTakesTheYoungestEgg) {
    struct Case {
        std::vector<long> ages;
        int victim; // index into ages
    };
    // The youngest egg stands in the middle, first and last in turn, so a choice by scanning order
    // alone would fail.
    const Case cases[] = {
        {{30, 12, 40}, 1},
        {{12, 30, 40}, 0},
        {{40, 30, 12}, 2},
        // A choice of age 0 is given up for the next egg scanned.
        {{0, 50}, 1},
    };
    // Each case on a place of its own, away from the fixture's worker.
    const point places[] = {{1, 1}, {2, 1}, {3, 1}, {1, 3}};
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        const auto [x, y] = places[k];
        AntAgent* killer = world.put(newAgent<AntAgent>(1), x, y);
        std::vector<EggAgent*> eggs;
        for (long age : c.ages)
            eggs.push_back(egg(age, x, y));

        EXPECT_EQ(kill(*killer, "egg"), 1) << "the killer's task continues";
        for (std::size_t i = 0; i < eggs.size(); ++i) {
            const bool victim = static_cast<int>(i) == c.victim;
            EXPECT_EQ(eggs[i]->isDead, victim) << c.ages[i];
            // The victim must be marked dead and also be gone from its place; the other eggs must
            // be neither.
            EXPECT_EQ(world.at(x, y)->agents.contains(eggs[i]), !victim) << c.ages[i];
        }
    }
}

TEST_F(BroodKilling, AnEggKilledYoungLeavesFood) {
    egg(12);
    kill(*ant, "egg");

    Agent* food = world.at(2, 2)->giveAgentType("food");
    // Has to stop the test on null, since the next line reads through the pointer.
    ASSERT_NE(food, nullptr);
    EXPECT_EQ(static_cast<FoodAgent*>(food)->foodLevel, 8);
}

TEST_F(BroodKilling, KillStopsWithoutAVictimOnItsPlace) {
    // On a place next to the worker at (2, 2): being near is not enough to become a victim.
    EggAgent* neighbour = egg(5, 1, 1);
    EXPECT_EQ(kill(*ant, "egg"), 100);
    EXPECT_FALSE(neighbour->isDead);
    // A killer is never its own victim.
    EXPECT_EQ(kill(*ant, "ant"), 100);
    EXPECT_FALSE(ant->isDead);
}

TEST_F(BroodKilling, AStarvingWorkerKillsANeglectedEggThroughItsTask) {
    defineTask("AntAgent", "killEgg", 1, {primitive("kill", {"egg"})});
    AntAgent* worker = world.put(newAgent<AntAgent>(1), 3, 3);
    worker->foodLevel = 10;
    auto* neglected = static_cast<EggAgent*>(the_Species->newAgentFromClass("EggAgent", 1));
    neglected->cureLevel = 1; // it calls for care: cureEgg 19
    world.put(neglected, 3, 3);

    // The killing is left to the scheduler here; the test calls no primitive itself.
    world.cycles(2); // mounted in the first cycle, acting in the second

    EXPECT_TRUE(neglected->isDead);
    EXPECT_NE(world.at(3, 3)->giveAgentType("food"), nullptr);
    // The one kill is counted once, under the name of the task.
    EXPECT_EQ(worker->taskFrequency.atKey("killEgg"), 1);
}

} // namespace
} // namespace volmi
