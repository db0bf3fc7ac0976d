// volmi-batch create as a researcher goes on from it: food placed by hand
// lasts as the food supply's does, and an experiment just made, whose files
// hold no run yet, takes --set in every process of a job array.
#include "batch/batch_tool.h"

#include <gtest/gtest.h>

#include <regex>

namespace volmi::batch {
namespace {

using namespace testing;

Outcome createTrial(const ProgramDir& dir, const std::vector<std::string>& places) {
    std::vector<std::string> args = {"--seed",  "5",       "create", "--species", "default",
                                     "--nest",  "default", "--name", "trial",     "--duration",
                                     "20",      "--repeat", "2"};
    for (const std::string& place : places)
        args.insert(args.end(), {"--place", place});
    return runTool(dir, args);
}

// The food level of every food item of a situation file, in its order.
std::vector<std::string> foodLevels(const fs::path& file) {
    const std::string text = test::readFile(file);
    static const std::regex item("Class FoodAgent\r\n(?:[^\r]*\r\n)*?Food Level = ([^\r]*)\r\n");
    std::vector<std::string> levels;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), item);
         it != std::sregex_iterator(); ++it)
        levels.push_back((*it)[1]);
    return levels;
}

TEST(CreateCommand, FoodPlacedByHandHoldsWhatTheSupplyBringsAndLasts) {
    ProgramDir dir;
    const Outcome made = createTrial(dir, {"queen@3,5", "worker*4", "FoodAgent@4,4*3"});
    ASSERT_EQ(made.status, 0) << made.err;
    const fs::path trial = dir.experiment("trial");
    const std::vector<std::string> levels = foodLevels(trial / "seed.exp");
    // Three by hand, and the supply's for five adults.
    ASSERT_GT(levels.size(), 3u);
    for (const std::string& level : levels)
        EXPECT_EQ(level, " 4.00000000000000E+0001");

    const Outcome ran = runTool(dir, {"--seed", "1", "run", (trial / "seed.exp").string(),
                                      "--runs", "1", "--duration", "3", "--record",
                                      "situation=3", "--quiet"});
    ASSERT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(foodLevels(trial / "simul001.exp").size(), levels.size());
}

TEST(CreateCommand, AnExperimentJustMadeTakesSetInEveryTaskOfAJobArray) {
    ProgramDir dir;
    ASSERT_EQ(createTrial(dir, {"queen@3,5", "worker*4"}).status, 0);
    const fs::path seed = dir.experiment("trial") / "seed.exp";
    for (const char* run : {"1", "2"}) {
        const Outcome outcome =
            runTool(dir, {"--seed", "1", "run", seed.string(), "--run", run, "--set",
                          "AntAgent.voracity=0.005", "--quiet"});
        EXPECT_EQ(outcome.status, 0) << run << ": " << outcome.err;
    }
    EXPECT_NE(test::readFile(seed).find("AntAgent.voracity =  5.0E-0003"), std::string::npos);
    EXPECT_EQ(manifestOf(dir.experiment("trial")).size(), 2u);
    // Once a run has made its files, the seed stays as they were made from.
    const Outcome refused = runTool(dir, {"--seed", "1", "run", seed.string(), "--run", "1",
                                          "--set", "AntAgent.voracity=0.006", "--overwrite"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("whose runs were made from it as it is"), std::string::npos)
        << refused.err;
}

} // namespace
} // namespace volmi::batch
