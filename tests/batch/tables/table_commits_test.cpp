// The tables of an experiment change as one: a failure while they are made
// (a file-size limit, as a full disk would) leaves every table as it was and
// no temporary file; a manifest saved with a byte-order mark reads as it
// is; and the tables come from the very files the manifest names, so that a
// file missing, cut short, or another run's is named, and --partial makes
// the tables of the rest.
#include "batch/batch_tool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>

namespace volmi::batch {
namespace {

using namespace testing;

std::vector<std::string> seriesOfThree(const ProgramDir& dir, std::vector<std::string> more) {
    std::vector<std::string> args = {
        "--seed",     "9",
        "run",        (dir.experiment("default") / "seed.exp").string(),
        "--runs",     "3",
        "--duration", "2000",
        "--record",   "demography=500,position=50,taskfreq=1000",
        "--quiet"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// A table without the rows of some runs (its first column is the run).
std::string withoutRuns(const std::string& table, const std::set<std::string>& runs) {
    std::istringstream in(table);
    std::string kept, line;
    for (bool header = true; std::getline(in, line); header = false)
        if (header || !runs.count(line.substr(0, line.find(','))))
            kept += line + "\n";
    return kept;
}

TEST(TableCommits, AFailureWhileTheTablesAreMadeChangesNoneAndLeavesNoTemporary) {
    ProgramDir dir;
    const fs::path folder = dir.experiment("default");
    for (const char* run : {"1", "2"}) {
        const Outcome task = runTool(dir, seriesOfThree(dir, {"--run", run}));
        ASSERT_EQ(task.status, 0) << task.err;
        EXPECT_NE(task.out.find("the tables of the series default wait for"), std::string::npos)
            << task.out;
    }
    EXPECT_EQ(tablesOf(folder), Files{});
    // Room for the run's own files and tables, not for the positions of
    // three runs.
    const auto ownPositions = fs::file_size(folder / "tables.001" / "positions.csv");
    const long limit = static_cast<long>(ownPositions) * 2;
    ASSERT_LT(fs::file_size(folder / "position.001"), static_cast<std::uintmax_t>(limit));

    const Outcome last = runTool(dir, seriesOfThree(dir, {"--run", "3"}), limit);
    EXPECT_EQ(last.status, 4) << last.err;
    EXPECT_NE(last.err.find("positions.csv: " + std::string(std::strerror(EFBIG))),
              std::string::npos)
        << last.err;
    EXPECT_EQ(manifestOf(folder).at(3).at("ended"), "duration");
    EXPECT_EQ(tablesOf(folder), Files{});
    EXPECT_EQ(temporaryFiles(folder), std::vector<std::string>{});
    EXPECT_EQ(temporaryFiles(folder / "tables.003"), std::vector<std::string>{});

    ASSERT_EQ(runTool(dir, {"export", "exp/default"}).status, 0);
    const Files before = tablesOf(folder);
    const Outcome exported = runTool(dir, {"export", "exp/default"}, limit);
    EXPECT_EQ(exported.status, 4) << exported.err;
    EXPECT_EQ(differences(tablesOf(folder), before), noFiles);
    EXPECT_EQ(temporaryFiles(folder), std::vector<std::string>{});
    EXPECT_NE(before.at("demography.csv").find("\n3,"), std::string::npos);
}

TEST(TableCommits, AManifestBehindAByteOrderMarkIsReadAsItIs) {
    ProgramDir dir;
    const fs::path folder = dir.experiment("default");
    ASSERT_EQ(runTool(dir, seriesOfThree(dir, {})).status, 0);
    const Files tables = tablesOf(folder);
    const std::string manifest = "\xEF\xBB\xBF" + test::readFile(folder / "manifest.csv");
    test::writeFile(folder / "manifest.csv", manifest);

    const Outcome exported = runTool(dir, {"export", "exp/default"});
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(differences(tablesOf(folder), tables), noFiles);
    const Outcome resumed = runTool(dir, seriesOfThree(dir, {"--resume"}));
    EXPECT_EQ(resumed.status, 0) << resumed.err;
    EXPECT_NE(resumed.out.find("nothing to run"), std::string::npos) << resumed.out;
    EXPECT_EQ(test::readFile(folder / "manifest.csv"), manifest);
}

// What is done to the files of a series of three runs, and what export says.
struct Damage {
    const char* what;
    std::function<void(const fs::path&)> damage;
    const char* message;         // after "volmi-batch: <folder>/manifest.csv, line N: "
    int manifestLine;            // the row of the run named
    const char* table;           // the table that loses rows with --partial
    std::set<std::string> runs;  // the runs whose rows it loses
};

void cut(const fs::path& file, std::size_t size) {
    test::writeFile(file, test::readFile(file).substr(0, size));
}

void swap(const fs::path& a, const fs::path& b) {
    const std::string text = test::readFile(a);
    test::writeFile(a, test::readFile(b));
    test::writeFile(b, text);
}

TEST(RecordedFiles, AFileMissingCutShortOrAnotherRunsIsNamedAndPartialExportsTheRest) {
    ProgramDir dir;
    const fs::path folder = dir.experiment("default");
    ASSERT_EQ(runTool(dir, seriesOfThree(dir, {})).status, 0);
    const Files tables = tablesOf(folder);
    Files files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file())
            files[entry.path().filename().string()] = test::readFile(entry.path());

    const Damage damages[] = {
        {"deleted", [](const fs::path& f) { fs::remove(f / "taskfreq.003"); },
         "run 3 wrote taskfreq.003: the file is missing", 4, "taskfreq.csv", {"3"}},
        {"cut to 60 bytes", [](const fs::path& f) { cut(f / "taskfreq.002", 60); },
         "run 2 wrote taskfreq.002: the file holds 0 bytes of records", 3, "taskfreq.csv", {"2"}},
        {"cut after a whole record",
         [](const fs::path& f) {
             const std::string text = test::readFile(f / "demograp.001");
             cut(f / "demograp.001", text.rfind('\n', text.size() - 2) + 1);
         },
         "run 1 wrote demograp.001: the file holds", 2, "demography.csv", {"1"}},
        {"swapped with another run's",
         [](const fs::path& f) { swap(f / "position.001", f / "position.002"); },
         "run 1 wrote position.001: the file ", 2, "positions.csv",
         {"1", "2"}},
        {"renamed",
         [](const fs::path& f) { fs::rename(f / "position.002", f / "position.004"); },
         "run 2 wrote position.002: the file is missing", 3, "positions.csv", {"2"}},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        d.damage(folder);
        const std::string named = (folder / "manifest.csv").string() + ", line " +
                                  std::to_string(d.manifestLine) + ": " + d.message;
        const Outcome refused = runTool(dir, {"export", folder.string()});
        EXPECT_EQ(refused.status, 3);
        EXPECT_NE(refused.err.find(named), std::string::npos) << refused.err;
        EXPECT_EQ(differences(tablesOf(folder), tables), noFiles);

        const Outcome partial = runTool(dir, {"export", folder.string(), "--partial"});
        EXPECT_EQ(partial.status, 0) << partial.err;
        EXPECT_NE(partial.err.find("left out of the tables:\n  " + named), std::string::npos)
            << partial.err;
        const Files made = tablesOf(folder);
        EXPECT_EQ(made.at(d.table), withoutRuns(tables.at(d.table), d.runs));
        // daily.csv counts, of each kind, the runs whose file of it was read.
        std::istringstream daily(made.at("daily.csv"));
        std::string row;
        std::getline(daily, row);
        while (std::getline(daily, row)) {
            const std::vector<std::string> fields = fieldsOf(row);
            const bool lost =
                (fields.at(1) == "demography" && d.table == std::string("demography.csv")) ||
                (fields.at(1) == "task_share" && d.table == std::string("taskfreq.csv"));
            EXPECT_EQ(fields.at(3), std::to_string(3 - (lost ? d.runs.size() : 0))) << row;
        }
        EXPECT_EQ(made.at("demography.csv").size() == tables.at("demography.csv").size(),
                  std::string(d.table) != "demography.csv");
        EXPECT_EQ(temporaryFiles(folder), std::vector<std::string>{});

        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file() && !files.count(entry.path().filename().string()))
                fs::remove(entry.path());
        for (const auto& [name, text] : files)
            test::writeFile(folder / name, text);
        ASSERT_EQ(runTool(dir, {"export", folder.string()}).status, 0);
    }
}

} // namespace
} // namespace volmi::batch
