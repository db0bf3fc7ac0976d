// The commands export and summary: tables made again from the files alone
// are those the run made; a damaged data file is named with its line and
// leaves every table as it was; a series run by separate processes, one run
// each, is summed up as one; a sweep folder gets the tables of its points.
#include "batch/batch_tool.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include <sys/wait.h>

namespace volmi::batch {
namespace {

using namespace testing;

// The lines of a text from the one that begins with `first` to the first
// empty one (or the end).
std::string linesFrom(const std::string& text, const std::string& first) {
    // The search is for the text anywhere, not just at a line's start, so callers pass a title
    // with enough of its spacing or punctuation to hit the right place first.
    const std::size_t start = text.find(first);
    // A title that is missing gives an empty string. Two missing titles would therefore compare as
    // equal, which is why the callers also check that something was found.
    if (start == std::string::npos)
        return {};
    // Without an empty line after the title, find gives npos, and npos - start is still a count
    // far beyond the text, so substr stops at the end.
    return text.substr(start, text.find("\n\n", start) - start);
}

// The arguments of one series of three runs with seed 9. With `run` given, the process does that
// run of the series alone; the seed and all other options stay the same, so the tables of separate
// processes can be compared byte for byte with those of a single one.
std::vector<std::string> seriesOfThree(const ProgramDir& dir, const std::string& run = "") {
    std::vector<std::string> args = {
        "--seed",     "9",
        "run",        (dir.experiment("default") / "seed.exp").string(),
        "--runs",     "3",
        "--duration", "2000",
        "--record",   "demography=500,position=50,taskfreq=1000,scans=200,deaths",
        "--quiet"};
    if (!run.empty())
        args.insert(args.end(), {"--run", run});
    return args;
}

TEST(ExportCommand, MakesTheTablesOfTheRunAgainAndRefusesAFolderOfNoExperiment) {
    ProgramDir dir;
    ASSERT_EQ(runTool(dir, seriesOfThree(dir)).status, 0);
    const fs::path folder = dir.experiment("default");
    // The texts are held in memory, so they outlast the removal of the files below. tablesOf looks
    // at the folder itself and not into its tables.NNN folders.
    const Files made = tablesOf(folder);
    std::set<std::string> names;
    for (const auto& [name, text] : made)
        names.insert(name);
    // hierarchy.csv, history.csv and tasks.csv are expected although --record names none of their
    // kinds: a table is written even when nothing was recorded for it.
    EXPECT_EQ(names,
              (std::set<std::string>{"daily.csv", "deaths.csv", "demography.csv", "hierarchy.csv",
                                     "history.csv", "positions.csv", "runs.csv", "scans.csv",
                                     "series.csv", "taskfreq.csv", "tasks.csv"}));
    // Just the tables of the series go. The files of the runs and the tables.NNN folders stay, and
    // export has to work from those.
    for (const auto& [name, text] : made)
        fs::remove(folder / name);
    const Outcome exported = runTool(dir, {"export", "exp/default"});
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(differences(tablesOf(folder), made), noFiles);

    // One is the folder above the experiments, given relative to the program's folder, the other
    // an absolute path to a folder of another kind. Status 2 is for a wrong argument; damaged data
    // gives 3 and a table that cannot be written gives 4.
    for (const std::string& notOne : {std::string("exp"), (dir.path() / "nests").string()}) {
        const Outcome refused = runTool(dir, {"export", notOne});
        EXPECT_EQ(refused.status, 2) << notOne;
        EXPECT_NE(refused.err.find("is not an experiment folder"), std::string::npos)
            << refused.err;
    }
}

// A run's tables are kept by export only while they are current: what
// makes them stale, and what export then makes of them.
TEST(ExportCommand, MakesARunsTablesAgainOnceTheyAreNoLongerThoseOfItsFiles) {
    ProgramDir dir;
    ASSERT_EQ(runTool(dir, seriesOfThree(dir)).status, 0);
    const fs::path folder = dir.experiment("default");
    const fs::path run2 = folder / "tables.002";
    // made-from.csv counts among the tables of a run, so comparing with ofRun2 also checks that
    // the stamp is written again as it was.
    const Files tables = tablesOf(folder), ofRun2 = tablesOf(run2);
    const std::string scans = test::readFile(folder / "scans.002");
    const std::string stamp = test::readFile(run2 / "made-from.csv");
    const std::string version = "tables_version,";
    ASSERT_NE(stamp.find(version), std::string::npos) << stamp;
    // Drops the last line. The search starts at size - 2 to step over the final newline: in
    // "a\nb\n" (size 4) it starts at 2, finds the newline at 1, and substr(0, 2) keeps "a\n".
    const std::string cutScans = scans.substr(0, scans.rfind('\n', scans.size() - 2) + 1);
    struct Stale {
        const char* what;
        std::function<void()> make;
        // False where the run's data itself changed, so that the tables made again must differ
        // from the first ones; true where the data is as it was and they must come out identical.
        bool same; // the tables are those of the series as it ran
    };
    const Stale cases[] = {
        {"no made-from.csv", [&] { fs::remove(run2 / "made-from.csv"); }, true},
        {"made by another version of the tool",
         [&] {
             std::string other = stamp;
             // Puts "0." in front of the version's value, so 7 would become 0.7. The stamp then
             // differs whatever the present version is, and the test needs no change when that
             // version does.
             other.insert(other.find(version) + version.size(), "0.");
             test::writeFile(run2 / "made-from.csv", other);
         },
         true},
        {"a sample file of the run changed since",
         [&] { test::writeFile(folder / "scans.002", cutScans); }, false},
    };
    for (const Stale& c : cases) {
        // The row for cycle 77 is a marker: were the stale tables taken as they are, it would
        // reach the demography.csv of the series and the comparison below would fail.
        SCOPED_TRACE(c.what);
        // Rows that a remaking of the run's tables takes away.
        test::writeFile(run2 / "demography.csv", "run,cycle\n2,77\n");
        c.make();
        const Outcome exported = runTool(dir, {"export", "exp/default"});
        ASSERT_EQ(exported.status, 0) << exported.err;
        const Files made = tablesOf(folder);
        // Demography comes out as it was in all three cases, since even the last one touches
        // nothing but the scans.
        EXPECT_EQ(made.at("demography.csv"), tables.at("demography.csv"));
        EXPECT_EQ(differences(made, tables).empty(), c.same);
        EXPECT_EQ(differences(tablesOf(run2), ofRun2).empty(), c.same);
        // The cut takes one line from the scans of run 2, so the run must still have rows in the
        // table instead of dropping out of it.
        EXPECT_NE(made.at("scans.csv").find("\n2,"), std::string::npos);
        // Brings the folder back to the series as it ran before the next case starts. After the
        // last case this is a test of its own: the tables were made from the cut file, so export
        // has to notice that the whole one is back.
        test::writeFile(folder / "scans.002", scans);
        ASSERT_EQ(runTool(dir, {"export", "exp/default"}).status, 0);
        EXPECT_EQ(differences(tablesOf(folder), tables), noFiles);
    }
    // Current tables are taken as they are: a row written into them by hand
    // stays (remove tables.NNN to have them made again).
    test::writeFile(run2 / "demography.csv", "run,cycle\n2,77\n");
    ASSERT_EQ(runTool(dir, {"summary", "exp/default"}).status, 0);
    EXPECT_NE(test::readFile(folder / "demography.csv").find("\n2,77\n"), std::string::npos);
}

// Each case adds lines to the end of one data file of a single run that recorded all the kinds
// damaged here. Export must then name the file and line, and change nothing.
TEST(ExportCommand, NamesTheDamagedLineAndLeavesEveryTableAsItWas) {
    ProgramDir dir;
    ASSERT_EQ(runTool(dir, {"--seed", "4", "run", "private/dominanc.exp", "--name", "dom", "--runs",
                            "1", "--duration", "2000", "--record",
                            "demography=1000,position=50,currtask=100,taskfreq=1000,"
                            "hierarchy=1000,history=1,scans=100,deaths"})
                  .status,
              0);
    const fs::path folder = dir.experiment("dom");
    const Files tables = tablesOf(folder);
    struct Damage {
        const char* file;
        const char* appended;
    };
    // The rows fail in different ways: text where a number belongs, too few fields, an empty
    // field, a quote inside a field, or values that do not fit the rest, as with "eat;1;2", which
    // has two values under a header of one ant.
    const Damage damages[] = {
        {"demograp.001", "3000;5;40;x;0;0\r\n"},
        {"demograp.001", "3000;5;40\r\n"},
        {"position.001", "3000;1;99999\r\n"},
        {"currTask.001", "3000;eat;;eat\r\n"},
        {"taskfreq.001", "\r\nPERIOD FROM 2000 TO 3000\r\nTASKS;queen1\r\neat;1;2\r\n"},
        {"taskfreq.001", "\r\nPERIOD 2000 TO 3000\r\n"},
        {"hierarch.001", "3000;1;500\r\n"},
        {"history.001", "an agent ant is dead.\r\n"},
        {"scans.001", "3000,1,DinoQueenAgent,default,4\n"},
        {"scans.001", "3000,1,DinoQueenAgent,default,x,5\n"},
        {"scans.001", "3000,1,\"Dino\"QueenAgent,default,4,5\n"},
        {"deaths.001", ",1,AntAgent,5,hunger,0,2,3,4\n"},
        {"deaths.001", "3000,1,AntAgent,5,,0,2,3,4\n"},
        {"deaths.001", "3000,1,AntAgent,5,hunger,0.5x,2,3,4\n"},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(std::string(d.file) + " + " + d.appended);
        // The undamaged text is put back at the end of each pass, so a message can come from the
        // damage of its own case alone.
        const std::string whole = test::readFile(folder / d.file);
        test::writeFile(folder / d.file, whole + d.appended);
        const std::string damaged = test::readFile(folder / d.file);
        const auto lines = std::count(damaged.begin(), damaged.end(), '\n');
        const Outcome outcome = runTool(dir, {"export", folder.string()});
        EXPECT_EQ(outcome.status, 3);
        EXPECT_NE(outcome.err.find(std::string(d.file) + ", line " + std::to_string(lines) + ": "),
                  std::string::npos)
            << outcome.err;
        EXPECT_EQ(differences(tablesOf(folder), tables), noFiles);
        EXPECT_EQ(temporaryFiles(folder), std::vector<std::string>{});
        test::writeFile(folder / d.file, whole);
    }
}

TEST(ExportCommand, SaysWhichTableCannotBeWritten) {
    ProgramDir dir;
    ASSERT_EQ(runTool(dir, seriesOfThree(dir)).status, 0);
    const fs::path folder = dir.experiment("default");
    // The table has to go first, so that a folder can take its name. A folder in the way stops the
    // writing for any user, whereas removed write permission would not stop root.
    fs::remove(folder / "positions.csv");
    fs::create_directory(folder / "positions.csv");
    const Outcome outcome = runTool(dir, {"export", "exp/default"});
    EXPECT_EQ(outcome.status, 4);
    EXPECT_NE(outcome.err.find("positions.csv: "), std::string::npos) << outcome.err;
    EXPECT_EQ(temporaryFiles(folder), std::vector<std::string>{});
}

TEST(SummaryCommand, SumsUpASeriesRunByProcessesOfOneRunEachAsOneSeries) {
    // The same series in two separate program folders: one process makes it in `reference`, three
    // processes share the folder `spread`.
    ProgramDir reference, spread;
    const Outcome whole = runTool(reference, seriesOfThree(reference));
    ASSERT_EQ(whole.status, 0) << whole.err;
    {
        // All three are created before the first wait, so that they can run side by side in the
        // same folder. The block ends their objects before the tables are read.
        std::vector<std::unique_ptr<RunningTool>> tasks;
        for (const char* run : {"1", "2", "3"})
            tasks.push_back(std::make_unique<RunningTool>(spread, seriesOfThree(spread, run)));
        // EXPECT and not ASSERT, so that after one failed task the others are still waited for.
        for (auto& task : tasks)
            EXPECT_EQ(task->wait().status, 0);
    }
    const fs::path folder = spread.experiment("default");
    EXPECT_EQ(differences(tablesOf(folder), tablesOf(reference.experiment("default"))), noFiles);

    // Summary has to write these two again as well as print; the comparison with the reference
    // covers them along with the tables left in place.
    fs::remove(folder / "runs.csv");
    fs::remove(folder / "series.csv");
    const Outcome summary = runTool(spread, {"summary", "exp/default"});
    ASSERT_EQ(summary.status, 0) << summary.err;
    EXPECT_EQ(differences(tablesOf(folder), tablesOf(reference.experiment("default"))), noFiles);
    // The table and the indices that the series printed at its end, with
    // those without the idle task.
    const std::string table = linesFrom(whole.out, "  run     cycles");
    // Without this check a missing table would give two empty strings below, and those would be
    // equal.
    ASSERT_NE(table.find("\n    3 "), std::string::npos) << whole.out;
    // Both texts are cut at the place where the table of the run's output goes over into the lines
    // of the single runs. If that place is not found, the whole texts are compared.
    EXPECT_EQ(linesFrom(summary.out, "  run     cycles").substr(0, table.find("\nrun 1:")),
              table.substr(0, table.find("\nrun 1:")));
    for (const char* title : {"run 1: ", "run 3: ", "series: ", "series without default: "}) {
        const std::string line = linesFrom(summary.out, title);
        EXPECT_FALSE(line.empty()) << title << "\n" << summary.out;
        // The line without the idle task just has to be there in the summary; the other three must
        // also match what the run printed.
        if (std::string(title).find("without") == std::string::npos) {
            // linesFrom may return further lines after the title's own, so both sides are cut to
            // the length of the summary's first line.
            EXPECT_EQ(line.substr(0, line.find('\n')),
                      linesFrom(whole.out, title).substr(0, line.find('\n')));
        }
    }
}

// Two points made by hand: the same experiment of two species, moved into
// the folders of a sweep.
class Sweep : public ::testing::Test {
protected:
    void SetUp() override {
        std::string species = test::readFile(dir.path() / "species" / "default.spc");
        const std::string voracity = "AntAgent.voracity =  2.0E-0003";
        // The literal must match the species file to the space. Were it not found, replace would
        // throw at position npos instead of failing with a clear check.
        ASSERT_NE(species.find(voracity), std::string::npos);
        // The value goes from 0.002 to 0.004, the two numbers that sweep.csv below gives for the
        // points.
        species.replace(species.find(voracity), voracity.size(), "AntAgent.voracity =  4.0E-0003");
        test::writeFile(dir.path() / "species" / "hungry.spc", species);
        fs::create_directories(dir.experiment("sw"));
        const char* const names[] = {"default", "hungry"};
        for (int point = 1; point <= 2; ++point) {
            // The experiment's name is the first six letters: "default" becomes exp/defaul and
            // "hungry" stays whole. The run and the move below must shorten it in the same way to
            // find the folder.
            const std::string name = names[point - 1];
            const Outcome created =
                runTool(dir, {"--seed", "2", "create", "--species", name, "--nest", "default",
                              "--name", name.substr(0, 6), "--place", "queen@3,5", "--place",
                              "worker*12", "--duration", "3000", "--repeat", "2", "--record",
                              "demography=1000,taskfreq=1000"});
            ASSERT_EQ(created.status, 0) << created.err;
            const Outcome run = runTool(
                dir, {"--seed", "5", "run", "exp/" + name.substr(0, 6) + "/seed.exp", "--quiet"});
            ASSERT_EQ(run.status, 0) << run.err;
            // Moved after the run, which is still started under the experiment's first name. From
            // here on the folder is known as p001 or p002, the names that sweep.csv lists.
            fs::rename(dir.experiment(name.substr(0, 6)),
                       dir.experiment("sw") / pointFolder(point));
        }
        test::writeFile(dir.experiment("sw") / "sweep.csv",
                        "point,folder,AntAgent.voracity,AntAgent:hungryLarva.weight\n"
                        "1,p001,0.002,1\n2,p002,0.004,1\n");
    }
    // Fits sweep.csv for the points 1 to 9; a tenth would come out as p0010.
    static std::string pointFolder(int point) { return "p00" + std::to_string(point); }

    ProgramDir dir;
};

TEST_F(Sweep, TablesCarryThePointAndItsSweptValuesAndTheSweepFolderHoldsEveryRun) {
    const Outcome exported = runTool(dir, {"export", "exp/sw"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    const fs::path sweep = dir.experiment("sw");
    const std::string header = "experiment,point,AntAgent.voracity,AntAgent:hungryLarva.weight,";
    const std::string runs = test::readFile(sweep / "runs.csv");
    const std::string series = test::readFile(sweep / "series.csv");
    EXPECT_EQ(runs.rfind(header + "run,seed,", 0), 0u) << runs;
    EXPECT_EQ(series.rfind(header + "runs,series_seed,", 0), 0u) << series;
    // A header and two runs for each of two points make 5 lines; series.csv has one row for each
    // point and so 3.
    EXPECT_EQ(std::count(runs.begin(), runs.end(), '\n'), 1 + 2 * 2);
    EXPECT_EQ(std::count(series.begin(), series.end(), '\n'), 1 + 2);
    std::string pointRows;
    for (int point = 1; point <= 2; ++point) {
        const std::string own = test::readFile(sweep / pointFolder(point) / "runs.csv");
        EXPECT_EQ(own.substr(0, own.find('\n')), runs.substr(0, runs.find('\n')));
        pointRows += own.substr(own.find('\n') + 1);
        // Each row starts with the sweep's name, the point and its swept values. In runs.csv the
        // run and its seed follow ("1,s"), in series.csv the number of runs and the series seed:
        // "2,s5," is two runs from --seed 5.
        const std::string values = point == 1 ? "sw,1,0.002,1," : "sw,2,0.004,1,";
        EXPECT_NE(own.find("\n" + values + "1,s"), std::string::npos) << own;
        EXPECT_NE(own.find("\n" + values + "2,s"), std::string::npos) << own;
        EXPECT_NE(series.find("\n" + values + "2,s5,"), std::string::npos) << series;
        EXPECT_TRUE(fs::exists(sweep / pointFolder(point) / "demography.csv"));
    }
    // The sweep's table is the rows of its points one after the other, in the order of the points
    // and under a single header.
    EXPECT_EQ(runs.substr(runs.find('\n') + 1), pointRows);
    // The points ran two species.
    const std::vector<std::string> first = fieldsOf(pointRows.substr(0, pointRows.find('\n')));
    // The last row belongs to point 2. The search begins before the final newline, which would
    // otherwise be found itself and leave an empty row.
    const std::vector<std::string> last =
        fieldsOf(pointRows.substr(pointRows.rfind('\n', pointRows.size() - 2) + 1));
    // Fields 0 to 5 are the experiment, point, two swept values, run and seed, so field 8 lies
    // beyond them. The length is checked first because first[8] does no check of its own.
    ASSERT_GT(first.size(), 8u);
    EXPECT_NE(first[8], last.at(8));

    const Outcome summary = runTool(dir, {"summary", "exp/sw"});
    ASSERT_EQ(summary.status, 0) << summary.err;
    EXPECT_NE(summary.out.find("point 1 (p001) AntAgent.voracity=0.002"), std::string::npos)
        << summary.out;
    EXPECT_NE(summary.out.find("point 2 (p002) AntAgent.voracity=0.004"), std::string::npos);
    // Summary goes over the same tables as export and must leave this one with the same text.
    EXPECT_EQ(test::readFile(sweep / "runs.csv"), runs);
}

// The rows of a table, without its header.
std::string rowsOfTable(const std::string& table) {
    // A table with nothing but its header gives an empty string. A text without any newline comes
    // back whole, since npos + 1 is 0.
    return table.substr(table.find('\n') + 1);
}

TEST_F(Sweep, LongTablesHoldEveryRowOfEveryPointAfterItsNumberAndSweptValues) {
    const fs::path sweep = dir.experiment("sw");
    // The order matters: the first pass must find no positions.csv, and the second leaves one
    // behind for the check at the end of the test.
    for (const bool positions : {false, true}) {
        std::vector<std::string> args = {"export", "exp/sw"};
        if (positions)
            args.push_back("--positions");
        const Outcome exported = runTool(dir, args);
        ASSERT_EQ(exported.status, 0) << exported.err;
        EXPECT_EQ(fs::exists(sweep / "positions.csv"), positions);
        std::vector<std::string> names = {"demography.csv", "tasks.csv", "taskfreq.csv",
                                          "daily.csv"};
        if (positions)
            names.push_back("positions.csv");
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            const std::string table = test::readFile(sweep / name);
            std::string expected;
            for (int point = 1; point <= 2; ++point) {
                const std::string own = test::readFile(sweep / pointFolder(point) / name);
                // These tables begin with the point, without the experiment's name that runs.csv
                // and series.csv have. The points' own tables lack the sweep's columns, so the
                // test puts them before each row itself.
                EXPECT_EQ(table.substr(0, table.find('\n')),
                          "point,AntAgent.voracity,AntAgent:hungryLarva.weight," +
                              own.substr(0, own.find('\n')));
                std::istringstream rows(rowsOfTable(own));
                for (std::string row; std::getline(rows, row);)
                    expected += (point == 1 ? "1,0.002,1," : "2,0.004,1,") + row + "\n";
            }
            EXPECT_EQ(rowsOfTable(table), expected);
            // Tables without rows would pass the comparison above unnoticed, so this settles which
            // may be empty: tasks.csv and positions.csv must be, the others must not.
            EXPECT_EQ(name == "tasks.csv" || name == "positions.csv", expected.empty())
                << "the points record demography and task frequencies only";
        }
    }
    // A point's own tables are put together from those of its runs.
    const fs::path point = sweep / pointFolder(2);
    for (const char* name : {"demography.csv", "taskfreq.csv", "history.csv"}) {
        const std::string own = test::readFile(point / name);
        // The rows of run 1 come before those of run 2, under one header.
        EXPECT_EQ(rowsOfTable(own), rowsOfTable(test::readFile(point / "tables.001" / name)) +
                                        rowsOfTable(test::readFile(point / "tables.002" / name)))
            << name;
    }
    // An export without --positions takes away the sweep's positions.csv of
    // an earlier one, which would no longer be that of its points.
    ASSERT_EQ(runTool(dir, {"summary", "exp/sw"}).status, 0);
    EXPECT_FALSE(fs::exists(sweep / "positions.csv"));
}

TEST_F(Sweep, ADamagedSweepTableOrDaysTableIsNamedWithItsLine) {
    const fs::path sweep = dir.experiment("sw");
    ASSERT_EQ(runTool(dir, {"export", "exp/sw"}).status, 0);
    const std::string points = test::readFile(sweep / "sweep.csv");
    const fs::path days = sweep / pointFolder(1) / "tables.001" / "days.csv";
    const std::string values = test::readFile(days);
    struct Damage {
        fs::path file;
        std::string text;
        std::string says; // after "FILE, line "
    };
    const std::string header = "point,folder,AntAgent.voracity,AntAgent:hungryLarva.weight\n";
    const Damage damages[] = {
        {sweep / "sweep.csv", "", "1: the header reads \"point,folder,\""},
        {sweep / "sweep.csv", "pt,folder,AntAgent.voracity\n1,p001,0.002\n",
         "1: the header reads \"point,folder,\""},
        {sweep / "sweep.csv", header + "1,p001,0.002\n", "2: a row gives the point's number"},
        {sweep / "sweep.csv", header + "1,p001,0.002,1\n2,\"p002,0.004,1\n",
         "3: a row gives the point's number"},
        {days, "run,day,kind,name,value\n1,x,demography,workers,12\n",
         "2: a row gives run, day, kind, name and value"},
        {days, values + "1,0,demography,workers\n",
         std::to_string(std::count(values.begin(), values.end(), '\n') + 1) +
             ": a row gives run, day, kind, name and value"},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.text);
        const std::string before = test::readFile(d.file);
        test::writeFile(d.file, d.text);
        // days.csv of current run tables is read as it is.
        const Outcome outcome = runTool(dir, {"summary", "exp/sw"});
        EXPECT_EQ(outcome.status, 3);
        EXPECT_NE(outcome.err.find(d.file.string() + ", line " + d.says), std::string::npos)
            << outcome.err;
        test::writeFile(d.file, before);
    }
    // With all files put back the same command succeeds again, so the failures came from the
    // damage. The summary must also leave sweep.csv as it found it.
    ASSERT_EQ(runTool(dir, {"summary", "exp/sw"}).status, 0);
    EXPECT_EQ(test::readFile(sweep / "sweep.csv"), points);
}

// A series of three runs, each in a process of its own as a job array's
// tasks: each task makes only its own run's tables, and the task that ends
// the last run puts the series' tables together, making those of a run
// that are missing.
TEST(JobArrayTask, MakesItsOwnRunsTablesAndTheLastPutsTheSeriesTogether) {
    ProgramDir reference, spread;
    ASSERT_EQ(runTool(reference, seriesOfThree(reference)).status, 0);
    const fs::path folder = spread.experiment("default");
    const Outcome first = runTool(spread, seriesOfThree(spread, "1"));
    ASSERT_EQ(first.status, 0) << first.err;
    // One of three runs has ended, so two are still to come.
    EXPECT_NE(first.out.find("the tables of the series default wait for 2 runs"), std::string::npos)
        << first.out;
    const Files ofRun1 = tablesOf(folder / "tables.001");
    EXPECT_TRUE(ofRun1.count("made-from.csv"));
    // Takes away tables that run 1's task has already made. The second task must leave the gap
    // alone, and the last one must fill it from the files of run 1.
    fs::remove_all(folder / "tables.001");
    const Outcome second = runTool(spread, seriesOfThree(spread, "2"));
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_FALSE(fs::exists(folder / "tables.001")) << "run 2's task made run 1's tables";
    EXPECT_TRUE(fs::exists(folder / "tables.002" / "made-from.csv"));
    // While a run is outstanding, the folder of the series holds no table at all, not even one of
    // the runs that have ended.
    EXPECT_EQ(tablesOf(folder), Files{});

    const Outcome last = runTool(spread, seriesOfThree(spread, "3"));
    ASSERT_EQ(last.status, 0) << last.err;
    EXPECT_EQ(last.out.find("wait for"), std::string::npos) << last.out;
    // The stamp is among the tables compared, so the last task must also write the same
    // made-from.csv that run 1's own task wrote.
    EXPECT_EQ(differences(tablesOf(folder / "tables.001"), ofRun1), noFiles);
    EXPECT_EQ(differences(tablesOf(folder), tablesOf(reference.experiment("default"))), noFiles);
    for (const char* run : {"001", "002", "003"})
        EXPECT_EQ(
            differences(tablesOf(folder / (std::string("tables.") + run)),
                        tablesOf(reference.experiment("default") / ("tables." + std::string(run)))),
            noFiles)
            << run;
}

} // namespace
} // namespace volmi::batch
