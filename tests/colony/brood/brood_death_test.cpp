// Death of brood: the food item left by eggs and larvae that die unripe.
#include "brood_nest.h"

#include "colony/species/agent_factory.h"

namespace volmi {
namespace {

using BroodDeath = BroodNest;

// The age and maturing time are written over the brood's own values. Brood is unripe while its age
// is below its maturing time: at 99 of 100 a larva still leaves food, at 100 of 100 it leaves
// none.
struct DeathCase {
    const char* className;
    long age;
    long maturingTime;
    int foodLeft; // 0: no food item
};

TEST_F(BroodDeath, KilledBroodLeavesFoodWhenItDiesUnripe) {
    // A larva leaves more the older it is: 30 at the start, 40 halfway and 50 just before
    // ripeness. The cocoon leaves nothing even when unripe.
    const DeathCase cases[] = {
        {"EggAgent", 5, 100, 8},    {"EggAgent", 100, 100, 0},   {"LarvaAgent", 50, 100, 40},
        {"LarvaAgent", 0, 100, 30}, {"LarvaAgent", 99, 100, 50}, {"LarvaAgent", 100, 100, 0},
        {"CocoonAgent", 5, 100, 0},
    };
    simulation->computeEnvironment();
    int index = 0;
    for (const DeathCase& c : cases) {
        // Fills the nest row by row; with a side of 3, index 4 would give (2, 2). Sharing a place
        // would let a case find the food left by an earlier one.
        SCOPED_TRACE(std::string(c.className) + " of age " + std::to_string(c.age));
        // One place of the nest per case.
        const int x = 1 + index % side, y = 1 + index / side;
        ++index;
        auto* brood = dynamic_cast<TBroodAgent*>(newAgentOfClass(c.className, 1));
        simulation->addAgentAt(brood, x, y);
        brood->time = c.age;
        brood->MaturingTime = c.maturingTime;

        // As a worker kills: taken off its place, then dies.
        AgentsPlace* here = placeAt(x, y);
        // The brood is off its place when it dies, yet the food must appear on the place it was
        // taken from, so that place is fetched first.
        here->removeAgent(brood);
        int mark = 0;
        brood->primDie(mark, 100, 1);
        EXPECT_EQ(mark, 1);
        EXPECT_TRUE(brood->isDead);
        EXPECT_TRUE(The_Scheduler->killedAgents.contains(brood));

        auto* food = dynamic_cast<TBioAgent*>(here->giveAgentType("food"));
        if (c.foodLeft == 0) {
            EXPECT_EQ(food, nullptr);
            continue;
        }
        ASSERT_NE(food, nullptr);
        EXPECT_FLOAT_EQ(food->foodLevel, static_cast<float>(c.foodLeft));
        EXPECT_TRUE(The_Scheduler->addedAgents.contains(food));
    }
}

// Two eggs share the place so that the survivor's stimuli can be checked after the other one dies.
TEST_F(BroodDeath, AStarvedEggDiesAtItsMaturingStepAndTheOthersFileAgain) {
    AgentsPlace* here = placeAt(2, 3);
    EggAgent* starved = lay<EggAgent>(2, 3);
    EggAgent* fed = lay<EggAgent>(2, 3);
    simulation->computeEnvironment();
    starved->time = 5;
    // With no food left and an age of only 5, the egg can end at this step by starving but not by
    // ripening.
    starved->foodLevel = 0;

    TPrimitive mature;
    mature.name = "mature";
    int mark = 0;
    starved->runAgentPrimitive(mature, mark, 100, 1);

    EXPECT_TRUE(starved->isDead);
    EXPECT_FALSE(here->agents.contains(starved));
    auto* food = dynamic_cast<TBioAgent*>(here->giveAgentType("food"));
    ASSERT_NE(food, nullptr);
    EXPECT_FLOAT_EQ(food->foodLevel, EggAgent::foodWhenUnripe);
    // A value of -1 means that the agent has nothing filed at the place. The egg left over now
    // forms a group of one, so its sum is its own 1.
    EXPECT_FLOAT_EQ(filed(here, "locEgg", starved), -1);
    EXPECT_FLOAT_EQ(filed(here, "locEgg", fed), 1.0f);
    // No birth is reported, so the starved egg did not turn into a larva.
    EXPECT_EQ(history, std::vector<std::string>{"an agent egg is dead."});
}

} // namespace
} // namespace volmi
