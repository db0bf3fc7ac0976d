// A colony of more than 255 moving agents: every agent keeps a column of its
// own in the per-agent data files, and its index in situation files.
#include "colony/adults/ant_agent.h"
#include "experiment_world.h"
#include "test_agents.h"

#include <gtest/gtest.h>

namespace volmi {
namespace {

using testing::ExperimentWorld;
using testing::Walker;

constexpr int workers = 300;
constexpr int nestWidth = 20;

// A nest of 20 by 20 open places.
std::vector<std::string> openNest() {
    return std::vector<std::string>(nestWidth, std::string(nestWidth, '0'));
}

// The k-th place of the nest in reading order, so that its position number
// in the position file is k.
point placeNumber(int k) {
    return {(k - 1) % nestWidth + 1, (k - 1) / nestWidth + 1};
}

// The last line of a file's text, without its line end.
std::string lastLine(const std::string& text) {
    const std::size_t end = text.rfind("\r\n");
    const std::size_t start = text.rfind("\r\n", end - 1);
    return text.substr(start + 2, end - start - 2);
}

// The line of a file's text that begins with `start`.
std::string lineStarting(const std::string& text, const std::string& start) {
    const std::size_t at = text.find("\r\n" + start);
    if (at == std::string::npos)
        return "";
    return text.substr(at + 2, text.find("\r\n", at + 2) - at - 2);
}

// Worker k stands on place k and works k times at moving food; the first one
// dies before the record, so that a later worker sharing its number would
// show in its column.
TEST(ManyMovingAgents, EachOfThreeHundredWorkersKeepsItsOwnColumn) {
    ExperimentWorld world(openNest());
    for (int k = 1; k <= workers; ++k) {
        const point at = placeNumber(k);
        Walker* walker = world.put(newAgent<Walker>("AntAgent", "ant"), at.x, at.y);
        walker->script[1] = [k](Walker& w) { w.addFrequency("food", k); };
        if (k == 1)
            walker->script[2] = [](Walker& w) { testing::dieNow(w); };
    }
    world.record({{sv_position, 10}, {sv_taskWeight, 10}});
    world.name("trial");
    world.cycles(10);

    std::string positions = "10;0", header = "TASKS;dead1", moveFood = "moveFood;0";
    for (int k = 2; k <= workers; ++k) {
        const std::string number = std::to_string(k);
        positions.append(";").append(number);
        header.append(";ant").append(number);
        moveFood.append(";").append(number);
    }
    EXPECT_EQ(lastLine(test::readFile(world.expFile("trial", "position.001"))), positions);
    const std::string frequencies = test::readFile(world.expFile("trial", "taskfreq.001"));
    EXPECT_EQ(lineStarting(frequencies, "TASKS"), header);
    EXPECT_EQ(lineStarting(frequencies, "moveFood"), moveFood);
}

TEST(ManyMovingAgents, ASituationOfThreeHundredWorkersReadsBackWithTheirIndices) {
    ExperimentWorld world(openNest());
    for (int k = 1; k <= workers; ++k) {
        const point at = placeNumber(k);
        world.put(newAgent<AntAgent>(1), at.x, at.y);
    }
    world.record({{sv_fileOut, 5000}});
    world.name("trial");
    const std::filesystem::path file = world.expFile("trial", "simul001.exp");
    ASSERT_TRUE(world.manager().saveSituation());

    ASSERT_TRUE(world.manager().initialExpFile(file));
    ASSERT_EQ(world.scheduler().addedAgents.Count(), workers);
    for (int k = 1; k <= workers; ++k) {
        const Agent* ant = world.scheduler().agentWithIndex(k);
        ASSERT_NE(ant, nullptr) << k;
        EXPECT_EQ(ant->place->x(), placeNumber(k).x) << k;
        EXPECT_EQ(ant->place->y(), placeNumber(k).y) << k;
    }
    EXPECT_EQ(world.scheduler().movingAgentIndex, workers + 1);
}

} // namespace
} // namespace volmi
