// The samples a run records beside its data files: scans hold every living
// worker's and queen's task and place at the cycles of the scans; deaths
// hold each death with its cause as it happens; neither changes what the
// run writes in its data files, and a run going on from its snapshot keeps
// them whole.
#include "batch/batch_tool.h"
#include "batch/tables/csv_row.h"
#include "batch/samples/run_samples.h"
#include "batch/series/run_series.h"
#include "batch/samples/sample_recorders.h"
#include "colony/adults/ant_agent.h"
#include "colony/brood/brood_kinds.h"
#include "colony/colony_world.h"
#include "colony/food/food_agent.h"
#include "colony/moving_agent.h"
#include "experiments/manager/exp_manager.h"
#include "experiments/situation/situation_state.h"
#include "kernel/global_time.h"
#include "kernel/scheduler.h"
#include "kernel/tasks/task.h"

#include "batch/program_state.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace volmi::batch {
namespace {

namespace fs = std::filesystem;
using testing::Files;
using testing::filesOf;
using testing::noFiles;
using testing::ProgramDir;
using testing::runTool;

using Rows = std::vector<std::vector<std::string>>;

// The rows of a file of comma-separated values, its header first.
Rows rowsOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    Rows rows;
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        EXPECT_TRUE(splitCsvLine(line, fields)) << line;
        rows.push_back(fields);
    }
    return rows;
}

TEST(RunSamplesOption, TakesScansAndDeathsOutOfTheKindsToRecord) {
    struct Case {
        const char* text;
        bool valid;
        long scanEvery;
        bool deaths;
        const char* rest;
    } cases[] = {
        {"scans=500", true, 500, false, ""},
        {"demography=100,scans=7,deaths,taskfreq=50", true, 7, true, "demography=100,taskfreq=50"},
        {"deaths", true, 0, true, ""},
        {"position=50", true, 0, false, "position=50"},
        {"scans=0", false, 0, false, ""},
        {"scans=", false, 0, false, ""},
        {"scans", false, 0, false, ""},
        {"scans=5x", false, 0, false, ""},
        {"scans=5,scans=6", false, 0, false, ""},
        {"deaths,deaths", false, 0, false, ""},
        {"deaths=100", false, 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RunSamples samples;
        std::string rest, problem;
        ASSERT_EQ(takeRunSamples(c.text, &samples, rest, problem), c.valid) << problem;
        if (!c.valid) {
            EXPECT_FALSE(problem.empty());
            continue;
        }
        EXPECT_EQ(samples.scanEvery, c.scanEvery);
        EXPECT_EQ(samples.deaths, c.deaths);
        EXPECT_EQ(rest, c.rest);
    }
    // A seed holds no samples.
    std::string rest, problem;
    EXPECT_FALSE(takeRunSamples("demography=100,deaths", nullptr, rest, problem));
    EXPECT_NE(problem.find("a seed"), std::string::npos) << problem;
    EXPECT_TRUE(takeRunSamples("demography=100", nullptr, rest, problem));
}

// What an observer sees of one worker or queen at a scan.
struct Seen {
    std::string index, agentClass, task, x, y;
    bool operator==(const Seen&) const = default;
};

class ScanRun : public ::testing::Test {
protected:
    void SetUp() override { volmiDir = dir.path(); }

    // Runs run 1 of the default experiment, noting what every living
    // worker and queen does and where at each multiple of `every`.
    std::map<long, std::vector<Seen>> run(long every, long cycles) {
        SeriesOptions options;
        options.situation = dir.experiment("default") / "seed.exp";
        options.seed = 11;
        options.runs = 1;
        options.duration = cycles;
        options.overwrite = true;
        options.samples.scanEvery = every;
        BatchError error;
        std::optional<SeriesPlan> plan = planSeries(options, error);
        EXPECT_TRUE(plan) << error.message;
        std::map<long, std::vector<Seen>> seen;
        if (!plan)
            return seen;
        const auto watch = [&](long cycle) {
            if (cycle % every != 0)
                return;
            std::map<int, Seen> byIndex;
            for (Agent* agent : The_Scheduler->activeAgents) {
                auto* moving = dynamic_cast<TMovingAgent*>(agent);
                if (!moving || moving->isDead)
                    continue;
                const AgentsPlace* place = moving->place;
                byIndex[moving->myIndex()] = {std::to_string(moving->myIndex()), moving->myClass(),
                                              moving->currentTask ? moving->currentTask->name.str()
                                                                  : "none",
                                              place ? std::to_string(place->x()) : "",
                                              place ? std::to_string(place->y()) : ""};
            }
            for (const auto& [index, s] : byIndex)
                seen[cycle].push_back(s);
        };
        EXPECT_TRUE(runOne(*plan, 1, error, watch)) << error.message;
        destroySimulation();
        return seen;
    }

    ProgramDir dir;
    testing::ProgramState programState; // put back when the test ends
};

TEST_F(ScanRun, NotesEachLivingWorkersAndQueensTaskAndPlaceAtEveryScan) {
    const std::map<long, std::vector<Seen>> seen = run(7, 700);
    const Rows rows = rowsOf(dir.experiment("default") / "scans.001");
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0], scanColumns());
    std::map<long, std::vector<Seen>> scanned;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const auto& f = rows[r];
        ASSERT_EQ(f.size(), 6u);
        scanned[std::stol(f[0])].push_back({f[1], f[2], f[3], f[4], f[5]});
    }
    ASSERT_EQ(seen.size(), 100u);
    EXPECT_EQ(scanned, seen);
    // The scans see more than the idle task: workers at work, the queen
    // in hers.
    std::set<std::string> tasks, classes;
    for (const auto& [cycle, agents] : scanned)
        for (const Seen& s : agents) {
            tasks.insert(s.task);
            classes.insert(s.agentClass);
        }
    EXPECT_GT(tasks.size(), 2u);
    EXPECT_EQ(classes, (std::set<std::string>{"AntAgent", "QueenAgent"}));
}

TEST(RunSamples, ChangeNoDataFileOfTheRun) {
    ProgramDir plain, sampled;
    const std::vector<std::string> series = {
        "--seed",
        "8",
        "run",
        "exp/default/seed.exp",
        "--runs",
        "2",
        "--duration",
        "3000",
        "--quiet",
        "--record",
        "demography=100,position=50,currtask=100,taskfreq=500,history=1"};
    ASSERT_EQ(runTool(plain, series).status, 0);
    std::vector<std::string> withSamples = series;
    withSamples.back() += ",scans=100,deaths";
    const testing::Outcome outcome = runTool(sampled, withSamples);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    Files files = filesOf(sampled.experiment("default"));
    for (const char* name : {"scans.001", "scans.002", "deaths.001", "deaths.002"})
        EXPECT_EQ(files.erase(name), 1u) << name;
    // The series keeps the samples asked for among its options.
    EXPECT_NE(files["series-options.txt"].find("samples scans=100,deaths\n"), std::string::npos);
    for (const char* table : {"scans.csv", "deaths.csv", "series-options.txt"})
        files[table] = filesOf(plain.experiment("default"))[table];
    EXPECT_EQ(testing::differences(files, filesOf(plain.experiment("default"))), noFiles);
}

// The cycles of a sample file's rows, in file order, each once.
std::vector<long> cyclesOf(const fs::path& file) {
    std::vector<long> cycles;
    const Rows rows = rowsOf(file);
    for (std::size_t r = 1; r < rows.size(); ++r)
        if (cycles.empty() || cycles.back() != std::stol(rows[r][0]))
            cycles.push_back(std::stol(rows[r][0]));
    return cycles;
}

std::vector<long> everyCycle(long from, long to) {
    std::vector<long> cycles;
    for (long cycle = from; cycle <= to; cycle += 100)
        cycles.push_back(cycle);
    return cycles;
}

TEST(RunSamples, AreKeptUpToTheSnapshotWhenTheRunGoesOnFromIt) {
    ProgramDir dir;
    const std::vector<std::string> plain = {"--duration", "3000", "--record",
                                            "situation=1000,demography=100"};
    std::vector<std::string> first = {
        "--seed",     "4",    "run",          "exp/default/seed.exp",
        "--runs",     "1",    "--max-cycles", "1500",
        "--duration", "3000", "--record",     "situation=1000,demography=100,scans=100,deaths"};
    ASSERT_EQ(runTool(dir, first).status, 0);
    const fs::path experiment = dir.experiment("default");
    Rows before = rowsOf(experiment / "scans.001");
    ASSERT_EQ(std::stol(before.back()[0]), 1500);
    std::erase_if(before,
                  [](const auto& row) { return row[0] != "cycle" && std::stol(row[0]) > 1000; });
    // A row cut short by a killed run is no row.
    test::writeFile(experiment / "scans.001",
                    test::readFile(experiment / "scans.001") + "1600,1,Ant");
    const std::string snapshot = (experiment / "simul001.exp").string();

    // Going on from the snapshot of cycle 1000, the run records the samples
    // its series was started with, after the rows up to the snapshot.
    ASSERT_EQ(runTool(dir, {"run", snapshot, "--max-cycles", "2500"}).status, 0);
    EXPECT_EQ(cyclesOf(experiment / "scans.001"), everyCycle(100, 2500));
    const Rows after = rowsOf(experiment / "scans.001");
    ASSERT_GE(after.size(), before.size());
    EXPECT_EQ(Rows(after.begin(), after.begin() + static_cast<long>(before.size())), before);
    const std::vector<long> deaths = cyclesOf(experiment / "deaths.001");
    EXPECT_TRUE(std::is_sorted(deaths.begin(), deaths.end()));

    // A series that keeps no samples (made before they were kept) going on
    // from the snapshot of cycle 2000 keeps them up to it, and records none.
    fs::remove(experiment / "series-options.txt");
    std::vector<std::string> restart = {"run", snapshot};
    restart.insert(restart.end(), plain.begin(), plain.end());
    ASSERT_EQ(runTool(dir, restart).status, 0);
    EXPECT_EQ(cyclesOf(experiment / "scans.001"), everyCycle(100, 2000));

    // Run again from its seed without samples, the run leaves none.
    ASSERT_EQ(runTool(dir, {"--seed", "4", "run", "exp/default/seed.exp", "--runs", "1",
                            "--duration", "200", "--record", "demography=100", "--overwrite"})
                  .status,
              0);
    EXPECT_FALSE(fs::exists(experiment / "scans.001"));
    EXPECT_FALSE(fs::exists(experiment / "deaths.001"));
}

TEST(RunSamples, AreRecordedByEveryRunOfTheSeriesThatAskedForThem) {
    ProgramDir dir;
    ASSERT_EQ(runTool(dir, {"--seed", "3", "run", "exp/default/seed.exp", "--runs", "2", "--run",
                            "1", "--duration", "300", "--record", "demography=100,scans=100"})
                  .status,
              0);
    ASSERT_EQ(runTool(dir, {"run", "exp/default/seed.exp", "--resume"}).status, 0);
    EXPECT_EQ(cyclesOf(dir.experiment("default") / "scans.002"), everyCycle(100, 300));
    EXPECT_FALSE(fs::exists(dir.experiment("default") / "deaths.002"));
    // Asking for other samples than the series' is refused.
    const testing::Outcome other = runTool(
        dir, {"run", "exp/default/seed.exp", "--run", "2", "--overwrite", "--record", "deaths"});
    EXPECT_EQ(other.status, 2);
    EXPECT_NE(other.err.find("--record deaths is not an option of the series"), std::string::npos)
        << other.err;
}

// A small nest where each agent meets its own death: workers whose food or
// care runs out or whose time is up, an egg beside a worker that kills
// eggs; a food item lies two steps from the first two workers, four from
// the others (and from the food the egg leaves).
class DeathRecords : public ::testing::Test {
protected:
    void SetUp() override {
        std::ifstream file(std::string(VOLMI_FIXTURES) + "/species/mortal.spc", std::ios::binary);
        LineReader reader(file);
        ASSERT_TRUE(the_Species->fileIn(reader, true));
        manager.directory = folder.path();
        manager.currentExpIndex = 3;
    }
    TBioAgent* put(const char* cls, int x, int y) {
        return static_cast<TBioAgent*>(world.put(the_Species->newAgentFromClass(cls, 0), x, y));
    }

    volmi::testing::ColonyWorld world{{"00000", "00000", "00000", "00000", "00000"}, {}};
    test::TempDir folder;
    TExpManager manager;
};

TEST_F(DeathRecords, SayWhyEachAgentDied) {
    world.put(newAgent<FoodAgent>(40), 3, 1);
    TBioAgent* starving = put("AntAgent", 1, 1);
    starving->foodLevel = 0.015f;
    TBioAgent* neglected = put("AntAgent", 5, 1);
    neglected->cureLevel = 0.015f;
    TBioAgent* old = put("AntAgent", 1, 5);
    old->MaturingTime = 3;
    put("AntAgent", 5, 5);
    put("EggAgent", 5, 5);
    const std::map<const TBioAgent*, std::string> indexOf = {
        {starving, std::to_string(starving->myIndex())},
        {neglected, std::to_string(neglected->myIndex())},
        {old, std::to_string(old->myIndex())}};
    {
        SampleRecorders recorders({0, true}, manager);
        world.cycles(8);
    }
    EXPECT_FALSE(agentDied) << "the hook is left set";
    EXPECT_FALSE(manager.writeFailure);
    Rows rows = rowsOf(folder.path() / "deaths.003");
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0], deathColumns());
    rows.erase(rows.begin());
    // The columns but the cycle and the food level, which follow from the
    // model's order of things within a cycle.
    std::map<std::string, std::vector<std::string>> byCause;
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 9u);
        byCause[row[4]] = {row[1], row[2], row[6], row[7], row[8]};
        if (row[4] == "hunger") {
            EXPECT_LE(std::stod(row[5]), 0);
        }
        if (row[4] == "lifespan") {
            EXPECT_EQ(row[3], "4");
        }
    }
    const std::map<std::string, std::vector<std::string>> expected = {
        {"hunger", {indexOf.at(starving), "AntAgent", "1", "1", "2"}},
        {"care", {indexOf.at(neglected), "AntAgent", "5", "1", "2"}},
        {"lifespan", {indexOf.at(old), "AntAgent", "1", "5", "4"}},
        {"killed", {"", "EggAgent", "5", "5", "4"}},
    };
    EXPECT_EQ(rows.size(), 4u);
    for (const auto& [cause, columns] : expected)
        EXPECT_EQ(byCause[cause], columns) << cause;
}

TEST_F(DeathRecords, GiveABroodAgentNoIndex) {
    put("LarvaAgent", 3, 5)->cureLevel = 0;
    {
        SampleRecorders recorders({0, true}, manager);
        world.cycles(5);
    }
    const Rows rows = rowsOf(folder.path() / "deaths.003");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1][1], "");
    EXPECT_EQ(rows[1][2], "LarvaAgent");
    EXPECT_EQ(rows[1][4], "care");
    EXPECT_EQ(rows[1][8], "") << "the food it leaves comes after its death";
}

TEST_F(DeathRecords, GiveNoStepsWhenNoFoodIsLeft) {
    TBioAgent* starving = put("AntAgent", 2, 2);
    starving->foodLevel = 0.005f;
    {
        SampleRecorders recorders({0, true}, manager);
        world.cycles(3);
    }
    const Rows rows = rowsOf(folder.path() / "deaths.003");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1][4], "hunger");
    EXPECT_EQ(rows[1][8], "");
}

TEST(StepsToNearestFood, WalkAroundWalls) {
    // 1 is a wall: from (1,1) the food at (3,1) is reached round the wall.
    volmi::testing::ColonyWorld world{{"010", "010", "000"}, {}};
    world.put(newAgent<FoodAgent>(40), 3, 1);
    EXPECT_EQ(stepsToNearestFood(*world.at(1, 1)), 4);
    EXPECT_EQ(stepsToNearestFood(*world.at(3, 1)), 0);
    EXPECT_EQ(stepsToNearestFood(*world.at(2, 3)), 2);
}

} // namespace
} // namespace volmi::batch
