// Parallel and interrupted series: every end reason comes back whole from a
// child process; a series stopped by a signal, or killed at any moment, keeps
// the runs it finished, marks or forgets the others, and --resume completes
// it with the files of a series never stopped.
#include "batch/batch_tool.h"
#include "colony/species/species.h"
#include "experiments/manager/exp_manager.h"
#include "experiments/situation/situation_state.h"
#include "foundations/display.h"
#include "kernel/simulation.h"
#include "batch/program_state.h"

#include <gtest/gtest.h>

#include <sys/prctl.h>

#include <chrono>
#include <random>
#include <sstream>
#include <thread>

namespace volmi::batch {
namespace {

using namespace testing;

const std::set<std::string> endReasons = {"duration", "no queen", "cycle limit", "interrupted",
                                          "write error"};

// Six runs of the bundled default experiment, two at a time; every kind is
// written several times a run, snapshots among them, so that a stop or a
// kill comes while one or another is written.
std::vector<std::string> sixRuns(const ProgramDir& dir, const std::string& more = "") {
    std::vector<std::string> args = {
        "--seed",     "21",  "run",    (dir.experiment("default") / "seed.exp").string(),
        "--runs",     "6",   "--jobs", "2",
        "--duration", "1000", "--record",
        "situation=500,demography=100,position=50,currtask=50,taskfreq=250"};
    if (!more.empty())
        args.push_back(more);
    return args;
}

class InterruptedSeries : public ::testing::Test {
protected:
    // The series never stopped, run once for every test.
    static void SetUpTestSuite() {
        reference = new ProgramDir;
        const Outcome outcome = runTool(*reference, sixRuns(*reference));
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        referenceFiles = filesOf(reference->experiment("default"));
    }
    static void TearDownTestSuite() {
        delete reference;
        reference = nullptr;
    }

    // What a series cut short at any moment leaves: situation files that load,
    // whole manifest rows, finished runs with their final files, and no
    // snapshot ahead of the records of its cycle.
    void expectWholeFiles(const ProgramDir& dir) {
        const fs::path experiment = dir.experiment("default");
        const auto files = filesOf(experiment);
        for (const auto& [name, text] : files) {
            if (fs::path(name).extension() != ".exp")
                continue;
            The_Manager = std::make_unique<TExpManager>();
            The_Manager->toSave[sv_fileOut].dataFile = experiment / name;
            LoadError error;
            EXPECT_TRUE(The_Manager->loadSituation(&error)) << error.message();
            const long time = The_Manager->getExpGlobalTime(experiment / name);
            const std::string demography = "demograp." + name.substr(5, 3);
            const std::string record = std::to_string(time) + ";";
            if (name != "seed.exp" && time > 0 && files.count(demography)) {
                EXPECT_NE(files.at(demography).find("\n" + record), std::string::npos)
                    << name << " at cycle " << time << " is ahead of " << demography;
            }
            destroySimulation();
        }
        for (const auto& [run, row] : manifestOf(experiment)) {
            EXPECT_EQ(row.size(), 15u) << "row of run " << run;
            EXPECT_TRUE(endReasons.count(row.at("ended"))) << row.at("ended");
            if (row.at("ended") == "duration") {
                // The run's tables (tables.NNN) come after its row, with the
                // tables of the series: a kill may come first, and the
                // resumed series makes them.
                auto own = filesOfRun(files, run), expected = filesOfRun(referenceFiles, run);
                for (Files* side : {&own, &expected})
                    std::erase_if(
                        *side, [](const auto& file) { return file.first.starts_with("tables."); });
                EXPECT_EQ(differences(own, expected), noFiles) << run;
            }
        }
    }

    static ProgramDir* reference;
    static Files referenceFiles;
    testing::ProgramState programState; // put back when the test ends
};

ProgramDir* InterruptedSeries::reference = nullptr;
Files InterruptedSeries::referenceFiles;

// How far a series has come, as its files show it: the records of its
// position files.
long positionRecords(const fs::path& experiment) {
    long records = 0;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(experiment, ignored)) {
        if (entry.path().stem() != "position")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        for (std::string line; std::getline(in, line);)
            records += !line.empty() && line[0] != '/' && line.back() == '\r';
    }
    return records;
}

// Waits, without assuming any speed, until `reached` holds or the tool has
// ended.
template <class Reached> void waitUntil(const RunningTool& tool, Reached reached) {
    while (!reached() && !tool.hasEnded())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST(ParallelSeries, EveryEndReasonComesBackWholeFromTheChildren) {
    ProgramDir dir;
    const Outcome created = runTool(dir, {"--seed", "1", "create", "--species", "default", "--nest",
                                          "default", "--name", "noqueen", "--place", "worker*5",
                                          "--duration", "-1", "--repeat", "2"});
    ASSERT_EQ(created.status, 0) << created.err;
    const std::string seed = (dir.experiment("default") / "seed.exp").string();
    struct Case {
        std::vector<std::string> args;
        const char* ended;
    };
    const Case cases[] = {
        {{"run", seed, "--max-cycles", "100", "--duration", "8000"}, "cycle limit"},
        {{"run", (dir.experiment("noqueen") / "seed.exp").string()}, "no queen"},
        {{"run", seed, "--duration", "100", "--overwrite"}, "duration"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--seed", "3"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.insert(args.end(), {"--jobs", "2", "--runs", "2"});
        const Outcome outcome = runTool(dir, args);
        EXPECT_EQ(outcome.status, 0) << c.ended << ": " << outcome.err;
        EXPECT_NE(outcome.out.find(c.ended), std::string::npos) << outcome.out;
        const fs::path experiment = fs::path(args[3]).parent_path();
        const auto rows = manifestOf(experiment);
        ASSERT_EQ(rows.size(), 2u) << c.ended;
        for (const auto& [run, row] : rows)
            EXPECT_EQ(row.at("ended"), c.ended) << "run " << run;
    }
}

TEST(ParallelSeries, WithoutATerminalProgressIsOneLinePerRunThatEnds) {
    ProgramDir dir;
    RunningTool tool(dir, {"--seed", "5", "run", (dir.experiment("default") / "seed.exp").string(),
                           "--runs", "3", "--jobs", "2", "--duration", "2000"});
    const Outcome outcome = tool.wait();
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err.find('\r'), std::string::npos) << outcome.err;
    for (int run = 1; run <= 3; ++run)
        EXPECT_NE(outcome.err.find("run " + std::to_string(run) + " ended at cycle 2000"),
                  std::string::npos)
            << outcome.err;
}

TEST_F(InterruptedSeries, StoppedAfterItsSecondRunThenResumedGivesTheSameFiles) {
    struct Case {
        int signal;
        bool toTheGroup; // as Ctrl-C does; otherwise to the parent alone
        int status;
    };
    for (const Case& c : {Case{SIGINT, true, 130}, Case{SIGTERM, false, 143}}) {
        ProgramDir dir;
        RunningTool tool(dir, sixRuns(dir));
        for (int ended = 0; ended < 2;) {
            const std::string line = tool.nextErrorLine();
            ASSERT_FALSE(line.empty()) << "the tool says nothing of the runs that end";
            if (line.find(" ended ") != std::string::npos)
                ++ended;
        }
        c.toTheGroup ? tool.signalGroup(c.signal) : tool.signalParent(c.signal);
        const Outcome stopped = tool.wait();
        // The runs that ended before the signal came (two, or more when the
        // machine was slow to send it) have their rows; the two in hand were
        // stopped, or had not begun; no other run began.
        long endedByDuration = 0;
        for (std::size_t at = 0; (at = stopped.err.find("(duration)", at)) != std::string::npos;
             ++at)
            ++endedByDuration;
        if (endedByDuration < 6) {
            EXPECT_EQ(stopped.status, c.status) << stopped.err;
            EXPECT_NE(stopped.err.find("--resume"), std::string::npos) << stopped.err;
        } else {
            // So slow that the signal came after the last run had ended.
            EXPECT_TRUE(stopped.status == 0 || stopped.status == c.status) << stopped.err;
        }
        std::map<std::string, int> ends;
        for (const auto& [run, row] : manifestOf(dir.experiment("default")))
            ++ends[row.at("ended")];
        EXPECT_GE(ends["duration"], 2);
        EXPECT_EQ(ends["duration"], endedByDuration);
        EXPECT_LE(ends["interrupted"], 2);
        EXPECT_EQ(ends.size(), 2u) << "rows that say neither duration nor interrupted";
        expectWholeFiles(dir);

        const Outcome resumed = runTool(dir, sixRuns(dir, "--resume"));
        EXPECT_EQ(resumed.status, 0) << resumed.err;
        EXPECT_EQ(differences(filesOf(dir.experiment("default")), referenceFiles), noFiles);
    }
}

TEST_F(InterruptedSeries, KilledAtTwentyMomentsThenResumedGivesTheSameFiles) {
    // Children left by a killed parent become ours, so that we can wait for them.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    // Moments as far into the series as its files show, however fast it runs.
    std::mt19937 moments(20260311);
    std::uniform_int_distribution<long> moment(0, positionRecords(reference->experiment("default")));
    for (int trial = 0; trial < 20; ++trial) {
        ProgramDir dir;
        {
            RunningTool tool(dir, sixRuns(dir));
            const long records = moment(moments);
            waitUntil(tool, [&] { return positionRecords(dir.experiment("default")) >= records; });
            // The parent alone, whose children must end by themselves; or all.
            trial % 2 == 0 ? tool.signalParent(SIGKILL) : tool.signalGroup(SIGKILL);
            tool.wait();
        }
        while (waitpid(-1, nullptr, 0) > 0 || errno == EINTR) {
        }
        SCOPED_TRACE("trial " + std::to_string(trial));
        expectWholeFiles(dir);
        const Outcome resumed = runTool(dir, sixRuns(dir, "--resume"));
        EXPECT_EQ(resumed.status, 0) << resumed.err;
        EXPECT_EQ(differences(filesOf(dir.experiment("default")), referenceFiles), noFiles);
    }
    prctl(PR_SET_CHILD_SUBREAPER, 0);
}

TEST_F(InterruptedSeries, ChildrenEndWithTheirParentAndMarkTheirRuns) {
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    ProgramDir dir;
    const fs::path experiment = dir.experiment("default");
    RunningTool tool(dir, {"--seed", "4", "run", (experiment / "seed.exp").string(), "--runs", "2",
                           "--jobs", "2", "--duration", "2000000"});
    // A child that runs its run holds the run's lock under its own pid.
    auto runningInAChild = [&](const char* lock) {
        std::istringstream holder(test::readFile(experiment / lock));
        pid_t pid = 0;
        return holder >> pid && pid != tool.pid();
    };
    waitUntil(tool, [&] { return runningInAChild("run001.lock") && runningInAChild("run002.lock"); });
    ASSERT_TRUE(runningInAChild("run001.lock") && runningInAChild("run002.lock"));
    tool.signalParent(SIGKILL);
    tool.wait();
    while (waitpid(-1, nullptr, 0) > 0 || errno == EINTR) {
    }
    prctl(PR_SET_CHILD_SUBREAPER, 0);
    const auto rows = manifestOf(experiment);
    ASSERT_EQ(rows.size(), 2u);
    for (const auto& [run, row] : rows)
        EXPECT_EQ(row.at("ended"), "interrupted") << "run " << run;
    expectWholeFiles(dir);
}

TEST_F(InterruptedSeries, ResumeRunsOnlyTheRunsThatHaveNotEnded) {
    ProgramDir dir;
    fs::copy(reference->experiment("default"), dir.experiment("default"),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const Outcome refused = runTool(dir, sixRuns(dir));
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("--resume"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("--overwrite"), std::string::npos) << refused.err;

    const Outcome nothing = runTool(dir, sixRuns(dir, "--resume"));
    EXPECT_EQ(nothing.status, 0) << nothing.err;
    EXPECT_EQ(differences(filesOf(dir.experiment("default")), referenceFiles), noFiles);

    // Run 2 was interrupted and run 5 has no row: they, and only they, run again.
    const fs::path manifest = dir.experiment("default") / "manifest.csv";
    std::string text = test::readFile(manifest);
    const std::size_t row2 = text.find("\n2,");
    text.replace(text.find(",duration,", row2), 10, ",interrupted,");
    const std::size_t row5 = text.find("\n5,");
    text.erase(row5 + 1, text.find('\n', row5 + 1) - row5);
    test::writeFile(manifest, text);
    const Outcome resumed = runTool(dir, sixRuns(dir, "--resume"));
    EXPECT_EQ(resumed.status, 0) << resumed.err;
    EXPECT_NE(resumed.err.find("run 2 ended"), std::string::npos) << resumed.err;
    EXPECT_NE(resumed.err.find("run 5 ended"), std::string::npos) << resumed.err;
    EXPECT_EQ(resumed.err.find("run 1 ended"), std::string::npos) << resumed.err;
    EXPECT_EQ(differences(filesOf(dir.experiment("default")), referenceFiles), noFiles);
}

} // namespace
} // namespace volmi::batch
