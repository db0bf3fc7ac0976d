// volmi-batch sweep and run --set as a researcher runs them: names and values
// the species does not hold are refused before anything is written; every
// point is an experiment exp/NAME/pNNN/ whose seed holds its changes and
// that run goes on with; the grid is recorded in sweep.csv and another grid
// does not mix with it; and a sweep gives the same files whether it runs in
// one go, is interrupted and resumed, or is spread run by run over processes.
#include "batch/sweep/sweep_grid.h"
#include "batch/batch_tool.h"
#include "colony/species/species.h"
#include "experiments/manager/exp_manager.h"
#include "experiments/situation/situation_state.h"
#include "foundations/display.h"
#include "kernel/agent.h"
#include "kernel/scheduler.h"
#include "kernel/simulation.h"
#include "batch/program_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <regex>
#include <sstream>

namespace volmi::batch {
namespace {

using namespace testing;

std::string seedOf(const ProgramDir& dir) {
    return (dir.experiment("default") / "seed.exp").string();
}

// A sweep of the default experiment; `more` comes after the grid.
std::vector<std::string> sweepOf(const ProgramDir& dir, const std::vector<std::string>& grid,
                                 const std::vector<std::string>& more) {
    // The experiment's name is element 5, and tests that want another folder than exp/sw replace
    // args[5]. Anything put before it here would break them.
    std::vector<std::string> args = {"--seed", "8", "sweep", seedOf(dir), "--name", "sw"};
    // A --set for each setting; with several, the sweep crosses their values.
    for (const std::string& setting : grid)
        args.insert(args.end(), {"--set", setting});
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

const std::vector<std::string> shortRuns = {
    "--runs", "1", "--duration", "40", "--record", "demography=10", "--quiet"};

// Each file of the sweep's folder, of a point's and of a run's tables, by
// its path below exp/sw.
Files sweepFiles(const ProgramDir& dir) {
    Files files;
    const fs::path sweep = dir.experiment("sw");
    // The sweep's own folder comes first because the iterator gives only what lies below it.
    std::vector<fs::path> folders = {sweep};
    for (const auto& entry : fs::recursive_directory_iterator(sweep))
        if (entry.is_directory())
            folders.push_back(entry.path());
    for (const fs::path& folder : folders)
        for (const auto& [name, text] : filesOf(folder))
            if (!fs::is_directory(folder / name))
                files[fs::relative(folder / name, sweep).string()] = text;
    return files;
}

class SweepCommand : public ::testing::Test {
protected:
    // Loads a situation file in this process, as a run of it would.
    void load(const fs::path& file) {
        // A new manager for each load. The situation to read is taken from the sv_fileOut entry of
        // toSave, so that has to be set before loadSituation.
        The_Manager = std::make_unique<TExpManager>();
        The_Manager->toSave[sv_fileOut].dataFile = file;
        LoadError error;
        // A failure leaves only this helper: the test that called it goes on.
        ASSERT_TRUE(The_Manager->loadSituation(&error)) << error.message();
    }

    // The tasks of that name of the agents of that class in the simulation loaded.
    static std::vector<const Task*> agentTasks(const std::string& cls, const std::string& task) {
        // The pointers are to tasks of the loaded simulation, so they are for use before
        // destroySimulation. Agents without tasks, or without this one, are passed over.
        std::vector<const Task*> tasks;
        for (const auto* list : {&The_Scheduler->activeAgents, &The_Scheduler->addedAgents})
            for (Agent* agent : *list) {
                auto* kernel = dynamic_cast<TKernelAgent*>(agent);
                if (!kernel || kernel->myClass() != cls || !kernel->tasks)
                    continue;
                if (const Task* own = kernel->tasks->atKey(TKey(task)))
                    tasks.push_back(own);
            }
        return tasks;
    }

    testing::ProgramState programState; // put back when the test ends
};

TEST_F(SweepCommand, RefusesWhatTheSpeciesDoesNotHoldBeforeMakingAFolder) {
    struct Case {
        const char* setting;
        const char* problem;
    };
    // A name has the form Class.variable or Class:task.variable, and a misspelling in any of the
    // three parts has to bring up the closest known name. Where two values are given, one that
    // cannot be held refuses the whole sweep, as 101 does beside 3.
    const Case cases[] = {
        {"AntAgent.voracty=0.1", "the closest known name is \"AntAgent.voracity\""},
        {"AntAgent:hungryLarva.wieght=2", "closest known name is \"AntAgent:hungryLarva.weight\""},
        {"AntAgent:hungryLarva.activityDecrement=2",
         "closest known name is \"AntAgent:hungryLarva.activityLevelDecrement\""},
        {"AntAgent:hungryLarv.weight=2", "closest known name is \"AntAgent:hungryLarva.weight\""},
        {"AntAgent.layEggsTimeDelta=2", "is not a class variable"},
        {"Simulation.foodPerAgent=3,101", "beyond what it can hold"},
        {"AntAgent.maturingTimeBase=250,255",
         "two significant digits, and would read it back as 260"},
        {"AntAgent:hungryLarva.weight=0.0005", "three decimals, and would read it back as 0.001"},
        // Values that single precision, or the file's form, would not keep.
        {"AntAgent.voracity=1e-320", "too near 0 for a number of the species"},
        {"AntAgent:hungryAnt.weight=1e300", "beyond what a number of the species holds"},
        {"AntAgent:hungryAnt.weight=-1e39", "beyond what a number of the species holds"},
        {"AntAgent:hungryAnt.weight=16777217", "it would hold 16777216"},
        {"AntAgent:hungryAnt.weight=0.5,1e-20", "three decimals, and would read it back as 0"},
    };
    ProgramDir dir;
    // The cases can share one folder because none of them may leave exp/sw behind, which is
    // checked after each.
    for (const Case& c : cases) {
        const Outcome outcome = runTool(dir, sweepOf(dir, {c.setting}, shortRuns));
        EXPECT_EQ(outcome.status, 2) << c.setting;
        EXPECT_NE(outcome.err.find(c.problem), std::string::npos)
            << c.setting << ": " << outcome.err;
        EXPECT_FALSE(fs::exists(dir.experiment("sw"))) << c.setting;
    }
}

TEST_F(SweepCommand, ADesignFileGivesThePointsAndWhatTheSeedCannotHoldIsNamedByItsLine) {
    ProgramDir dir;
    // The file is written anew for each call and named without a folder, so the tool has to find
    // it in the program's folder.
    const auto withDesign = [&](const std::string& text, const std::string& name) {
        test::writeFile(dir.path() / "points.csv", text);
        std::vector<std::string> args = {"--seed", "8",  "sweep",    seedOf(dir),
                                         "--name", name, "--design", "points.csv"};
        args.insert(args.end(), shortRuns.begin(), shortRuns.end());
        return runTool(dir, args);
    };
    // Rows are points as they stand, neither sorted nor crossed: two voracities and two weights
    // would cross to four points, but the three rows give three, in the order of the file.
    const Outcome made = withDesign(
        "AntAgent.voracity,AntAgent:hungryLarva.weight\n0.003,0.5\n0.001,0.25\n0.003,0.25\n", "sw");
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(test::readFile(dir.experiment("sw") / "sweep.csv"),
              "point,folder,AntAgent.voracity,AntAgent:hungryLarva.weight\n"
              "1,p001,0.003,0.5\n2,p002,0.001,0.25\n3,p003,0.003,0.25\n");
    const char* const weights[] = {"0.5", "0.25", "0.25"};
    for (int point = 1; point <= 3; ++point) {
        const std::string parameters =
            test::readFile(dir.experiment("sw") / pointFolder(point) / "parameters.csv");
        // The line breaks at both ends make the whole row match, so a longer number that starts
        // with the same digits would not pass.
        EXPECT_NE(parameters.find(std::string("\nAntAgent:hungryLarva.weight,") +
                                  weights[point - 1] + "\n"),
                  std::string::npos)
            << point;
    }
    struct Case {
        const char* text;
        const char* problem;
    };
    const Case cases[] = {
        {"AntAgent.voracty\n0.002\n", "points.csv:1: \"AntAgent.voracty\" is not a class variable"},
        {"AntAgent.voracity\n0.002\n0.0021234\n", "points.csv:3: AntAgent.voracity=0.0021234: "},
        {"AntAgent.voracity,Simulation.foodPerAgent\n0.002,1\n0.003\n",
         "points.csv:3: 1 cells where the header has 2"},
        {"", "points.csv: empty"},
    };
    for (const Case& c : cases) {
        const Outcome refused = withDesign(c.text, "bad");
        EXPECT_EQ(refused.status, 2) << c.text;
        EXPECT_NE(refused.err.find(c.problem), std::string::npos) << c.text << ": " << refused.err;
        EXPECT_FALSE(fs::exists(dir.experiment("bad"))) << c.text;
    }
}

TEST_F(SweepCommand, ASampleIsDrawnAgainFromItsSeedIntoSweepCsv) {
    ProgramDir dir;
    const auto sample = [&](const std::string& name, const std::vector<std::string>& seed) {
        // The grid has 7 voracities and 9 food values, 63 points if crossed, of which the sample
        // takes 3.
        std::vector<std::string> args =
            sweepOf(dir, {"AntAgent.voracity=0.001:0.004:0.0005", "Simulation.foodPerAgent=1:9:1"},
                    shortRuns);
        // Element 5 is the name that sweepOf puts in; each sample needs a folder of its own.
        args[5] = name;
        args.insert(args.end(), {"--sample", "lhs:3"});
        args.insert(args.end(), seed.begin(), seed.end());
        const Outcome outcome = runTool(dir, args);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        return test::readFile(dir.experiment(name) / "sweep.csv");
    };
    // --seed 8 draws the sample when no --sample-seed is given.
    const std::string drawn = sample("a", {});
    // Four line ends: the header and the three points drawn.
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), '\n'), 4) << drawn;
    EXPECT_EQ(sample("b", {"--sample-seed", "8"}), drawn);
    EXPECT_NE(sample("c", {"--sample-seed", "9"}), drawn);
    // The drawn design, given back as a design file, makes the same points.
    fs::copy_file(dir.experiment("a") / "sweep.csv", dir.path() / "drawn.csv");
    // The copied table still has its point and folder columns. That the new sweep.csv comes out
    // the same shows they are not taken for variables.
    std::vector<std::string> again = {"--seed", "8", "sweep",    seedOf(dir),
                                      "--name", "d", "--design", "drawn.csv"};
    again.insert(again.end(), shortRuns.begin(), shortRuns.end());
    ASSERT_EQ(runTool(dir, again).status, 0);
    EXPECT_EQ(test::readFile(dir.experiment("d") / "sweep.csv"), drawn);
    for (int point = 1; point <= 3; ++point) {
        const fs::path folder = pointFolder(point);
        // Equal tables alone would not show that the values reached the points, so the parameters
        // written for each are compared as well.
        EXPECT_TRUE(test::readFile(dir.experiment("d") / folder / "parameters.csv") ==
                    test::readFile(dir.experiment("a") / folder / "parameters.csv"))
            << point;
    }
}

TEST_F(SweepCommand, EachPointIsAnExperimentWhoseSeedHoldsItsChanges) {
    ProgramDir dir;
    // The range is first:last:step, so 2.5:7:4.5 gives 2.5 and 7. The setting given last changes
    // fastest, which fixes what each folder number stands for: p002 has the first voracity and the
    // second threshold.
    const Outcome outcome = runTool(
        dir,
        sweepOf(dir, {"AntAgent.voracity=0.001,0.004", "AntAgent:hungryLarva.threshold=2.5:7:4.5"},
                shortRuns));
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(test::readFile(dir.experiment("sw") / "sweep.csv"),
              "point,folder,AntAgent.voracity,AntAgent:hungryLarva.threshold\n"
              "1,p001,0.001,2.5\n"
              "2,p002,0.001,7\n"
              "3,p003,0.004,2.5\n"
              "4,p004,0.004,7\n");
    for (const char* point : {"p001", "p002", "p003", "p004"}) {
        const fs::path folder = dir.experiment("sw") / point;
        EXPECT_TRUE(fs::exists(folder / "demograp.001")) << point;
        EXPECT_EQ(manifestOf(folder).size(), 1u) << point;
    }

    // p004 has the second value of both settings, so one load shows that the two changes reached
    // the same seed.
    load(dir.experiment("sw") / "p004" / "seed.exp");
    // Compared with a float, since the species holds single precision and the double 0.004 is a
    // slightly different number.
    EXPECT_EQ(the_Species->giveValFor("AntAgent", "voracity"), 0.004f);
    // Queens hold their own value, which the workers' does not change.
    EXPECT_EQ(the_Species->giveValFor("QueenAgent", "voracity"), 0.002f);
    const Task* species =
        the_Species->classTasks.atKey(TKey("AntAgent"))->atKey(TKey("hungryLarva"));
    // The starting threshold has to change along with the current one, and below so do the
    // thresholds of the workers already in the colony, which hold tasks of their own.
    EXPECT_EQ(species->threshold, 7.0f);
    EXPECT_EQ(species->initialThreshold, 7.0f);
    const std::vector<const Task*> workers = agentTasks("AntAgent", "hungryLarva");
    // Asserting the number first keeps the loop from passing on an empty list.
    ASSERT_EQ(workers.size(), 40u);
    for (const Task* task : workers)
        EXPECT_EQ(task->threshold, 7.0f);
    for (const Task* task : agentTasks("QueenAgent", "hungryLarva"))
        EXPECT_EQ(task->threshold, 1.0f);
    destroySimulation();

    // A point goes on as any experiment does.
    const Outcome more = runTool(
        dir, {"--seed", "8", "run", (dir.experiment("sw") / "p004" / "seed.exp").string(), "--runs",
              "2", "--duration", "40", "--record", "demography=10", "--resume", "--quiet"});
    EXPECT_EQ(more.status, 0) << more.err;
    EXPECT_EQ(manifestOf(dir.experiment("sw") / "p004").size(), 2u);
}

// A worker variable that the species does not hold reaches the queens of
// every point, as a species file giving the workers' line alone would (they
// used to keep the first point's value at every point); a point that sets
// the queens' own keeps it.
TEST_F(SweepCommand, QueensInheritANewWorkerVariableAtEveryPoint) {
    // The queens' setting has a single value, so both rounds have two points and p001 and p002
    // stand for the same worker values, 2 and 5.
    for (const bool queensSet : {false, true}) {
        ProgramDir dir;
        std::vector<std::string> grid = {"AntAgent.restAtWorkSite=2,5"};
        if (queensSet)
            grid.push_back("QueenAgent.restAtWorkSite=0");
        // One cycle is enough, as only the seeds are read afterwards.
        const Outcome outcome =
            runTool(dir, sweepOf(dir, grid, {"--runs", "1", "--duration", "1", "--quiet"}));
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        const double workers[] = {2, 5};
        for (int point = 1; point <= 2; ++point) {
            load(dir.experiment("sw") / pointFolder(point) / "seed.exp");
            const double value = workers[point - 1];
            EXPECT_EQ(the_Species->giveValFor("AntAgent", "restAtWorkSite"), value) << point;
            // Without a setting of their own the queens must follow the point, 2 and then 5; with
            // one they stay at 0 at both points.
            EXPECT_EQ(the_Species->giveValFor("QueenAgent", "restAtWorkSite"),
                      queensSet ? 0.0 : value)
                << point << " " << queensSet;
            destroySimulation();
        }
    }
}

// Numbers this small show up a fixed tolerance: one fit for everyday values would take the whole
// range for a single point or for 0. A task's weight of 1e-20 is refused above for its three
// decimals, but this class variable has to keep it.
TEST_F(SweepCommand, EveryValueOfARangeOfTinyNumbersReachesItsPointsSeed) {
    ProgramDir dir;
    const Outcome outcome = runTool(dir, sweepOf(dir, {"AntAgent.voracity=1e-20:3e-20:1e-20"},
                                                 {"--runs", "1", "--duration", "1", "--quiet"}));
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(test::readFile(dir.experiment("sw") / "sweep.csv"),
              "point,folder,AntAgent.voracity\n1,p001,1e-20\n2,p002,2e-20\n3,p003,3e-20\n");
    const float values[] = {1e-20f, 2e-20f, 3e-20f};
    for (int point = 1; point <= 3; ++point) {
        load(dir.experiment("sw") / pointFolder(point) / "seed.exp");
        // An exact comparison, so the text in the seed has to read back as the very same float.
        EXPECT_EQ(the_Species->giveValFor("AntAgent", "voracity"), values[point - 1]) << point;
        destroySimulation();
    }
}

TEST_F(SweepCommand, APointOfTheSeedsOwnValueRunsAsItsSeedDoes) {
    ProgramDir dir;
    const std::vector<std::string> runs = {
        "--runs", "2", "--duration", "300", "--record", "demography=50,taskfreq=100", "--quiet"};
    // Setting the variable to the value it already has should change nothing in the runs, so
    // differences below would come from the sweep itself.
    const Outcome swept = runTool(dir, sweepOf(dir, {"AntAgent.voracity=0.002"}, runs));
    ASSERT_EQ(swept.status, 0);
    std::vector<std::string> plain = {"--seed", "8", "run", seedOf(dir)};
    plain.insert(plain.end(), runs.begin(), runs.end());
    const Outcome ran = runTool(dir, plain);
    ASSERT_EQ(ran.status, 0);
    // The point's report ends with the indices of its runs, as the run's does.
    const std::string indices = ran.out.substr(ran.out.find("\nrun 1: "));
    // Makes sure the piece cut out holds the series' line as well as those of the runs, so that
    // the comparison with the end of the sweep's report covers both.
    EXPECT_NE(indices.find("\nseries: "), std::string::npos) << ran.out;
    EXPECT_EQ(swept.out.substr(swept.out.size() - indices.size()), indices) << swept.out;
    Files point = filesOf(dir.experiment("sw") / "p001");
    Files seed = filesOf(dir.experiment("default"));
    for (const char* name : {"demograp.001", "demograp.002", "taskfreq.002", "manifest.csv"}) {
        // Data files name their experiment on their first line.
        auto withoutName = [](const std::string& text) { return text.substr(text.find('\n')); };
        // The point's seed is a file of its own (its name, its comment), with
        // a checksum of its own: the one before the cycles of a row.
        auto withoutSeedChecksum = [](const std::string& text) {
            // A row with ",0123456789abcdef,300,duration," becomes ",300,duration,". The checksum
            // goes only where cycles and the word duration follow it, so other fields are still
            // compared, and text without that pattern is left as it is.
            return std::regex_replace(text, std::regex(",[0-9a-f]{16}(,[0-9]+,duration,)"), "$1");
        };
        EXPECT_EQ(withoutSeedChecksum(withoutName(point.at(name))),
                  withoutSeedChecksum(withoutName(seed.at(name))))
            << name;
    }
}

// Specialists are taken out of every run of every point as they are out of
// the run of a seed; a task the workers lack is refused before any folder.
TEST_F(SweepCommand, RemovesSpecialistsFromEveryPointAsRunDoes) {
    ProgramDir dir;
    // Recording every 100 cycles up to 8100 leaves room after the removal at 8000 for its effect
    // to be seen.
    const std::vector<std::string> runs = {"--runs", "1", "--duration", "8100", "--record",
                                           "demography=100", "--quiet"};
    const std::vector<std::string> removal = {"--remove-specialists", "food@8000"};
    std::vector<std::string> removing = runs;
    removing.insert(removing.end(), removal.begin(), removal.end());
    ASSERT_EQ(runTool(dir, sweepOf(dir, {"AntAgent.voracity=0.002"}, removing)).status, 0);
    std::vector<std::string> plainRun = {"--seed", "8", "run", seedOf(dir)};
    plainRun.insert(plainRun.end(), removing.begin(), removing.end());
    ASSERT_EQ(runTool(dir, plainRun).status, 0);
    std::vector<std::string> keeping = sweepOf(dir, {"AntAgent.voracity=0.002"}, runs);
    // The sweep without removal goes to exp/kept, beside the other and not over it.
    keeping[5] = "kept";
    ASSERT_EQ(runTool(dir, keeping).status, 0);

    auto demography = [&](const std::string& folder) {
        const std::string text = test::readFile(dir.path() / "exp" / folder / "demograp.001");
        return text.substr(text.find('\n')); // the first line names the experiment
    };
    EXPECT_EQ(demography("sw/p001"), demography("default"));
    // Without this the equality above would also hold if both commands ignored the option.
    EXPECT_NE(demography("sw/p001"), demography("kept/p001"));

    std::vector<std::string> unknown = sweepOf(dir, {"AntAgent.voracity=0.002"}, runs);
    unknown[5] = "fly";
    unknown.insert(unknown.end(), {"--remove-specialists", "fly@50"});
    const Outcome refused = runTool(dir, unknown);
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("no work task named fly"), std::string::npos) << refused.err;
    // The folder would have the sweep's name, which here is fly as well.
    EXPECT_FALSE(fs::exists(dir.experiment("fly")));
}

TEST_F(SweepCommand, AnotherGridDoesNotMixWithTheOneInTheFolder) {
    ProgramDir dir;
    const std::vector<std::string> grid = {"AntAgent.voracity=0.001,0.003"};
    ASSERT_EQ(runTool(dir, sweepOf(dir, grid, shortRuns)).status, 0);
    const std::string table = test::readFile(dir.experiment("sw") / "sweep.csv");

    // The same grid is not taken for another one: it passes that check and is refused for its
    // finished run, as neither --resume nor --overwrite is given.
    const Outcome again = runTool(dir, sweepOf(dir, grid, shortRuns));
    EXPECT_EQ(again.status, 2);
    EXPECT_NE(again.err.find("run 001 of sw/p001 has been run already"), std::string::npos)
        << again.err;

    // The new value goes in the middle, so p002 would change from 0.003 to 0.002 and p003 would
    // take 0.003. Mixed with the first sweep, the run already in p002 would stand under the wrong
    // value.
    const std::vector<std::string> other = {"AntAgent.voracity=0.001,0.002,0.003"};
    const Outcome refused = runTool(dir, sweepOf(dir, other, shortRuns));
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("holds another grid"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("--overwrite"), std::string::npos) << refused.err;
    // The refusal has to leave the first sweep as it was: the same table, and no folder for the
    // third point.
    EXPECT_EQ(test::readFile(dir.experiment("sw") / "sweep.csv"), table);
    EXPECT_FALSE(fs::exists(dir.experiment("sw") / "p003"));

    std::vector<std::string> overwrite = shortRuns;
    overwrite.push_back("--overwrite");
    const Outcome replaced = runTool(dir, sweepOf(dir, other, overwrite));
    EXPECT_EQ(replaced.status, 0) << replaced.err;
    EXPECT_NE(test::readFile(dir.experiment("sw") / "sweep.csv").find("\n3,p003,0.003\n"),
              std::string::npos);
    // The table could be new while the seed is old, so p002 is loaded to see that its seed was
    // replaced too.
    load(dir.experiment("sw") / "p002" / "seed.exp");
    EXPECT_EQ(the_Species->giveValFor("AntAgent", "voracity"), 0.002f);
}

TEST_F(SweepCommand, SetOnRunChangesTheSeedOnlyOfAnExperimentWithoutRuns) {
    ProgramDir dir;
    auto runWith = [&](const std::string& file, std::vector<std::string> more) {
        std::vector<std::string> args = {"--seed", "2",          "run", file,     "--runs",
                                         "1",      "--duration", "20",  "--quiet"};
        args.insert(args.end(), more.begin(), more.end());
        return runTool(dir, args);
    };
    // The value is read before the simulation is taken down, since the species goes with what was
    // loaded.
    auto voracity = [&](const fs::path& seed) {
        load(seed);
        const double value = the_Species->giveValFor("AntAgent", "voracity");
        destroySimulation();
        return value;
    };
    const fs::path seed = seedOf(dir);
    struct Case {
        std::vector<std::string> args;
        int status;
        float voracity; // in the seed afterwards
        const char* says;
    };
    // The cases build on one another and their order matters. The first sets 0.005 and makes a
    // run; from then on 0.006 is refused until --overwrite is given without --run, while the same
    // 0.005 with --resume is accepted. The last three are refused and must leave the 0.006 in
    // place.
    const Case cases[] = {
        {{"--set", "AntAgent.voracity=0.005"}, 0, 0.005f, "duration"},
        {{"--set", "AntAgent.voracity=0.006"}, 2, 0.005f, "--overwrite"},
        {{"--set", "AntAgent.voracity=0.005", "--resume"}, 0, 0.005f, "nothing to run"},
        {{"--set", "AntAgent.voracity=0.006", "--overwrite", "--run", "1"},
         2,
         0.005f,
         "without --run"},
        {{"--set", "AntAgent.voracity=0.006", "--overwrite"}, 0, 0.006f, "duration"},
        {{"--set", "AntAgent.voracity=0.01,0.02"}, 2, 0.006f, "volmi-batch sweep"},
        {{"--set", "AntAgent.voracityy=0.01"}, 2, 0.006f, "\"AntAgent.voracity\""},
        {{"--set", "AntAgent.voracity=1e-320"}, 2, 0.006f, "too near 0"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = runWith(seed.string(), c.args);
        EXPECT_EQ(outcome.status, c.status) << c.args[1] << ": " << outcome.err;
        // Successes are reported on one stream and refusals on the other, so the text is looked
        // for in both together.
        EXPECT_NE((outcome.out + outcome.err).find(c.says), std::string::npos)
            << c.args[1] << ": " << outcome.out << outcome.err;
        EXPECT_EQ(voracity(seed), c.voracity) << c.args[1];
    }
    // simul001.exp is a simulation under way, not a seed, so --set has nothing to change before
    // its start.
    const Outcome snapshot = runWith((dir.experiment("default") / "simul001.exp").string(),
                                     {"--set", "AntAgent.voracity=0.005"});
    EXPECT_EQ(snapshot.status, 2);
    EXPECT_NE(snapshot.err.find("a simulation file goes on"), std::string::npos) << snapshot.err;

    // A situation from outside exp is run under the name given, and the change is looked for in
    // the seed of that new experiment.
    const Outcome predefined = runWith((dir.path() / "private" / "mature.exp").string(),
                                       {"--name", "m", "--set", "AntAgent.voracity=0.007"});
    EXPECT_EQ(predefined.status, 0) << predefined.err;
    EXPECT_EQ(voracity(dir.experiment("m") / "seed.exp"), 0.007f);
}

// Two names over 3 x 2 points of 3 runs each, four runs at a time.
std::vector<std::string> eighteenRuns(const ProgramDir& dir, const std::vector<std::string>& more) {
    // No --quiet here: the test that interrupts the sweep counts the lines that tell of ended
    // runs.
    std::vector<std::string> args = {"--runs", "3",        "--duration",
                                     "3000",   "--record", "demography=500,taskfreq=1000"};
    args.insert(args.end(), more.begin(), more.end());
    return sweepOf(dir,
                   {"AntAgent.voracity=0.001:0.003:0.001", "AntAgent:hungryLarva.weight=0.01,0.05"},
                   args);
}

class SweepRuns : public SweepCommand {
protected:
    // The sweep never stopped, run once for every test.
    static void SetUpTestSuite() {
        // gtest calls this once before the first test of the suite, so the 18 long runs are made
        // once and the tests only compare with them. They must not write to this folder or change
        // referenceFiles.
        reference = new ProgramDir;
        const Outcome outcome = runTool(*reference, eighteenRuns(*reference, {"--jobs", "4"}));
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        referenceFiles = sweepFiles(*reference);
    }
    static void TearDownTestSuite() {
        // referenceFiles keeps the text of the files in memory and does not need the folder.
        delete reference;
        reference = nullptr;
    }

    static ProgramDir* reference;
    static Files referenceFiles;
};

ProgramDir* SweepRuns::reference = nullptr;
Files SweepRuns::referenceFiles;

TEST_F(SweepRuns, InterruptedThenResumedGivesTheFilesOfASweepNeverStopped) {
    // Takes files exactly one folder down: the first slash is also the last, and there is one
    // (without a slash both searches give npos, which are equal too). So p001/seed.exp counts and
    // runs.csv does not. Of the tables, only the manifest counts.
    const auto isDataFile = [](const auto& file) {
        const std::string& name = file.first;
        return name.find('/') == name.rfind('/') && name.find('/') != std::string::npos &&
               (name.find(".csv") == std::string::npos || name.ends_with("manifest.csv"));
    };
    ASSERT_EQ(std::count_if(referenceFiles.begin(), referenceFiles.end(), isDataFile), 6 * 9)
        << "seed, manifest, kept options, 2 kinds x 3 runs a point";
    ProgramDir dir;
    RunningTool tool(dir, eighteenRuns(dir, {"--jobs", "4"}));
    // Three ended runs out of 18 mean that there is something to keep and something left to do
    // when the signal comes. An empty line would mean that the output is over, and waiting on
    // would not end.
    for (int ended = 0; ended < 3;) {
        const std::string line = tool.nextErrorLine();
        ASSERT_FALSE(line.empty()) << "the tool says nothing of the runs that end";
        if (line.find(" ended ") != std::string::npos)
            ++ended;
    }
    // The signal goes to the group, as Ctrl-C in a terminal does, so that the tool's child
    // processes get it too.
    tool.signalGroup(SIGINT);
    const Outcome stopped = tool.wait();
    // 130 is the usual shell status for an end by SIGINT: 128 + 2.
    EXPECT_EQ(stopped.status, 130) << stopped.err;
    EXPECT_NE(stopped.err.find("--resume to complete the sweep"), std::string::npos) << stopped.err;
    // The stopped sweep has to differ from the full one, or resuming it would prove nothing.
    EXPECT_NE(differences(sweepFiles(dir), referenceFiles), noFiles);

    const Outcome resumed = runTool(dir, eighteenRuns(dir, {"--jobs", "4", "--resume"}));
    EXPECT_EQ(resumed.status, 0) << resumed.err;
    // All files are compared now, the sweep's own tables included, not only those counted at the
    // start.
    EXPECT_EQ(differences(sweepFiles(dir), referenceFiles), noFiles);
}

TEST_F(SweepRuns, RunsTableHoldsEveryRunOfEveryPointWithItsValues) {
    std::istringstream runs(referenceFiles.at("runs.csv"));
    std::vector<std::string> rows;
    for (std::string row; std::getline(runs, row);)
        rows.push_back(row);
    ASSERT_EQ(rows.size(), 1u + 18u);
    EXPECT_TRUE(rows[0].starts_with(
        "experiment,point,AntAgent.voracity,AntAgent:hungryLarva.weight,run,seed,"))
        << rows[0];
    EXPECT_TRUE(rows[1].starts_with("sw,1,0.001,0.01,1,s")) << rows[1];
    // The last row is point 6, run 3, as 5 * 3 + 3 = 18. Four runs at a time may end in another
    // order, but the rows go by point and then by run.
    EXPECT_TRUE(rows[18].starts_with("sw,6,0.003,0.05,3,s")) << rows[18];
}

TEST_F(SweepRuns, RunKInItsOwnProcessCountsOverPointsAndTheirRuns) {
    ProgramDir dir;
    {
        // As a job array does: every run at once, each in a process of its own.
        std::vector<std::unique_ptr<RunningTool>> tools;
        // Run k belongs to point (k - 1) / 3 + 1 and is its run (k - 1) % 3 + 1: 5 gives point 2,
        // run 2, as the message below confirms. All 18 are started before the first is waited for,
        // so they compete for the same folders and tables.
        for (int k = 1; k <= 18; ++k)
            tools.push_back(std::make_unique<RunningTool>(
                dir, eighteenRuns(dir, {"--run", std::to_string(k)})));
        for (auto& tool : tools) {
            const Outcome outcome = tool->wait();
            EXPECT_EQ(outcome.status, 0) << outcome.err;
        }
    }
    // Compared once all have ended, whichever of them came last and wrote the tables.
    EXPECT_EQ(differences(sweepFiles(dir), referenceFiles), noFiles);
    const Outcome beyond = runTool(dir, eighteenRuns(dir, {"--run", "19"}));
    EXPECT_EQ(beyond.status, 2);
    EXPECT_NE(beyond.err.find("6 points of 3 runs are runs 1 to 18"), std::string::npos)
        << beyond.err;
    // A task given again once its run has ended says which run that is.
    const Outcome again = runTool(dir, eighteenRuns(dir, {"--run", "5", "--resume"}));
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.out.find("p002 run 2 of the sweep "), std::string::npos) << again.out;
    // Asking again for a finished run must not change a file.
    EXPECT_EQ(differences(sweepFiles(dir), referenceFiles), noFiles);
}

// A job array with a limit on the tasks at once (GNU parallel -j 4, xargs
// -P 4, Slurm's %4): the first tasks end before later points have folders.
TEST_F(SweepCommand, AJobArrayFourTasksAtATimeEndsEveryTaskWellWithTheTablesOfOneGo) {
    // Five voracities of three runs each make 15 tasks, numbered by point, so p005 has tasks 13 to
    // 15.
    const auto fivePointsOfThreeRuns = [](const ProgramDir& dir, std::vector<std::string> more) {
        more.insert(more.end(), {"--runs", "3", "--duration", "600", "--record",
                                 "demography=100,taskfreq=200", "--quiet"});
        return sweepOf(dir, {"AntAgent.voracity=0.001:0.005:0.001"}, more);
    };
    ProgramDir reference, dir;
    const Outcome together = runTool(reference, fivePointsOfThreeRuns(reference, {"--jobs", "4"}));
    ASSERT_EQ(together.status, 0) << together.err;
    int pending = 0;
    // The groups start at 1, 5, 9 and 13, and the last has only three tasks. A group is waited for
    // in full before the next one starts.
    for (int first = 1; first <= 15; first += 4) {
        std::vector<std::unique_ptr<RunningTool>> tasks;
        for (int k = first; k < first + 4 && k <= 15; ++k)
            tasks.push_back(std::make_unique<RunningTool>(
                dir, fivePointsOfThreeRuns(dir, {"--run", std::to_string(k)})));
        for (auto& task : tasks) {
            const Outcome outcome = task->wait();
            EXPECT_EQ(outcome.status, 0) << outcome.err;
            // The comparison adds 1 for each task that says the tables are still waiting, which
            // must not count as a failure.
            pending += outcome.out.find("the tables of the sweep sw wait for") != std::string::npos;
        }
    }
    // The first three groups, 12 tasks, end before runs 13 to 15 have begun, so each has to say
    // that it waits. How many of the last three say so depends on which ends last.
    EXPECT_GE(pending, 12);
    EXPECT_EQ(differences(sweepFiles(dir), sweepFiles(reference)), noFiles);
}

} // namespace
} // namespace volmi::batch
