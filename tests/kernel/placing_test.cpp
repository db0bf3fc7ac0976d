// Agents put on the grid: silent and unscheduled before the environment is
// computed, emitting and scheduled after; the questions a place answers
// about the agents lying on it.
#include "field/environment.h"
#include "foundations/random.h"
#include "kernel/grid_world.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace volmi {
namespace {

using gridtest::GridWorld;
using gridtest::newPlacedAgent;
using gridtest::PlacedAgent;

class Placing : public ::testing::Test {
protected:
    // Declared first because the references below are initialised from it, and members are
    // initialised in declaration order.
    GridWorld world{gridtest::openRows(6, 6)};
    Simulation& grid = world.simulation();
    Scheduler& scheduler = world.scheduler();
};

TEST_F(Placing, BeforeTheEnvironmentIsComputedAnAgentIsSilentAndUnscheduled) {
    PlacedAgent* ant = newPlacedAgent("ant", "ant", 8);
    EXPECT_TRUE(grid.addAgentAt(ant, 3, 3));
    EXPECT_EQ(ant->place, world.at(3, 3));
    EXPECT_TRUE(world.at(3, 3)->agents.contains(ant));
    EXPECT_EQ(world.at(3, 3)->stimuliAtKey("ant"), nullptr);
    EXPECT_TRUE(scheduler.addedAgents.empty());

    // The computation files its stimuli but does not schedule it.
    ASSERT_TRUE(grid.computeEnvironment());
    EXPECT_TRUE(grid.environmentComputed);
    EXPECT_FLOAT_EQ(world.at(3, 3)->intensityOf("ant"), 8);
    // The stimulus loses 1 per cell: two cells away, 8 leaves 6.
    EXPECT_FLOAT_EQ(world.at(3, 5)->intensityOf("ant"), 6);
    EXPECT_TRUE(scheduler.addedAgents.empty());
    // An agent added before the computation gets no action from later cycles either.
    world.cycles(2);
    EXPECT_EQ(ant->actions, 0);
}

TEST_F(Placing, AfterItAnAgentEmitsAtOnceAndActsFromTheNextCycle) {
    ASSERT_TRUE(grid.computeEnvironment());
    PlacedAgent* ant = newPlacedAgent("ant", "ant", 8);
    grid.addAgentAt(ant, 2, 2);
    EXPECT_FLOAT_EQ(world.at(2, 2)->intensityOf("ant"), 8);
    // Distance is the larger of the two axis offsets: from (2, 2) to (5, 4) that is 3, so 8 - 3 =
    // 5. The sum of the offsets would leave 3.
    EXPECT_FLOAT_EQ(world.at(5, 4)->intensityOf("ant"), 5);
    EXPECT_TRUE(scheduler.addedAgents.contains(ant));

    // The first cycle only moves the agent from addedAgents to activeAgents; the second is the
    // first in which it acts.
    world.cycles(1);
    EXPECT_EQ(ant->actions, 0);
    EXPECT_TRUE(scheduler.activeAgents.contains(ant));
    world.cycles(1);
    EXPECT_EQ(ant->actions, 1);
}

TEST_F(Placing, AFixedSourceEmitsButNeverEntersTheScheduler) {
    ASSERT_TRUE(grid.computeEnvironment());
    PlacedAgent* light = newPlacedAgent("light", "light", 20);
    EXPECT_TRUE(grid.addUnmountedAgentAt(light, 1, 1));
    // (6, 6) is five diagonal steps away: 20 - 5 = 15.
    EXPECT_FLOAT_EQ(world.at(6, 6)->intensityOf("light"), 15);
    world.cycles(2);
    EXPECT_EQ(light->actions, 0);
    EXPECT_TRUE(scheduler.activeAgents.empty());
}

TEST_F(Placing, AnAgentLeavingItsPlaceTakesItsStimuliAlong) {
    ASSERT_TRUE(grid.computeEnvironment());
    PlacedAgent* ant = newPlacedAgent("ant", "ant", 8);
    grid.addAgentAt(ant, 2, 2);
    // removeAgent also withdraws the agent's stimuli and gives up ownership, so the test has to
    // place the agent again or delete it.
    world.at(2, 2)->removeAgent(ant);
    EXPECT_TRUE(world.at(2, 2)->isEmpty());
    EXPECT_EQ(world.at(2, 2)->stimuliAtKey("ant"), nullptr);
    // The place no longer owns it: it goes where it is put next.
    grid.addUnmountedAgentAt(ant, 4, 4);
    EXPECT_EQ(world.at(4, 4)->agents.At(0), ant);
}

TEST(PlacingOnTheGrid, AnAgentAWallTurnsAwayNeitherActsNorOutlivesTheGrid) {
    {
        GridWorld world({"010"});
        // Computed first, so that an accepted agent would emit and be scheduled; the empty results
        // below then come from the wall alone.
        ASSERT_TRUE(world.simulation().computeEnvironment());
        PlacedAgent* ant = newPlacedAgent("ant", "ant", 8);
        // True means that the grid has taken the agent over, not that it lies on the cell: the
        // simulation keeps it until cleanUpEnvironment destroys it.
        EXPECT_TRUE(world.simulation().addAgentAt(ant, 2, 1));
        EXPECT_EQ(ant->place, nullptr);
        EXPECT_TRUE(world.at(2, 1)->isEmpty());
        EXPECT_TRUE(world.scheduler().addedAgents.empty());
        EXPECT_EQ(world.at(1, 1)->intensityOf("ant"), 0);
        world.simulation().cleanUpEnvironment();
        EXPECT_EQ(PlacedAgent::alive, 0);

        // Outside the nest, or on an unbuilt cell, the caller keeps the agent.
        GridWorld unbuilt({"05"});
        PlacedAgent* stray = newPlacedAgent("ant", "ant", 8);
        // (2, 1) is unbuilt, (3, 1) and (0, 0) lie outside. False leaves ownership with the
        // caller, hence the delete.
        EXPECT_FALSE(unbuilt.simulation().addAgentAt(stray, 2, 1));
        EXPECT_FALSE(unbuilt.simulation().addAgentAt(stray, 3, 1));
        EXPECT_FALSE(unbuilt.simulation().addUnmountedAgentAt(stray, 0, 0));
        EXPECT_EQ(stray->place, nullptr);
        delete stray;
    }
    EXPECT_EQ(PlacedAgent::alive, 0);
}

// The lookup goes by type and works without a computed environment; giveAgentType returns the
// earliest arrival, or null when there is none.
TEST_F(Placing, AgentsAreFoundByTypeInArrivalOrder) {
    PlacedAgent* egg1 = newPlacedAgent("egg", "egg", 3);
    PlacedAgent* ant = newPlacedAgent("ant", "ant", 3);
    PlacedAgent* egg2 = newPlacedAgent("egg", "egg", 3);
    for (PlacedAgent* agent : {egg1, ant, egg2})
        grid.addAgentAt(agent, 4, 4);
    AgentsPlace& place = *world.at(4, 4);
    EXPECT_TRUE(place.hasAgentType("egg"));
    EXPECT_FALSE(place.hasAgentType("larva"));
    EXPECT_EQ(place.giveAgentType("egg"), egg1);
    EXPECT_EQ(place.giveAgentType("larva"), nullptr);
    const TNewCollection<Agent> eggs = place.allAgentsNamed("egg");
    EXPECT_EQ(std::vector<Agent*>(eggs.begin(), eggs.end()), (std::vector<Agent*>{egg1, egg2}));
    EXPECT_TRUE(place.allAgentsNamed("larva").empty());
}

std::vector<Agent*> listed(const TNewCollection<Agent>& list) {
    return {list.begin(), list.end()};
}

TEST_F(Placing, EmittersAreListedStrongestFirstAndAChoiceKeepsTheirOrder) {
    ASSERT_TRUE(grid.computeEnvironment());
    std::vector<Agent*> strongestFirst;
    for (float intensity : {9.0f, 7.0f, 5.0f, 3.0f}) {
        PlacedAgent* larva = newPlacedAgent("larva", "hungryLarva", intensity);
        strongestFirst.push_back(larva);
    }
    // The arrival order 5, 9, 3, 7 differs from the order of strength, so a list kept in arrival
    // order would fail.
    for (Agent* larva :
         {strongestFirst[2], strongestFirst[0], strongestFirst[3], strongestFirst[1]})
        grid.addAgentAt(larva, 3, 3);
    // An emitter of the same name elsewhere is not listed here.
    grid.addAgentAt(newPlacedAgent("larva", "hungryLarva", 20), 3, 4);
    AgentsPlace& place = *world.at(3, 3);

    EXPECT_EQ(listed(place.whichAgentsPropagate("hungryLarva")), strongestFirst);
    EXPECT_TRUE(place.whichAgentsPropagate("cureLarva").empty());
    // A request for none gives an empty list; one for four or more gives all four emitters, still
    // sorted.
    EXPECT_TRUE(place.someAgentsPropagate("hungryLarva", 0).empty());
    EXPECT_EQ(listed(place.someAgentsPropagate("hungryLarva", 4)), strongestFirst);
    EXPECT_EQ(listed(place.someAgentsPropagate("hungryLarva", 200)), strongestFirst);

    // The fixed seed makes the draws repeatable.
    setRandomSeed(11);
    for (int draw = 0; draw < 20; ++draw) {
        const std::vector<Agent*> two = listed(place.someAgentsPropagate("hungryLarva", 2));
        ASSERT_EQ(two.size(), 2u);
        const auto first = std::find(strongestFirst.begin(), strongestFirst.end(), two[0]);
        const auto second = std::find(strongestFirst.begin(), strongestFirst.end(), two[1]);
        // Together with the check of `second` against the end, this also shows that both were
        // found and are different emitters.
        EXPECT_LT(first, second) << "survivors keep their order";
        EXPECT_NE(second, strongestFirst.end());
    }
}

// The match is on the class name, which GridWorld sets to QueenAgent, and covers scheduled agents
// only, so the unmounted queen does not count.
TEST_F(Placing, AQueenIsOneOfTheSpeciesQueenClassInTheScheduler) {
    ASSERT_TRUE(grid.computeEnvironment());
    grid.addAgentAt(newPlacedAgent("ant", "ant", 3, "AntAgent"), 1, 1);
    grid.addUnmountedAgentAt(newPlacedAgent("queen", "queen", 3, "QueenAgent"), 1, 2);
    EXPECT_FALSE(grid.hasQueen());
    grid.addAgentAt(newPlacedAgent("queen", "queen", 3, "QueenAgent"), 1, 3);
    EXPECT_TRUE(grid.hasQueen());
    // The cycle moves the queen from the added to the active agents; hasQueen has to find her in
    // both.
    world.cycles(1);
    EXPECT_TRUE(grid.hasQueen());
}

} // namespace
} // namespace volmi
