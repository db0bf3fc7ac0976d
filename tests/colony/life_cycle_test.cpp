// A colony run by the scheduler with a species file of its own: a queen lays,
// the egg becomes a larva, a cocoon and a worker at its maturing times; a
// neglected larva dies and leaves food; a worker carries a larva and puts it
// down.
#include "colony/adults/ant_agent.h"
#include "colony/bio_agent.h"
#include "colony/passive_agents.h"
#include "colony/adults/queen_agent.h"
#include "colony_world.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace volmi {
namespace {

using testing::ColonyWorld;

// The members are built before SetUp runs, so the_Species already belongs to this world when the
// species file is read into it. The tests then follow the colony through its history lines and
// through the agents found on the grid.
class LifeCycle : public ::testing::Test {
protected:
    void SetUp() override {
        std::ifstream file(std::string(VOLMI_FIXTURES) + "/species/lifecycle.spc", std::ios::binary);
        LineReader reader(file);
        ASSERT_TRUE(the_Species->fileIn(reader, true));
        // The callback is global and holds a pointer to this fixture. TearDown clears it, so no
        // later test writes into a destroyed history.
        saveHistory = [this](const std::string& line) { history.push_back(line); };
        world.simulation().addUnmountedAgentAt(newAgent<Humidity>(), 3, 3);
    }
    void TearDown() override { saveHistory = nullptr; }

    Agent* make(const char* cls) { return the_Species->newAgentFromClass(cls, 0); }
    // Answers -1 for a line that was not written, so an index of 0 or more means it was, and
    // comparing indices compares the order of events.
    int firstIndexOf(const std::string& line) const {
        for (std::size_t i = 0; i < history.size(); ++i)
            if (history[i] == line) return static_cast<int>(i);
        return -1;
    }

    ColonyWorld world{{"00000", "00000", "00000", "00000", "00000"}, {}};
    std::vector<std::string> history;
};

TEST_F(LifeCycle, AnEggBecomesAWorkerThroughEveryStage) {
    auto* queen = static_cast<QueenAgent*>(world.put(make("QueenAgent"), 3, 3));
    world.cycles(150);
    const int larva = firstIndexOf("an agent larva is born.");
    const int cocoon = firstIndexOf("an agent cocoon is born.");
    const int worker = firstIndexOf("an agent ant is born.");
    ASSERT_GE(larva, 0);
    // Once larva is known to be at least 0, a cocoon or worker line that was not written, at -1,
    // fails these comparisons too.
    EXPECT_GT(cocoon, larva);
    EXPECT_GT(worker, cocoon);
    int q, a, c, l, e;
    The_Scheduler->countActiveAgents(q, a, c, l, e);
    EXPECT_EQ(q, 1);
    EXPECT_GE(a, 1);
    EXPECT_GE(e, 1); // she goes on laying
    for (Agent* agent : world.at(3, 3)->allAgentsNamed("ant"))
        EXPECT_EQ(static_cast<TBioAgent*>(agent)->lineage, queen->lineage);
}

TEST_F(LifeCycle, ANeglectedLarvaDiesAndLeavesFood) {
    auto* larva = static_cast<TBioAgent*>(world.put(make("LarvaAgent"), 5, 5));
    larva->cureLevel = 0;
    world.cycles(5);
    // Index 0 asks for more than the death itself: it must be the first line of the history.
    EXPECT_EQ(firstIndexOf("an agent larva is dead."), 0);
    Agent* food = world.at(5, 5)->giveAgentType("food");
    ASSERT_NE(food, nullptr);
    EXPECT_GE(static_cast<TBioAgent*>(food)->foodLevel, 30);
    EXPECT_TRUE(world.at(5, 5)->allAgentsNamed("larva").empty());
}

TEST_F(LifeCycle, AWorkerCarriesALarvaAndPutsItDown) {
    Agent* larva = world.put(make("LarvaAgent"), 1, 1);
    auto* worker = static_cast<AntAgent*>(world.put(make("AntAgent"), 1, 1));
    bool carried = false;
    // Stops in the very cycle of the pick-up, because the single cycle run afterwards is expected
    // to put the larva down again.
    for (int cycle = 0; cycle < 20 && !carried; ++cycle) {
        world.cycles(1);
        carried = worker->carriedAgents.contains(larva);
    }
    ASSERT_TRUE(carried);
    // A carried agent is on no place. Put down, it gets its place back, here the one it was taken
    // from.
    EXPECT_EQ(larva->place, nullptr);
    world.cycles(1);
    EXPECT_FALSE(worker->carriedAgents.contains(larva));
    EXPECT_EQ(larva->place, world.at(1, 1));
}

} // namespace
} // namespace volmi
