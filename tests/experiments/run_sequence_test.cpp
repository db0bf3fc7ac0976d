// The runs of a series: each run restarts from the seed with the next run
// number and its own files, and the program is asked to end after the last.
#include "colony/food/food_agent.h"
#include "experiment_world.h"
#include "foundations/text_utils.h"
#include "test_agents.h"

#include <gtest/gtest.h>

#include <sstream>

namespace volmi {
namespace {

using testing::ExperimentWorld;
using testing::Figure;

// Runs cycles until the program is asked to end, at most `limit` cycles.
int runUntilQuit(ExperimentWorld& world, int limit) {
    int cycles = 0;
    while (world.platform.quitTimes.empty() && cycles < limit) {
        world.cycles(1);
        ++cycles;
    }
    return cycles;
}

// The lines of a data file that are records, not comments.
std::vector<std::string> records(const std::filesystem::path& file) {
    std::istringstream in(test::readFile(file));
    std::vector<std::string> found;
    for (std::string line; std::getline(in, line);)
        if (!line.starts_with("/"))
            found.push_back(line);
    return found;
}

struct SeriesCase {
    int repeat;
    int runs;
};

TEST(RunSequence, ASeriesRestartsFromTheSeedWithTheNextRunNumberThenEnds) {
    for (const SeriesCase& c : {SeriesCase{3, 3}, SeriesCase{0, 1}, SeriesCase{1, 1}}) {
        SCOPED_TRACE("repeat " + std::to_string(c.repeat));
        ExperimentWorld world({"0000", "0040"});
        world.put(newAgent<FoodAgent>(20), 2, 1);
        world.record({{sv_fileOut, 500}, {sv_demography, 100}});
        world.manager().expDuration = 1000;
        world.manager().expRepeat = c.repeat;
        world.name("series");
        ASSERT_TRUE(world.manager().saveFirstSituation());
        // An action installed after "Saving data": the end of a run must not
        // fire it at the start of the next one; the last run ends its cycle.
        std::vector<long> probe;
        world.scheduler().installAction(500, "Probe", [&] { probe.push_back(globalTime); });

        EXPECT_EQ(runUntilQuit(world, 10000), 1000 * c.runs);
        EXPECT_EQ(world.platform.quitTimes, std::vector<long>{1000});
        EXPECT_EQ(world.manager().currentExpIndex, c.runs);
        std::vector<long> expectedProbe(c.runs, 500);
        expectedProbe.push_back(1000);
        EXPECT_EQ(probe, expectedProbe);
        for (int run = 1; run <= c.runs; ++run) {
            const std::string number = IntToPChar(run, 3);
            const std::vector<std::string> demography =
                records(world.expFile("series", "demograp." + number));
            ASSERT_EQ(demography.size(), 10u) << "run " << run;
            EXPECT_EQ(demography.back(), "1000;0;0;0;0;0\r");
            const std::string simulation =
                test::readFile(world.expFile("series", "simul" + number + ".exp"));
            EXPECT_NE(simulation.find("Simulation Index = " + std::to_string(run) + "\r\n"),
                      std::string::npos);
            // The seed's food item comes back in every run, once.
            const std::size_t food = simulation.find("Class FoodAgent");
            EXPECT_NE(food, std::string::npos);
            EXPECT_EQ(simulation.find("Class FoodAgent", food + 1), std::string::npos);
        }
        EXPECT_FALSE(fileExists(world.expFile("series", "demograp." + IntToPChar(c.runs + 1, 3))));
    }
}

TEST(RunSequence, UntilQueensDeathEndsAtTheFirstSavingCycleWithoutAQueen) {
    ExperimentWorld world({"000"});
    // Dies during cycle 250: still counted at that cycle, gone at 251.
    world.put(newAgent<Figure>("QueenAgent", "queen", 249), 1, 1);
    world.record({{sv_demography, 100}});
    world.manager().expDuration = -1;
    world.manager().expRepeat = 0;
    world.name("queen");
    runUntilQuit(world, 2000);
    EXPECT_EQ(world.platform.quitTimes, std::vector<long>{300});
    EXPECT_EQ(records(world.expFile("queen", "demograp.001")),
              (std::vector<std::string>{"100;1;0;0;0;0\r", "200;1;0;0;0;0\r", "300;0;0;0;0;0\r"}));
}

TEST(RunSequence, AMissingSeedEndsTheSeriesWithAMessage) {
    ExperimentWorld world({"000"});
    world.record({{sv_demography, 100}});
    world.manager().expDuration = 200;
    world.manager().expRepeat = 5;
    world.name("noseed");
    runUntilQuit(world, 2000);
    EXPECT_EQ(world.platform.quitTimes, std::vector<long>{200});
    ASSERT_EQ(world.platform.shown.size(), 1u);
    EXPECT_TRUE(world.platform.shown[0].starts_with("error: The series of runs stops: "));
    EXPECT_NE(world.platform.shown[0].find("seed.exp"), std::string::npos);
}

TEST(RunSequence, OpenSaveDialogRunsTheDialogThenFollowsTheSettings) {
    ExperimentWorld world({"000"});
    world.record({{sv_fileOut, 400}});
    world.manager().expShortName = "trial";
    runExpDialog = [&] { world.manager().toSave[sv_fileOut].frequency = 300; };
    world.manager().openSaveDialog();
    runExpDialog = nullptr;
    EXPECT_EQ(world.manager().minFrequency, 300);
    EXPECT_EQ(world.platform.windowTitle, "EXPERIMENT: trial");
}

} // namespace
} // namespace volmi
