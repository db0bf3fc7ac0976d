// A series run by the command-line tool gives the same files whether its runs
// go one after the other, in several processes, or one by one.
#include "batch/experiment/create_experiment.h"
#include "batch/experiment/manifest.h"
#include "batch/series/parallel_runs.h"
#include "batch/series/run_series.h"
#include "experiments/situation/situation_state.h"
#include "foundations/temp_dir.h"
#include "foundations/trace.h"
#include "kernel/simulation.h"

#include "batch/program_state.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

namespace volmi::batch {
namespace {

namespace fs = std::filesystem;

// Every file of the experiment's directory, without its date lines.
std::map<std::string, std::string> filesOf(const fs::path& directory) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(directory)) {
        // The lock is left out because it holds no result of a run; manifest.csv stays in and is
        // compared with the data files.
        if (entry.path().filename() == "manifest.lock") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string line, text;
        // Binary mode keeps each '\r', so a change of line ending shows as a difference. getline
        // drops the '\n' and it is put back on every line kept, so a missing newline at the end of
        // a file does not show.
        while (std::getline(in, line))
            if (line.rfind("/Date: ", 0) != 0) text += line + "\n";
        files[entry.path().filename().string()] = text;
    }
    return files;
}

// Each test gets its own small experiment, exp/trial, in a temporary directory, and plans its
// series from `options`.
class BatchSeries : public ::testing::Test {
protected:
    void SetUp() override {
        volmiDir = dir.path();
        for (const char* sub : {"species", "nests", "exp"}) fs::create_directories(dir.path() / sub);
        fs::copy_file(fs::path(VOLMI_DATA) / "species" / "default.spc", dir.path() / "species" / "default.spc");
        fs::copy_file(fs::path(VOLMI_DATA) / "nests" / "small.nst", dir.path() / "nests" / "small.nst");
        CreateOptions create;
        create.species = "default";
        create.nest = "small";
        create.name = "trial";
        // The options below set neither a duration nor a number of runs, so the tests' three runs
        // of 1000 cycles come from these two values in the seed file.
        create.duration = 1000;
        create.repeat = 3;
        create.seed = 3;
        create.kinds = {{1, 500}, {2, 100}, {3, 50}, {4, 50}, {5, 500}};
        for (const char* text : {"queen@2,2", "worker*6", "larva@2,3*3", "egg@2,2*2"}) {
            Placement p;
            ASSERT_TRUE(parsePlacement(text, p)) << text;
            create.placements.push_back(p);
        }
        BatchError error;
        ASSERT_TRUE(createExperiment(create, error)) << error.message;
        destroySimulation();
        options.situation = dir.path() / "exp" / "trial" / "seed.exp";
        options.seed = 9;
        // Lets one test run the series again over the files of the time before.
        options.overwrite = true;
    }

    // Runs the whole series in this process and returns the summaries in the order of the plan. It
    // checks with EXPECT, since ASSERT cannot be used in a function that returns a value; a failed
    // run is left out, so the result may be shorter than the plan.
    std::vector<RunSummary> sequential() {
        BatchError error;
        std::optional<SeriesPlan> plan = planSeries(options, error);
        EXPECT_TRUE(plan) << error.message;
        std::vector<RunSummary> summaries;
        for (int run : plan->runs) {
            auto summary = runOne(*plan, run, error, nullptr);
            EXPECT_TRUE(summary) << error.message;
            if (summary) summaries.push_back(*summary);
        }
        // runOne leaves the simulation of its run standing in the program's globals.
        destroySimulation();
        return summaries;
    }
    fs::path experiment() const { return dir.path() / "exp" / "trial"; }

    // Declared before programState and so destroyed after it: the directory still exists while the
    // program's state is put back.
    test::TempDir dir;
    testing::ProgramState programState; // put back when the test ends
    SeriesOptions options;
};

TEST_F(BatchSeries, RunsOneToThreeOfTheirDuration) {
    std::vector<RunSummary> summaries = sequential();
    // Must stop the test on a wrong count, since the loop indexes the summaries: run 1 is at index
    // 0, run 3 at index 2.
    ASSERT_EQ(summaries.size(), 3u);
    for (int run = 1; run <= 3; ++run) {
        EXPECT_EQ(summaries[run - 1].run, run);
        EXPECT_EQ(summaries[run - 1].cycles, 1000);
        EXPECT_EQ(summaries[run - 1].reason, "duration");
        EXPECT_TRUE(fs::exists(experiment() / ("simul00" + std::to_string(run) + ".exp")));
        EXPECT_TRUE(fs::exists(experiment() / ("demograp.00" + std::to_string(run))));
    }
    EXPECT_FALSE(fs::exists(experiment() / "simul004.exp"));
    EXPECT_NE(summaries[0].seed, summaries[1].seed);
}

TEST_F(BatchSeries, GivesTheSameFilesInProcessesAndRunByRun) {
    std::vector<RunSummary> alone = sequential();
    ASSERT_TRUE(recordInManifest(experiment(), alone));
    // Taken after the manifest is written, so its rows are part of what the other two ways must
    // reproduce.
    const auto expected = filesOf(experiment());

    BatchError error;
    std::optional<SeriesPlan> plan = planSeries(options, error);
    ASSERT_TRUE(plan) << error.message;
    Progress quiet(true, {"run 1", "run 2", "run 3"}, 0, 0);
    // Three jobs at once for three runs, so all of them can overlap.
    auto together = runJobs(jobsOf(*plan), 3, error, quiet);
    ASSERT_TRUE(together) << error.message;
    std::vector<RunSummary> summaries;
    for (const auto& summary : *together) summaries.push_back(summary.value());
    ASSERT_TRUE(recordInManifest(experiment(), summaries));
    EXPECT_EQ(filesOf(experiment()), expected);

    // Out of order on purpose: each call records a single run, and the manifest must still end up
    // with the rows and the row order of the sequential series.
    for (int run : {3, 1, 2}) {
        options.onlyRun = run;
        std::optional<SeriesPlan> one = planSeries(options, error);
        ASSERT_TRUE(one) << error.message;
        auto summary = runOne(*one, run, error, nullptr);
        ASSERT_TRUE(summary) << error.message;
        ASSERT_TRUE(recordInManifest(experiment(), {*summary}));
    }
    destroySimulation();
    EXPECT_EQ(filesOf(experiment()), expected);
    // Guards against an empty comparison: the expected manifest really has a row that starts with
    // run 3.
    EXPECT_NE(expected.at("manifest.csv").find("\n3,"), std::string::npos);
}

TEST_F(BatchSeries, RefusesToRunAgainWithoutOverwrite) {
    // Nothing is recorded in the manifest by this test itself; the refusal is asked for right
    // after the runs have left their files.
    sequential();
    options.overwrite = false;
    BatchError error;
    EXPECT_FALSE(planSeries(options, error));
    EXPECT_EQ(error.status, 2);
    EXPECT_NE(error.message.find("--overwrite"), std::string::npos);
}

} // namespace
} // namespace volmi::batch
