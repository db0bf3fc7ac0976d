// The light, humidity and feeding-place agents put on the nest's places.
#include "experiment_world.h"
#include "experiments/manager/environment_agents.h"
#include "kernel/agent.h"

#include <gtest/gtest.h>

namespace volmi {
namespace {

using testing::ExperimentWorld;

std::vector<std::string> typesAt(AgentsPlace* place) {
    std::vector<std::string> types;
    for (Agent* agent : place->agents)
        types.push_back(agent->myType());
    return types;
}

TEST(EnvironmentAgents, EachListedPlaceGetsItsAgentOutsideTheScheduler) {
    ExperimentWorld world({"2003", "0140"});
    addEnvirAgents();
    EXPECT_EQ(typesAt(world.simulation().placeAt(1, 1)), std::vector<std::string>{"light"});
    EXPECT_EQ(typesAt(world.simulation().placeAt(4, 1)), std::vector<std::string>{"humidity"});
    EXPECT_EQ(typesAt(world.simulation().placeAt(3, 2)), std::vector<std::string>{"locFood"});
    EXPECT_TRUE(world.simulation().placeAt(2, 1)->isEmpty());
    EXPECT_TRUE(world.scheduler().addedAgents.empty());
    EXPECT_GT(world.simulation().placeAt(2, 1)->intensityOf("light"), 0);
    // A feeding place keeps one mark; a listed place outside the nest has none.
    foodPlaces.p[++foodPlaces.n] = {9, 9};
    addEnvirAgents();
    EXPECT_EQ(typesAt(world.simulation().placeAt(3, 2)), std::vector<std::string>{"locFood"});
}

} // namespace
} // namespace volmi
