// The hierarchy file: its comment lines and one line per dominance queen at
// each saving, with what places her in the hierarchy.
#include "colony/adults/dino_queen_agent.h"
#include "experiment_world.h"
#include "test_agents.h"

#include <gtest/gtest.h>

namespace volmi {
namespace {

using testing::ExperimentWorld;
using testing::testDateLine;
using testing::Walker;

// The species of the manager tests, with dominance queens whose ovarian
// state is 1000 / laying interval.
class DominanceExperiment : public ::testing::Test {
protected:
    DominanceExperiment() : world({"00000", "00000", "00000"}) {
        auto* table = new TStringDictionary(15);
        the_Species->classVars.atKeyPut("DinoQueenAgent", table);
        for (const auto& [name, value] :
             std::vector<std::pair<std::string, double>>{{"maxFoodLevel", 100},
                                                         {"maxCureLevel", 40},
                                                         {"maturingTimeBase", 1e6},
                                                         {"layEggsTime", 300},
                                                         {"inhibitStrength", 1000},
                                                         {"minLayEggsTime", 100},
                                                         {"ovarianMaturingTime", 1000}})
            table->atKeyPut(name, value);
    }

    DinoQueenAgent* queen(long interval, int lineage, bool fecondated, int x) {
        auto* queen =
            static_cast<DinoQueenAgent*>(the_Species->newAgentFromClass("DinoQueenAgent", 0));
        queen->layEggsInterval = interval;
        queen->lineage = lineage;
        queen->isFecondated = fecondated;
        return world.put(queen, x, 1);
    }

    ExperimentWorld world;
};

TEST_F(DominanceExperiment, EachSavingListsTheDominanceQueensInIndexOrder) {
    queen(250, 7, true, 1);
    world.put(newAgent<Walker>("AntAgent", "ant"), 2, 1); // index 2, not a queen
    queen(180, 3, false, 3);
    queen(400, 9, false, 4);
    world.record({{sv_hierarchy, 1}});
    world.name("trial");
    // At cycle 1 the queens have joined the scheduler but not acted yet.
    world.cycles(1);
    const std::string expected =
        "/Experiment:trial, Trial run\r\n/Frequency: 1 cycles\r\n" + testDateLine + "\r\n" +
        "/Format of the File:\r\n"
        "/One line per dominance queen at each saving, in the order of their indices:\r\n"
        "/TIME;INDEX;LAYING INTERVAL;OVARIAN STATE;FECONDATED;LINEAGE\r\n"
        "/INDEX is the queen's column in the files of the moving agents\r\n"
        "/LAYING INTERVAL is in cycles: the shorter it is, the higher the queen ranks\r\n"
        "/OVARIAN STATE is the inhibition strength divided by the laying interval, rounded\r\n"
        "/FECONDATED is 1 for the queen that lays eggs, 0 for a virgin queen\r\n"
        "/LINEAGE is the queen's own lineage number\r\n"
        // 1000 / 180 rounds to 6, 1000 / 400 to the even 2.
        "1;1;250;4;1;7\r\n"
        "1;3;180;6;0;3\r\n"
        "1;4;400;2;0;9\r\n";
    EXPECT_EQ(test::readFile(world.expFile("trial", "hierarch.001")), expected);
}

} // namespace
} // namespace volmi
