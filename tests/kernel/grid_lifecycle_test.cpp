// The grid's life: the environment computation (and its refusal of a nest
// too long to walk), the emptying between runs, and the end.
#include "field/environment.h"
#include "kernel/grid_world.h"

#include <gtest/gtest.h>

namespace volmi {
namespace {

using gridtest::GridWorld;
using gridtest::newPlacedAgent;
using gridtest::PlacedAgent;

// A 30 x 30 nest of open rows joined at alternate ends through one gap in
// the wall rows between them: one corridor of far more than 255 steps.
std::vector<std::string> serpentineRows() {
    std::vector<std::string> rows;
    for (int y = 1; y <= 30; ++y) {
        std::string row(30, y % 2 == 1 ? '0' : '1');
        if (y % 2 == 0)
            row[y % 4 == 2 ? 29 : 0] = '0';
        rows.push_back(row);
    }
    return rows;
}

TEST(EnvironmentComputation, ANestTooLongToWalkIsRefusedAndStaysUncomputed) {
    GridWorld world(serpentineRows());
    Simulation& grid = world.simulation();
    PlacedAgent* ant = newPlacedAgent("ant", "ant", 8);
    grid.addAgentAt(ant, 1, 1);

    std::string error;
    EXPECT_FALSE(grid.computeEnvironment(&error));
    EXPECT_EQ(error, "some places of the nest are more than 255 steps apart");
    EXPECT_FALSE(grid.environmentComputed);
    EXPECT_EQ(world.at(1, 1)->stimuliAtKey("ant"), nullptr);
    EXPECT_TRUE(grid.addAgentAt(newPlacedAgent("ant", "ant", 8), 3, 1));
    EXPECT_TRUE(world.scheduler().addedAgents.empty());

    // Walled off half way, the same corridor is short enough.
    std::vector<std::string> rows = serpentineRows();
    for (int y = 16; y <= 30; ++y)
        rows[y - 1] = std::string(30, '1');
    GridWorld shorter(rows);
    EXPECT_TRUE(shorter.simulation().computeEnvironment(&error));
    EXPECT_TRUE(shorter.simulation().environmentComputed);
}

TEST(EnvironmentComputation, NeighboursAndDistancesRespectTheWalls) {
    GridWorld world({"000", "110", "000"});
    ASSERT_TRUE(world.simulation().computeEnvironment());
    AgentsPlace& corner = *world.at(1, 1);
    EXPECT_EQ(corner.neighbours[2], world.at(2, 1));
    EXPECT_EQ(corner.neighbours[4], world.at(1, 2));
    EXPECT_EQ(corner.nonObstacleNeighbours[4], nullptr);
    EXPECT_EQ(corner.neighbours[0], nullptr);
    EXPECT_EQ(corner.distanceTo(1, 3), 4); // round the wall's end and back
    // A wall's table is walked from its open neighbours.
    EXPECT_EQ(world.at(1, 2)->distanceTo(1, 1), 1);
}

TEST(EnvironmentComputation, ACellRebuiltAfterwardsJoinsTheWalk) {
    GridWorld world({"000", "111", "000"});
    Simulation& grid = world.simulation();
    ASSERT_TRUE(grid.computeEnvironment());
    EXPECT_EQ(world.at(1, 1)->distanceTo(1, 3), 0); // unreachable
    PlacedAgent* ant = newPlacedAgent("ant", "ant", 8);
    grid.addAgentAt(ant, 2, 1);
    grid.putBlankAt(2, 2);
    EXPECT_EQ(world.at(1, 1)->distanceTo(1, 3), 2);
    EXPECT_EQ(world.at(2, 2)->neighbours[0], world.at(2, 1));
    EXPECT_EQ(world.at(1, 1)->neighbours[3], world.at(2, 2));

    // Its agents leave the scheduler before they are destroyed.
    grid.addAgentAt(newPlacedAgent("ant", "ant", 8), 2, 2);
    grid.putObstacleAt(2, 2);
    EXPECT_EQ(world.scheduler().addedAgents.Count(), 1);
    EXPECT_EQ(world.scheduler().addedAgents.At(0), ant);
    EXPECT_EQ(world.at(1, 1)->distanceTo(1, 3), 0);
}

TEST(RunsOfASeries, CleaningUpEmptiesThePlacesAndRestartsTheClockWithTheActionsKept) {
    GridWorld world(gridtest::openRows(5, 5));
    Simulation& grid = world.simulation();
    ASSERT_TRUE(grid.computeEnvironment());
    int fired = 0;
    world.scheduler().installAction(2, "Saving data", [&fired] { ++fired; });
    grid.addAgentAt(newPlacedAgent("ant", "ant", 8), 1, 1);
    grid.addAgentAt(newPlacedAgent("egg", "egg", 4), 1, 1);
    grid.addUnmountedAgentAt(newPlacedAgent("light", "light", 20), 5, 5);
    world.cycles(3);
    ASSERT_EQ(fired, 1);
    ASSERT_FLOAT_EQ(world.at(1, 4)->intensityOf("ant"), 5);
    world.scheduler().movingAgentIndex = 4;

    grid.cleanUpEnvironment();
    EXPECT_EQ(PlacedAgent::alive, 0);
    for (int x = 1; x <= 5; ++x)
        for (int y = 1; y <= 5; ++y)
            EXPECT_TRUE(world.at(x, y)->isEmpty()) << x << "," << y;
    EXPECT_EQ(globalTime, 0);
    EXPECT_TRUE(world.scheduler().activeAgents.empty());
    EXPECT_EQ(world.scheduler().movingAgentIndex, 1);
    EXPECT_TRUE(grid.environmentComputed);
    EXPECT_EQ(world.at(1, 1)->stimuliAtKey("ant"), nullptr);
    EXPECT_EQ(world.at(5, 5)->stimuliAtKey("light"), nullptr);

    // Back at the same cycle number, the field of the run before is gone.
    world.cycles(3);
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(world.at(1, 4)->intensityOf("ant"), 0);
    // The distances stay.
    grid.addAgentAt(newPlacedAgent("ant", "ant", 8), 1, 1);
    world.cycles(1);
    EXPECT_FLOAT_EQ(world.at(1, 4)->intensityOf("ant"), 5);
}

TEST(RunsOfASeries, TheEndOfTheSimulationTakesItsSchedulerAndRegistryAlong) {
    {
        GridWorld world(gridtest::openRows(3, 3));
        ASSERT_TRUE(world.simulation().computeEnvironment());
        world.simulation().addAgentAt(newPlacedAgent("ant", "ant", 8), 2, 2);
        world.cycles(1);
        EXPECT_EQ(The_Simulation, &world.simulation());
        EXPECT_NE(The_Environment, nullptr);
    }
    EXPECT_EQ(PlacedAgent::alive, 0);
    EXPECT_EQ(The_Simulation, nullptr);
    EXPECT_EQ(The_Scheduler, nullptr);
    EXPECT_EQ(The_Environment, nullptr);
}

} // namespace
} // namespace volmi
