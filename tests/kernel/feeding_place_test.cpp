// A feeding place is marked by one feeding-place agent while food lies on it.
#include "kernel/grid_world.h"

#include <gtest/gtest.h>

namespace volmi {
namespace {

using gridtest::GridWorld;
using gridtest::newPlacedAgent;
using gridtest::PlacedAgent;

// One row of three places, with the feeding place at (1, 1) and two more beside it to sense the
// mark from.
class FeedingPlace : public ::testing::Test {
protected:
    // Agents placed before the computation are not scheduled, so it has to come first for the
    // scheduler counts below to mean anything.
    void SetUp() override { ASSERT_TRUE(grid.computeEnvironment()); }

    int marks() { return place.allAgentsNamed("locFood").Count(); }
    PlacedAgent* food() { return newPlacedAgent("food", "food", 30); }

    // Declared before the two references, which are bound to parts of it.
    GridWorld world{{"400"}};
    Simulation& grid = world.simulation();
    AgentsPlace& place = *world.at(1, 1);
};

TEST_F(FeedingPlace, TheFirstFoodBringsTheMarkAndTheLastTakesItAway) {
    PlacedAgent* first = food();
    PlacedAgent* second = food();
    grid.addAgentAt(first, 1, 1);
    ASSERT_EQ(marks(), 1);
    Agent* mark = place.giveAgentType("locFood");
    EXPECT_EQ(mark->myClass(), "FoodLocation");
    EXPECT_EQ(mark->place, &place);
    EXPECT_FALSE(world.scheduler().addedAgents.contains(mark));
    // Two steps from the mark; a stimulus loses 1 per step, so 38 here means 40 at the mark
    // itself.
    EXPECT_FLOAT_EQ(world.at(3, 1)->intensityOf("locFood"), 38);

    grid.addAgentAt(second, 1, 1);
    EXPECT_EQ(marks(), 1);
    place.removeAgent(first);
    EXPECT_EQ(marks(), 1);
    place.removeAgent(second);
    EXPECT_EQ(marks(), 0);
    EXPECT_TRUE(place.isEmpty());
    world.cycles(1);
    EXPECT_EQ(world.at(3, 1)->intensityOf("locFood"), 0);

    // Food coming back brings a new mark.
    place.addAgent(first);
    EXPECT_EQ(marks(), 1);
    // The first food is back on the place and goes with the grid; this one is on no place, so the
    // test frees it.
    delete second;
}

TEST_F(FeedingPlace, ASecondMarkIsTurnedAwayAndNeverScheduled) {
    Agent* own = the_Species->newAgentFromClass("FoodLocation", 0);
    ASSERT_NE(own, nullptr);
    // The mark is set down by hand before the food, which must then find it and bring no other.
    grid.addUnmountedAgentAt(own, 1, 1);
    grid.addAgentAt(food(), 1, 1);
    EXPECT_EQ(marks(), 1);
    EXPECT_EQ(place.giveAgentType("locFood"), own);

    Agent* second = the_Species->newAgentFromClass("FoodLocation", 0);
    grid.addAgentAt(second, 1, 1);
    EXPECT_EQ(marks(), 1);
    EXPECT_EQ(second->place, nullptr);
    EXPECT_EQ(world.scheduler().addedAgents.Count(), 1); // the food only
    // Both marks go with the grid (the sanitizer's leak check holds it to it).
}

TEST_F(FeedingPlace, OtherAgentsComeAndGoWithoutAMark) {
    PlacedAgent* ant = newPlacedAgent("ant", "ant", 5);
    grid.addAgentAt(ant, 1, 1);
    EXPECT_EQ(marks(), 0);
    place.removeAgent(ant);
    EXPECT_TRUE(place.isEmpty());
    delete ant;
}

} // namespace
} // namespace volmi
