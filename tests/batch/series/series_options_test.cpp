// The options a series was started with hold for every later process on it:
// a job array's task or a resume given none of them makes the runs the first
// start would have made, a contradicting option is refused, a sweep's point
// seeds say how many runs their series makes, and a series killed before any
// run ended keeps the series seed it drew.
#include "batch/batch_tool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace volmi::batch {
namespace {

using namespace testing;

// The path lies inside the given directory, so a test that keeps two directories must pass the
// same one here and to runTool.
std::string defaultSeed(const ProgramDir& dir) {
    return (dir.experiment("default") / "seed.exp").string();
}

// Specialists go at cycle 8000 of runs that last a little longer.
const std::vector<std::string> removalSeries = {
    "--runs",   "2",        "--duration",          "8100",     "--record",
    "demography=100,taskfreq=4000", "--remove-specialists", "food@8000", "--quiet"};

// Takes args by value, so the caller's list stays as it is, and puts the series' options last: the
// command word and its seed file keep their places at the front.
std::vector<std::string> withSeries(std::vector<std::string> args,
                                    const std::vector<std::string>& series) {
    args.insert(args.end(), series.begin(), series.end());
    return args;
}

// Makes the same two runs twice, once in a single process and once in two processes in another
// directory, and expects the same files from both.
TEST(SeriesOptions, ATaskGivenNoneOfThemMakesTheRunOfTheSeriesItBelongsTo) {
    ProgramDir whole;
    ASSERT_EQ(runTool(whole, withSeries({"--seed", "3", "run", defaultSeed(whole)}, removalSeries))
                  .status,
              0);
    ProgramDir spread;
    // Only run 1 is made here, but the call names --runs 2 and all the other options, so the
    // series is known in full before its second process starts.
    const Outcome first = runTool(
        spread, withSeries({"--seed", "3", "run", defaultSeed(spread), "--run", "1"}, removalSeries));
    ASSERT_EQ(first.status, 0) << first.err;
    // Gives neither the series seed nor the duration, the kinds to record or the removal. Run 2
    // can only match the one in the other directory if all of them come from what the first
    // process kept.
    const Outcome second =
        runTool(spread, {"run", defaultSeed(spread), "--run", "2", "--quiet"});
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(differences(filesOf(spread.experiment("default")),
                          filesOf(whole.experiment("default"))),
              noFiles);
}

// Run 1 of two is made first, so each refused command below asks for a run that is still to be
// made.
TEST(SeriesOptions, AnOptionThatContradictsTheSeriesIsRefused) {
    ProgramDir dir;
    const std::string seed = defaultSeed(dir);
    const std::vector<std::string> series = {"--runs",   "2",
                                             "--duration", "300",
                                             "--record",   "demography=50",
                                             "--remove-specialists", "food@200",
                                             "--quiet"};
    ASSERT_EQ(runTool(dir, withSeries({"--seed", "3", "run", seed, "--run", "1"}, series)).status,
              0);
    const std::string kept = test::readFile(dir.experiment("default") / "series-options.txt");
    // The first of args is the option's name and labels a failure; says is looked for as a part of
    // the error text, so it may stop before the message ends.
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--duration", "400"}, "--duration 400 is not an option of the series of default, which "
                                "was started with --duration 300"},
        {{"--record", "demography=50,position=50"},
         "--record demography=50,position=50 is not an option"},
        {{"--remove-specialists", "food@100"}, "--remove-specialists food@100 is not an option"},
        {{"--seed", "4"}, "--seed 4 is not an option of the series of default, which was started "
                          "with --seed 3"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"run", seed, "--run", "2", "--quiet"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome refused = runTool(dir, args);
        EXPECT_EQ(refused.status, 2) << c.args[0];
        EXPECT_NE(refused.err.find(c.says), std::string::npos) << refused.err;
        EXPECT_NE(refused.err.find("--overwrite (without --run)"), std::string::npos)
            << refused.err;
        // The one row is that of run 1: a refused command must not add run 2.
        EXPECT_EQ(manifestOf(dir.experiment("default")).size(), 1u) << c.args[0];
    }
    EXPECT_EQ(test::readFile(dir.experiment("default") / "series-options.txt"), kept);

    // The same options, and more runs, go on with the series; the whole
    // series run again takes others.
    const Outcome more = runTool(dir, withSeries({"--seed", "3", "run", seed, "--resume"},
                                                 {"--runs", "3", "--duration", "300", "--quiet"}));
    EXPECT_EQ(more.status, 0) << more.err;
    // Run 1 had its row already; raising --runs from 2 to 3 leaves runs 2 and 3 to the resume,
    // which makes three rows.
    EXPECT_EQ(manifestOf(dir.experiment("default")).size(), 3u);
    // Here --overwrite comes without --run, so a seed and a duration other than the series' are
    // taken. The removal at cycle 200 is not asked for again, as it could not fall within runs of
    // 100 cycles.
    const Outcome anew = runTool(dir, {"--seed", "4", "run", seed, "--runs", "3", "--duration",
                                       "100", "--overwrite", "--quiet"});
    EXPECT_EQ(anew.status, 0) << anew.err;
    const auto rows = manifestOf(dir.experiment("default"));
    ASSERT_EQ(rows.size(), 3u);
    // A row left from the earlier series would show 300 cycles and the seed s3.
    for (const auto& [run, row] : rows) {
        EXPECT_EQ(row.at("cycles"), "100") << run;
        EXPECT_EQ(row.at("series_seed"), "s4") << run;
    }
}

TEST(SeriesOptions, ARemovalAfterTheEndOfTheRunsIsRefusedBeforeAnythingIsWritten) {
    ProgramDir dir;
    const std::vector<std::string> late = {"--runs", "1", "--duration", "3000",
                                           "--remove-specialists", "food@5000", "--quiet"};
    // Both commands start with --seed and its value, so command[2] is the word run or sweep, which
    // names the failing case.
    const std::vector<std::vector<std::string>> commands = {
        withSeries({"--seed", "1", "run", defaultSeed(dir)}, late),
        withSeries({"--seed", "1", "sweep", defaultSeed(dir), "--name", "sw", "--set",
                    "AntAgent.voracity=0.001,0.002"},
                   late)};
    for (const std::vector<std::string>& command : commands) {
        const Outcome refused = runTool(dir, command);
        EXPECT_EQ(refused.status, 2) << command[2];
        EXPECT_NE(refused.err.find("--remove-specialists food@5000: cycle 5000 comes after the "
                                   "end of the runs, at cycle 3000"),
                  std::string::npos)
            << refused.err;
    }
    // Neither the series' options, nor the first run's data, nor the sweep's folder may exist
    // after the refusals.
    EXPECT_FALSE(fs::exists(dir.experiment("default") / "series-options.txt"));
    EXPECT_FALSE(fs::exists(dir.experiment("default") / "demograp.001"));
    EXPECT_FALSE(fs::exists(dir.experiment("sw")));
}

// A sweep's points are experiments of the sweep's runs: going on with one
// runs no more than those.
TEST(SeriesOptions, APointSeedSaysHowManyRunsOfHowManyCyclesItsSeriesMakes) {
    ProgramDir dir;
    const Outcome swept =
        runTool(dir, {"--seed", "2", "sweep", (dir.path() / "private" / "small.exp").string(),
                      "--name", "sw", "--set", "AntAgent.voracity=0.001,0.002", "--runs", "2",
                      "--duration", "30", "--record", "demography=10", "--quiet"});
    ASSERT_EQ(swept.status, 0) << swept.err;
    const fs::path point = dir.experiment("sw") / "p002";
    const std::string seed = test::readFile(point / "seed.exp");
    // The description is followed by the cycles of a run, 30, and then the number of runs, 2, each
    // on its own line. The file's lines end in a carriage return and a line feed, so both are part
    // of the text looked for.
    EXPECT_NE(seed.find("A queen, 15 workers and three larvae in the small nest; 20 simulated "
                        "days [2 runs of 30 cycles]\r\n30\r\n2\r\n"),
              std::string::npos)
        << seed.substr(seed.find("BEGIN MANAGER"), 200);
    // No --runs or --duration is given. The sweep has already made both runs of this point, so the
    // resume must find nothing left and the manifest keeps its two rows.
    const Outcome resumed = runTool(dir, {"run", (point / "seed.exp").string(), "--resume"});
    EXPECT_EQ(resumed.status, 0) << resumed.err;
    EXPECT_NE(resumed.out.find("nothing to run"), std::string::npos) << resumed.out;
    EXPECT_EQ(manifestOf(point).size(), 2u);
}

TEST(SeriesOptions, ASeriesKilledBeforeAnyRunEndedKeepsTheSeriesSeedItDrew) {
    ProgramDir dir;
    const fs::path experiment = dir.experiment("default");
    {
        // Without --seed the tool draws a series seed itself, and 2000000 cycles are long enough
        // that the kill comes before a run ends.
        RunningTool series(dir, {"run", defaultSeed(dir), "--runs", "2", "--duration", "2000000",
                                 "--quiet"});
        // Waits until the first run's data file shows that the run has begun, for at most 1000
        // times 10 ms, about ten seconds.
        for (int wait = 0; wait < 1000 && !fs::exists(experiment / "demograp.001"); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // SIGKILL cannot be caught, so nothing can be written on the way out: the seed must be on
        // disk by now.
        series.signalGroup(SIGKILL);
        EXPECT_EQ(series.wait().status, 128 + SIGKILL);
    }
    // With a finished run the seed could also be read from its manifest row, and the test would no
    // longer show that the options file alone keeps it.
    ASSERT_TRUE(manifestOf(experiment).empty());
    const std::string kept = test::readFile(experiment / "series-options.txt");
    const std::size_t seedAt = kept.find("series-seed ");
    ASSERT_NE(seedAt, std::string::npos) << kept;
    // The key and its space are 12 characters. If the key stood at 100 and the line ended at 114,
    // the seed would be the 114 - 100 - 12 = 2 characters from 112.
    const std::string drawn = kept.substr(seedAt + 12, kept.find('\n', seedAt) - seedAt - 12);

    // The kept duration is still 2000000 cycles, so --max-cycles 20 makes the resumed process stop
    // early.
    const Outcome resumed =
        runTool(dir, {"run", defaultSeed(dir), "--resume", "--max-cycles", "20", "--quiet"});
    ASSERT_EQ(resumed.status, 0) << resumed.err;
    EXPECT_NE(resumed.out.find("series seed " + drawn + ","), std::string::npos) << resumed.out;
    // The manifest writes the seed with an s in front, the options file and the tool's output
    // without it.
    for (const auto& [run, row] : manifestOf(experiment))
        EXPECT_EQ(row.at("series_seed"), "s" + drawn) << run;
}

} // namespace
} // namespace volmi::batch
