// Experiment identity and restarts: a run writes into the folder its file
// lies in, whatever name the file holds (a link's target's folder); a sweep
// never goes into an experiment's folder; a simulation file goes on with its
// own run from its snapshot, into that run's files, without a gap or a
// repeated record; the series seed is in the manifest, as text that reads
// back exactly and repeats the series.
#include "batch/batch_tool.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace volmi::batch {
namespace {

using namespace testing;

// Returned as text rather than a path, because it also goes into the argument lists for runTool.
std::string seedOf(const ProgramDir& dir, const std::string& experiment) {
    return (dir.experiment(experiment) / "seed.exp").string();
}

// The cycles of a data file's records, in file order.
std::vector<long> recordCycles(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // The name without its last extension picks the record layout: "currTask.001" gives
    // "currTask".
    const std::string kind = file.stem().string();
    std::vector<long> cycles;
    bool secondLine = false;
    for (std::string line; std::getline(in, line);) {
        // The file is read in binary, so a blank line that ends in CR LF arrives as a lone
        // carriage return and has to be skipped here. Skipped lines don't reach the toggle below,
        // so they can't upset the pairing of currTask lines.
        if (line.empty() || line[0] == '/' || line[0] == '\r')
            continue;
        // Only the heading of a period counts in this kind, and its end is the cycle: "PERIOD FROM
        // 500 TO 1000" gives 1000, the 4 stepping over " TO ". The lines below a heading are
        // passed over.
        if (kind == "taskfreq") {
            if (line.rfind("PERIOD FROM ", 0) == 0)
                cycles.push_back(std::atol(line.c_str() + line.rfind(" TO ") + 4));
            continue;
        }
        // A current-task record's second line holds the cycle.
        secondLine = !secondLine;
        // The toggle has already run, so true here means the first line of a pair; the second line
        // turns it back to false and is read below.
        if (kind == "currTask" && secondLine)
            continue;
        // atol stops at the first character that is no digit, so the cycle must be the leading
        // field of the line.
        cycles.push_back(std::atol(line.c_str()));
    }
    return cycles;
}

// Starts at step, not at 0, and includes last when it is a multiple: (500, 3000) gives 500, 1000,
// 1500, 2000, 2500, 3000. The step must be positive, or the loop would not end.
std::vector<long> everyCycle(long step, long last) {
    std::vector<long> cycles;
    for (long cycle = step; cycle <= last; cycle += step)
        cycles.push_back(cycle);
    return cycles;
}

TEST(ExperimentIdentity, RunsWriteIntoTheFolderTheirFileLiesIn) {
    ProgramDir dir;
    for (const char* name : {"copyA", "copyB", "X"})
        fs::create_directory(dir.experiment(name));
    // A byte copy: nothing inside the file is adapted to its new folder.
    fs::copy_file(seedOf(dir, "default"), seedOf(dir, "copyA"));
    auto run = [&](const std::string& file, std::vector<std::string> more) {
        std::vector<std::string> args = {"--seed", "4", "run", file, "--duration", "300"};
        args.insert(args.end(), more.begin(), more.end());
        return runTool(dir, args);
    };
    ASSERT_EQ(run(seedOf(dir, "copyA"), {"--runs", "1"}).status, 0);
    // Both listings are taken after copyA's own run; the runs that follow, for copyB, X and the
    // loose seed, must leave these two folders as they are now.
    const auto filesOfA = filesOf(dir.experiment("copyA"));
    const auto filesOfDefault = filesOf(dir.experiment("default"));

    fs::copy_file(seedOf(dir, "copyA"), seedOf(dir, "copyB"));
    Outcome outcome = run(seedOf(dir, "copyB"), {"--runs", "1", "--overwrite"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    const auto filesOfB = filesOf(dir.experiment("copyB"));
    ASSERT_TRUE(filesOfB.count("demograp.001"));
    // Searching backwards from position 0 can match only there, so this tests the beginning of the
    // file.
    EXPECT_EQ(filesOfB.at("demograp.001").rfind("/Experiment:copyB, ", 0), 0u);
    EXPECT_TRUE(filesOfB.count("manifest.csv"));

    // A snapshot taken into another folder goes on there.
    fs::copy_file(dir.experiment("copyA") / "simul001.exp", dir.experiment("X") / "simul001.exp");
    // X held nothing but the snapshot, so the demograp.001 found there afterwards comes from this
    // run.
    outcome = run((dir.experiment("X") / "simul001.exp").string(), {});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_TRUE(fs::exists(dir.experiment("X") / "demograp.001"));

    // A seed outside exp/ belongs to no experiment.
    fs::copy_file(seedOf(dir, "copyA"), dir.path() / "loose.exp");
    outcome = run((dir.path() / "loose.exp").string(), {"--runs", "1", "--overwrite"});
    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.err.find("exp/NAME/"), std::string::npos) << outcome.err;

    EXPECT_EQ(differences(filesOf(dir.experiment("copyA")), filesOfA), noFiles);
    EXPECT_EQ(differences(filesOf(dir.experiment("default")), filesOfDefault), noFiles);
}

TEST(ExperimentIdentity, ASweepGoesIntoAFolderOfItsOwnAndALinkedSeedIsItsTargets) {
    ProgramDir dir;
    fs::create_directory(dir.experiment("link"));
    // A relative target is resolved from the link's own folder, so this one leads from exp/link to
    // exp/default.
    fs::create_symlink("../default/seed.exp", dir.experiment("link") / "seed.exp");
    fs::create_directory(dir.experiment("other"));
    fs::copy_file(seedOf(dir, "default"), seedOf(dir, "other"));
    const Files before = filesOf(dir.experiment("default"));
    const Files ofOther = filesOf(dir.experiment("other"));
    struct Refused {
        std::string seed;
        std::vector<std::string> name; // the options that name the sweep
    };
    // Refused with no name, with the name of the seed's own folder, also under --overwrite or
    // through the link, and with the name of another existing experiment.
    const Refused refusals[] = {
        {seedOf(dir, "default"), {}},
        {seedOf(dir, "default"), {"--name", "default"}},
        {seedOf(dir, "default"), {"--name", "default", "--overwrite"}},
        {seedOf(dir, "link"), {"--name", "default"}},
        {seedOf(dir, "default"), {"--name", "other"}},
    };
    for (const Refused& r : refusals) {
        std::vector<std::string> args = {"--seed",   "4",   "sweep",      r.seed,  "--runs", "1",
                                         "--duration", "40", "--set", "AntAgent.voracity=0.001,0.002"};
        args.insert(args.end(), r.name.begin(), r.name.end());
        const Outcome outcome = runTool(dir, args);
        EXPECT_EQ(outcome.status, 2) << r.seed << " " << outcome.err;
        EXPECT_NE(outcome.err.find("--name"), std::string::npos) << outcome.err;
    }
    EXPECT_EQ(differences(filesOf(dir.experiment("default")), before), noFiles);
    EXPECT_EQ(differences(filesOf(dir.experiment("other")), ofOther), noFiles);

    // Comes after the comparisons above, because this run does write into default: one run, one
    // manifest row there, while the link's folder keeps only its link.
    const Outcome linked = runTool(dir, {"--seed", "4", "run", seedOf(dir, "link"), "--runs", "1",
                                         "--duration", "300", "--quiet"});
    EXPECT_EQ(linked.status, 0) << linked.err;
    EXPECT_EQ(manifestOf(dir.experiment("default")).size(), 1u);
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(dir.experiment("link")), {}),
              std::vector<fs::path>{dir.experiment("link") / "seed.exp"});
}

TEST(SnapshotRestart, GoesOnWithItsRunFromTheSnapshotToTheEnd) {
    ProgramDir dir;
    const std::vector<std::string> settings = {
        "--duration", "3000", "--record",
        "situation=1000,demography=100,currtask=50,taskfreq=500,history=1"};
    // The run is meant to last 3000 cycles, but --max-cycles stops it at 1500, which leaves it
    // unfinished and able to go on.
    std::vector<std::string> first = {"--seed", "4", "run",          seedOf(dir, "default"),
                                      "--runs", "1", "--max-cycles", "1500"};
    first.insert(first.end(), settings.begin(), settings.end());
    ASSERT_EQ(runTool(dir, first).status, 0);
    // The snapshot holds cycle 1000; the files go on to 1500.
    const fs::path experiment = dir.experiment("default");
    const std::string snapshot = (experiment / "simul001.exp").string();
    // Neither --seed nor --runs is given; the snapshot alone has to identify the run.
    std::vector<std::string> restart = {"run", snapshot};
    restart.insert(restart.end(), settings.begin(), settings.end());
    const Outcome outcome = runTool(dir, restart);
    EXPECT_EQ(outcome.status, 0) << outcome.err;

    const auto rows = manifestOf(experiment);
    // Still one row: the restart completes the row of run 1 instead of adding a second.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.at(1).at("ended"), "duration");
    EXPECT_EQ(rows.at(1).at("cycles"), "3000");
    EXPECT_FALSE(fs::exists(experiment / "simul002.exp"));
    // The first start had already written 1100 to 1500, past the snapshot at 1000. Simply
    // appending the replayed cycles would list those twice, and the exact comparison would fail.
    EXPECT_EQ(recordCycles(experiment / "demograp.001"), everyCycle(100, 3000));
    EXPECT_EQ(recordCycles(experiment / "currTask.001"), everyCycle(50, 3000));
    EXPECT_EQ(recordCycles(experiment / "taskfreq.001"), everyCycle(500, 3000));
    const std::vector<long> history = recordCycles(experiment / "history.001");
    // Checked for order, not against a fixed list: replayed cycles appended after the old ones
    // would step back and break it.
    EXPECT_TRUE(std::is_sorted(history.begin(), history.end()));

    // The run has ended: its snapshot does not start it again.
    const Outcome ended = runTool(dir, restart);
    EXPECT_EQ(ended.status, 2);
    EXPECT_NE(ended.err.find("seed.exp --run 1 --overwrite"), std::string::npos) << ended.err;
}

TEST(SeriesSeed, IsRecordedAsTextThatRepeatsTheSeries) {
    ProgramDir dir;
    // Without --seed, so that the program picks the series seed itself and the manifest has to
    // supply it for the repeat.
    const std::vector<std::string> series = {"run", seedOf(dir, "default"), "--runs",
                                             "2",   "--duration",           "300"};
    const Outcome fromClock = runTool(dir, series);
    ASSERT_EQ(fromClock.status, 0) << fromClock.err;
    const fs::path experiment = dir.experiment("default");
    const auto rows = manifestOf(experiment);
    ASSERT_EQ(rows.size(), 2u);
    const std::string seriesSeed = rows.at(1).at("series_seed");
    ASSERT_FALSE(seriesSeed.empty());
    EXPECT_EQ(rows.at(2).at("series_seed"), seriesSeed);
    for (const auto& [run, row] : rows) {
        for (const char* column : {"seed", "series_seed"}) {
            // Not a number to R, pandas or a spreadsheet, which would round it.
            const std::string& text = row.at(column);
            char* end = nullptr;
            std::strtod(text.c_str(), &end);
            // strtod leaves end where the number stops. For "42" that is the end of the text,
            // which fails; for "s42" it is the start, which passes.
            EXPECT_NE(end, text.c_str() + text.size()) << column << " " << text;
        }
    }
    // Drops the leading character that keeps the cell from being a number: "s42" becomes "42", the
    // form --seed takes.
    const std::string digits = seriesSeed.substr(1);
    // The comma closes the number, so that 42 is not found within 421.
    EXPECT_NE(fromClock.out.find("series seed " + digits + ","), std::string::npos)
        << fromClock.out;

    // Must be read before the repeat, which overwrites these files.
    const auto files = filesOf(experiment);
    // --seed is placed before the "run" command, so the series' arguments are appended after it.
    std::vector<std::string> again = {"--seed", digits};
    again.insert(again.end(), series.begin(), series.end());
    again.push_back("--overwrite");
    const Outcome repeated = runTool(dir, again);
    EXPECT_EQ(repeated.status, 0) << repeated.err;
    EXPECT_EQ(differences(filesOf(experiment), files), noFiles);
}

} // namespace
} // namespace volmi::batch
