// Overwrite and concurrency: --overwrite of a run replaces that run's files
// and manifest row and nothing else; a run is locked while a process runs
// it, so that a second process refuses, and a lock whose process has ended
// is taken over; an experiment's lock that cannot be taken stops every task
// before it runs; the tasks of a job array over a predefined file write its
// seed once and give the files of one process.
#include "batch/batch_tool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace volmi::batch {
namespace {

using namespace testing;

std::string thisHost() {
    char name[256] = {};
    gethostname(name, sizeof name - 1);
    return name;
}

// Run 2 again, as a job array's task does: the options of the series are
// those it was started with, so run 2 comes out as it was, the files that an
// earlier try left are replaced and run 1 is not touched.
TEST(Overwrite, OfOneRunReplacesItsFilesAndRowAndTouchesNoOtherRun) {
    ProgramDir dir;
    const std::string predefined = (dir.path() / "private" / "founding.exp").string();
    const Outcome first =
        runTool(dir, {"--seed", "4", "run", predefined, "--name", "fd", "--runs", "2", "--duration",
                      "600", "--record", "demography=100,position=50"});
    ASSERT_EQ(first.status, 0) << first.err;
    const fs::path experiment = dir.experiment("fd");
    const auto before = filesOf(experiment);
    const auto rowsBefore = manifestOf(experiment);
    ASSERT_TRUE(before.count("position.002"));
    test::writeFile(experiment / "demograp.002", "/Experiment:fd, cut short\r\n100;1;4");
    test::writeFile(experiment / "currTask.002", "of an earlier try");

    const Outcome again =
        runTool(dir, {"run", predefined, "--name", "fd", "--run", "2", "--overwrite"});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(differences(filesOf(experiment), before), noFiles);
    EXPECT_EQ(manifestOf(experiment), rowsBefore);

    // Another seed or other records would make run 2 of another series.
    for (const std::vector<std::string>& other :
         {std::vector<std::string>{"--seed", "5"}, {"--record", "demography=100"}}) {
        std::vector<std::string> args = {"run", predefined, "--name", "fd", "--run", "2",
                                         "--overwrite"};
        args.insert(args.end(), other.begin(), other.end());
        const Outcome refused = runTool(dir, args);
        EXPECT_EQ(refused.status, 2) << other[0];
        EXPECT_NE(refused.err.find(other[0] + " " + other[1] + " is not an option of the series"),
                  std::string::npos)
            << refused.err;
    }
    EXPECT_EQ(differences(filesOf(experiment), before), noFiles);
}

TEST(RunLocks, ASecondProcessOnTheRunsOfARunningSeriesRefuses) {
    ProgramDir dir;
    const std::string seed = (dir.experiment("default") / "seed.exp").string();
    const fs::path experiment = dir.experiment("default");
    RunningTool series(dir, {"--seed", "4", "run", seed, "--runs", "2", "--duration", "2000000"});
    for (int wait = 0; wait < 1000 && !fs::exists(experiment / "run002.lock"); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(experiment / "run002.lock"));
    // Run 1 is running; run 2 is the series' too.
    for (const char* run : {"1", "2"}) {
        const Outcome second =
            runTool(dir, {"--seed", "4", "run", seed, "--run", run, "--overwrite"});
        EXPECT_EQ(second.status, 2) << "run " << run;
        EXPECT_NE(second.err.find("process " + std::to_string(series.pid())), std::string::npos)
            << second.err;
    }
    series.signalParent(SIGTERM);
    EXPECT_EQ(series.wait().status, 143);
    EXPECT_EQ(manifestOf(experiment).at(1).at("ended"), "interrupted");
    EXPECT_FALSE(fs::exists(experiment / "run001.lock"));
    EXPECT_FALSE(fs::exists(experiment / "run002.lock"));
}

TEST(RunLocks, ALockWhoseProcessEndedIsTakenOverAndALiveOneIsNot) {
    const pid_t ended = fork();
    if (ended == 0)
        _exit(0);
    waitpid(ended, nullptr, 0);
    struct Case {
        std::string holder;
        int status;
    };
    const Case cases[] = {
        {std::to_string(ended) + " " + thisHost(), 0},
        {std::to_string(getpid()) + " " + thisHost(), 2},
        {std::to_string(getpid()) + " elsewhere.example.org", 2},
    };
    for (const Case& c : cases) {
        ProgramDir dir;
        const fs::path lock = dir.experiment("default") / "run001.lock";
        test::writeFile(lock, c.holder + "\n");
        const Outcome outcome =
            runTool(dir, {"--seed", "4", "run", (dir.experiment("default") / "seed.exp").string(),
                          "--runs", "1", "--duration", "100"});
        EXPECT_EQ(outcome.status, c.status) << c.holder << ": " << outcome.err;
        if (c.status == 0) {
            EXPECT_FALSE(fs::exists(lock)) << c.holder;
            continue;
        }
        EXPECT_NE(outcome.err.find(c.holder.substr(c.holder.find(' ') + 1)), std::string::npos)
            << outcome.err;
        EXPECT_EQ(test::readFile(lock), c.holder + "\n");
        EXPECT_FALSE(fs::exists(dir.experiment("default") / "demograp.001"));
    }
}

// Tasks of a job array started at once, one run each; their outcomes.
std::vector<Outcome> jobArray(const ProgramDir& dir, const std::vector<std::string>& args,
                              int tasks) {
    std::vector<std::unique_ptr<RunningTool>> running;
    for (int k = 1; k <= tasks; ++k) {
        std::vector<std::string> task = args;
        task.insert(task.end(), {"--run", std::to_string(k)});
        running.push_back(std::make_unique<RunningTool>(dir, task));
    }
    std::vector<Outcome> outcomes;
    for (auto& tool : running)
        outcomes.push_back(tool->wait());
    return outcomes;
}

TEST(ManifestLock, ALockThatCannotBeTakenStopsEveryTaskBeforeItRuns) {
    struct Case {
        const char* what;
        void (*make)(const fs::path& lock);
    };
    const Case cases[] = {
        {"a directory", [](const fs::path& lock) { fs::create_directory(lock); }},
        {"a link into a missing folder",
         [](const fs::path& lock) { fs::create_symlink("missing/manifest.lock", lock); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramDir dir;
        const fs::path experiment = dir.experiment("default");
        c.make(experiment / "manifest.lock");
        const std::vector<std::string> args = {
            "--seed", "5", "run", (experiment / "seed.exp").string(), "--runs", "3",
            "--duration", "300", "--quiet"};
        for (const Outcome& task : jobArray(dir, args, 3)) {
            EXPECT_EQ(task.status, 4);
            EXPECT_NE(task.err.find((experiment / "manifest.lock").string() + ": "),
                      std::string::npos)
                << task.err;
        }
        EXPECT_EQ(runTool(dir, args).status, 4);
        EXPECT_FALSE(fs::exists(experiment / "manifest.csv"));
        EXPECT_FALSE(fs::exists(experiment / "demograp.001"));
        EXPECT_EQ(runTool(dir, {"export", "exp/default"}).status, 4);
    }
}

TEST(PredefinedJobArray, TasksStartedAtOnceWriteTheSeedOnceAndGiveTheFilesOfOneProcess) {
    const std::vector<std::string> args = {"--seed", "3", "run", "private/mature.exp", "--name",
                                           "m", "--runs", "6", "--duration", "200", "--quiet"};
    ProgramDir reference;
    std::vector<std::string> together = args;
    together.insert(together.end(), {"--jobs", "4"});
    ASSERT_EQ(runTool(reference, together).status, 0);
    for (const std::vector<std::string>& more : {std::vector<std::string>{}, {"--resume"}}) {
        SCOPED_TRACE(more.empty() ? "--run K" : "--run K --resume");
        ProgramDir dir;
        std::vector<std::string> task = args;
        task.insert(task.end(), more.begin(), more.end());
        for (const Outcome& outcome : jobArray(dir, task, 6))
            EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(differences(filesOf(dir.experiment("m")), filesOf(reference.experiment("m"))),
                  noFiles);
    }
}

} // namespace
} // namespace volmi::batch
