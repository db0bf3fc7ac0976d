// Development of brood: maturing times, the starving larva's delay, the
// maturation chain through the species' role classes, and carried brood.
#include "brood_nest.h"

#include "colony/species/agent_factory.h"
#include "foundations/random.h"

#include <algorithm>
#include <array>

namespace volmi {
namespace {

using BroodMaturing = BroodNest;

// Runs one primitive the way a task step would and returns its mark. In these tests the mark is 1
// when the primitive did its work and 100 when it did not, the two numbers passed in the call. An
// empty argument means that the primitive gets none.
int runPrimitive(TBroodAgent& brood, const char* name, const char* argument = "") {
    TPrimitive prim;
    prim.name = name;
    prim.args[0] = argument;
    prim.numArgs = *argument ? 1 : 0;
    int mark = 0;
    brood.runAgentPrimitive(prim, mark, 100, 1);
    return mark;
}

// Sets the age to exactly the maturing time, the first moment at which brood counts as ripe. The
// agent must be of a brood class.
TBroodAgent* ripen(Agent* agent) {
    auto* brood = dynamic_cast<TBroodAgent*>(agent);
    brood->time = brood->MaturingTime;
    return brood;
}

// Eggs spread to both sides of the base, from 5000 - 500 to 5000 + 499. Larvae and cocoons only go
// upwards, from 5000 to 5000 + 999.
struct SpreadCase {
    const char* className;
    long lowest; // with maturingTimeBase 5000 and maturingTimeDelta 1000
    long highest;
};

TEST_F(BroodMaturing, MaturingTimesSpreadAroundOrAboveTheBase) {
    const SpreadCase cases[] = {
        {"EggAgent", 4500, 5499},
        {"LarvaAgent", 5000, 5999},
        {"CocoonAgent", 5000, 5999},
    };
    for (const SpreadCase& c : cases) {
        SCOPED_TRACE(c.className);
        // The variables must be set before the brood is created, because each new agent gets its
        // maturing time on creation.
        classVar(c.className + std::string(".maturingTimeBase = 5000"));
        classVar(c.className + std::string(".maturingTimeDelta = 1000"));
        long lowest = 1 << 30, highest = 0;
        // Fixed seeds make the 200 draws the same on every run.
        for (unsigned seed = 1; seed <= 200; ++seed) {
            setRandomSeed(seed);
            std::unique_ptr<TBioAgent> brood(
                dynamic_cast<TBioAgent*>(newAgentOfClass(c.className, 1)));
            lowest = std::min(lowest, brood->MaturingTime);
            highest = std::max(highest, brood->MaturingTime);
        }
        // The bounds alone would also hold for a constant time. The extremes must therefore come
        // within 100 of each end as well, so the lowest egg lies from 4500 to 4599 and the highest
        // from 5400 to 5499.
        EXPECT_GE(lowest, c.lowest);
        EXPECT_LT(lowest, c.lowest + 100);
        EXPECT_LE(highest, c.highest);
        EXPECT_GT(highest, c.highest - 100);
    }
}

// Each action of a starving larva adds 10 as long as its maturing time is not past 120. At exactly
// 120 it still adds, so the time ends at 130 and stays there.
TEST_F(BroodMaturing, AStarvingLarvaPostponesItsMaturationUntilPastItsLimit) {
    std::unique_ptr<LarvaAgent> larva(newAgent<LarvaAgent>(1));
    ASSERT_EQ(larva->MaturingTime, 100);
    larva->performAction();
    EXPECT_EQ(larva->MaturingTime, 100) << "a fed larva";

    larva->foodLevel = 19; // starving: below (100 - 0) / 5
    for (long expected : {110, 120, 130, 130, 130}) {
        larva->performAction();
        EXPECT_EQ(larva->MaturingTime, expected) << "the limit is 120";
    }
}

// The chain runs on the agents it makes itself: the larva born from the egg is ripened in the next
// round. The lineage 7 given to the egg must reach every later stage.
TEST_F(BroodMaturing, RipeBroodIsReplacedByItsNextStageOnTheSamePlace) {
    simulation->computeEnvironment();
    AgentsPlace* here = placeAt(3, 2);
    Agent* stage = lay<EggAgent>(3, 2, 7);
    for (const char* next : {"LarvaAgent", "CocoonAgent"}) {
        SCOPED_TRACE(next);
        TBroodAgent* brood = ripen(stage);
        EXPECT_EQ(runPrimitive(*brood, "mature"), 1);
        EXPECT_TRUE(brood->isDead);
        EXPECT_TRUE(The_Scheduler->killedAgents.contains(brood));
        // Exactly one agent means that the old stage has left the place and the new one has taken
        // it.
        ASSERT_EQ(here->agents.Count(), 1);
        stage = here->agents.At(0);
        EXPECT_EQ(stage->myClass(), next);
        EXPECT_EQ(stage->place, here);
        EXPECT_TRUE(The_Scheduler->addedAgents.contains(stage));
        EXPECT_EQ(dynamic_cast<TBioAgent*>(stage)->lineage, 7);
    }
    // The birth is reported before the death, so this order of the two lines in each step is part
    // of what is checked.
    const std::vector<std::string> expected = {
        "an agent larva is born.",
        "an agent egg is dead.",
        "an agent cocoon is born.",
        "an agent larva is dead.",
    };
    EXPECT_EQ(history, expected);
}

// Holds a pointer to the species member that names the next stage, so one loop can set a different
// role for each class.
struct RoleCase {
    const char* className;
    TKey TSpecies::*nextRole;
    const char* playedBy;
};

// Any class may play any role; swapping them shows that each stage asks the
// species for the class of the next one.
TEST_F(BroodMaturing, EachStageMaturesIntoTheClassTheSpeciesNamesForTheNextRole) {
    // None of these is the usual successor: here an egg turns into a cocoon. A stage with its
    // successor's class fixed in code would fail.
    const RoleCase cases[] = {
        {"EggAgent", &TSpecies::larvaClass, "CocoonAgent"},
        {"LarvaAgent", &TSpecies::cocoonClass, "EggAgent"},
        {"CocoonAgent", &TSpecies::antClass, "LarvaAgent"},
    };
    simulation->computeEnvironment();
    int x = 0;
    for (const RoleCase& c : cases) {
        SCOPED_TRACE(c.className);
        (*the_Species).*c.nextRole = c.playedBy;
        // The place moves on before use, and the brood is added at the same x below, so each case
        // has a place of its own and a count of one is meaningful.
        AgentsPlace* here = placeAt(++x, 1);
        Agent* brood = newAgentOfClass(c.className, 3);
        simulation->addAgentAt(brood, x, 1);
        EXPECT_EQ(runPrimitive(*ripen(brood), "mature"), 1);
        ASSERT_EQ(here->agents.Count(), 1);
        EXPECT_EQ(here->agents.At(0)->myClass(), c.playedBy);
        EXPECT_EQ(dynamic_cast<TBioAgent*>(here->agents.At(0))->lineage, 3);
    }
}

// One cycle short of ripeness, the last age at which nothing may happen; ripen sets the age one
// higher.
TEST_F(BroodMaturing, YoungWellKeptBroodDoesNotMature) {
    simulation->computeEnvironment();
    EggAgent* egg = lay<EggAgent>(1, 1);
    egg->time = egg->MaturingTime - 1;
    EXPECT_EQ(runPrimitive(*egg, "mature"), 100);
    EXPECT_FALSE(egg->isDead);
    EXPECT_EQ(egg->place, placeAt(1, 1));
    EXPECT_TRUE(placeAt(1, 1)->agents.contains(egg));
}

// A next class that cannot be made does not keep the egg alive: the primitive still reports its
// work as done, and only the death appears in the history.
TEST_F(BroodMaturing, BroodWhoseNextClassIsUnknownSimplyDies) {
    the_Species->larvaClass = "NoSuchClass";
    simulation->computeEnvironment();
    TBroodAgent* egg = ripen(lay<EggAgent>(1, 1));
    EXPECT_EQ(runPrimitive(*egg, "mature"), 1);
    EXPECT_TRUE(egg->isDead);
    EXPECT_TRUE(placeAt(1, 1)->isEmpty()) << "ripe: no food left either";
    EXPECT_EQ(history, std::vector<std::string>{"an agent egg is dead."});
}

// No propagation is called after the maturing, so the values below must come from the maturing
// itself. Otherwise the two left would still show their share in a group of three.
TEST_F(BroodMaturing, WhenOneOfSeveralLarvaeMaturesTheOthersFileAgainAtOnce) {
    AgentsPlace* here = placeAt(1, 2);
    const std::array<LarvaAgent*, 3> larvae = {lay<LarvaAgent>(1, 2), lay<LarvaAgent>(1, 2),
                                               lay<LarvaAgent>(1, 2)};
    simulation->computeEnvironment();

    ripen(larvae[0]);
    EXPECT_EQ(runPrimitive(*larvae[0], "mature"), 1);
    ASSERT_EQ(here->agents.Count(), 3);
    // The two left keep their order and the newborn cocoon goes to the end of the list.
    EXPECT_EQ(here->agents.At(0), larvae[1]);
    EXPECT_EQ(here->agents.At(1), larvae[2]);
    EXPECT_EQ(here->agents.At(2)->myClass(), "CocoonAgent");
    EXPECT_FLOAT_EQ(filed(here, "locLarva", larvae[0]), -1) << "the matured larva is gone";
    // The first of the remaining larvae files the sum, 1 + 1, and the other its own 1.
    EXPECT_FLOAT_EQ(filed(here, "locLarva", larvae[1]), 2.0f) << "the sums of the two left";
    EXPECT_FLOAT_EQ(filed(here, "locLarva", larvae[2]), 1.0f);
}

// The egg is made ripe and hungry, with food on the place, so that being carried is what stops
// both primitives.
TEST_F(BroodMaturing, CarriedBroodNeitherMaturesNorEatsButGoesOnPropagating) {
    AgentsPlace* here = placeAt(2, 2);
    EggAgent* egg = lay<EggAgent>(2, 2);
    simulation->addAgentAt(newAgentOfClass("FoodAgent", 40), 2, 2);
    simulation->computeEnvironment();
    ripen(egg);
    egg->foodLevel = 10; // hungry

    // Picked up: the carrier holds it now.
    here->removeAgent(egg);
    // The removal from the place comes first, then the egg is told that it is carried. From then
    // on no place holds it, so the test takes ownership.
    egg->beCarried();
    const std::unique_ptr<EggAgent> carried(egg);

    EXPECT_EQ(runPrimitive(*egg, "mature"), 100);
    EXPECT_EQ(runPrimitive(*egg, "eat", "food"), 100);
    // Propagating reports its work as done although the egg has no place, and nothing of it may be
    // filed where it used to lie.
    EXPECT_EQ(runPrimitive(*egg, "propagate"), 1);
    EXPECT_FALSE(egg->isDead);
    EXPECT_FLOAT_EQ(egg->foodLevel, 10);
    EXPECT_EQ(here->stimuliAtKey("locEgg"), nullptr);
    EXPECT_TRUE(history.empty());
}

} // namespace
} // namespace volmi
