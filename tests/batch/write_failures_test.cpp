// Write failures: the first write that fails stops its run with a message
// naming the file and the system's reason, the manifest marks the run
// "write error", the exit status is 4, and nothing written earlier is
// damaged: data files hold whole records and no snapshot stands ahead of
// the records of its cycle.
#include "batch/batch_tool.h"
#include "colony/species/species.h"
#include "experiments/manager/exp_manager.h"
#include "experiments/situation/situation_state.h"
#include "foundations/display.h"
#include "kernel/simulation.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace volmi::batch {
namespace {

using namespace testing;

std::vector<std::string> series(const ProgramDir& dir, std::vector<std::string> more) {
    std::vector<std::string> args = {"--seed", "4", "run",
                                     (dir.experiment("default") / "seed.exp").string()};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

TEST(WriteFailures, ADirectoryInPlaceOfARunsFileStopsThatRunAlone) {
    ProgramDir dir;
    const fs::path inTheWay = dir.experiment("default") / "demograp.001";
    fs::create_directory(inTheWay);
    test::writeFile(inTheWay / "notes.txt", "mine");
    const Outcome outcome = runTool(dir, series(dir, {"--runs", "2", "--duration", "300"}));
    EXPECT_EQ(outcome.status, 4);
    EXPECT_NE(outcome.err.find("demograp.001: " + std::string(std::strerror(EISDIR))),
              std::string::npos)
        << outcome.err;
    const auto rows = manifestOf(dir.experiment("default"));
    EXPECT_EQ(rows.at(1).at("ended"), "write error");
    EXPECT_EQ(rows.at(2).at("ended"), "duration");
    EXPECT_EQ(test::readFile(inTheWay / "notes.txt"), "mine");
}

TEST(WriteFailures, AManifestThatCannotBeWrittenIsAFailure) {
    ProgramDir dir;
    fs::create_directory(dir.experiment("default") / "manifest.csv");
    const Outcome outcome = runTool(dir, series(dir, {"--runs", "1", "--duration", "300"}));
    EXPECT_EQ(outcome.status, 4);
    EXPECT_NE(outcome.err.find("manifest.csv: "), std::string::npos) << outcome.err;
}

// The end of the tool names every run that a write failure kept from being
// made, or from its manifest row, so that nothing is lost without a word.
TEST(WriteFailures, TheRunsNotMadeAreNamed) {
    struct Case {
        const char* directoryInPlace; // of this file
        const char* runs;
        const char* says;
    };
    const Case cases[] = {
        {"demograp.002", "3", "runs of the series not made: 2 (write error); the same command "
                              "with --resume makes them"},
        {"manifest.csv", "2", "runs of the series not made: 1 (duration; no manifest row), 2 "
                              "(duration; no manifest row)"},
    };
    for (const Case& c : cases) {
        ProgramDir dir;
        fs::create_directory(dir.experiment("default") / c.directoryInPlace);
        const Outcome outcome = runTool(dir, series(dir, {"--runs", c.runs, "--duration", "100"}));
        EXPECT_EQ(outcome.status, 4) << c.directoryInPlace;
        EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
    }
}

// Root writes into any folder: the tool then runs as a user who can only
// read the program directory, as a read-only folder is to every user.
Outcome runAsReader(const ProgramDir& dir, const std::string& args) {
    test::TempDir outputs;
    for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
        fs::permissions(entry.path(),
                        entry.is_directory() ? fs::perms::owner_all | fs::perms::group_read |
                                                   fs::perms::group_exec | fs::perms::others_read |
                                                   fs::perms::others_exec
                                             : fs::perms::owner_read | fs::perms::owner_write |
                                                   fs::perms::group_read | fs::perms::others_read);
    fs::permissions(dir.path(), fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::add);
    if (geteuid() != 0)
        for (const fs::path& folder : {dir.path() / "exp", dir.experiment("default")})
            fs::permissions(folder, fs::perms::owner_write, fs::perm_options::remove);
    const std::string reader = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 "
                                                "--clear-groups "
                                              : "";
    const fs::path err = outputs.path() / "err";
    const int raw = std::system((reader + VOLMI_BATCH_TOOL + " --dir " + dir.path().string() +
                                 " " + args + " >/dev/null 2>" + err.string())
                                    .c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, "", test::readFile(err)};
}

TEST(WriteFailures, AFolderThatCannotBeWrittenIsRefusedWithTheStatusOfAWriteFailure) {
    const std::string seed = "exp/default/seed.exp";
    const std::vector<std::string> commands = {
        "--seed 1 run " + seed + " --runs 1 --duration 5",
        "--seed 1 sweep " + seed + " --name sw --set AntAgent.voracity=0.001 --runs 1",
        "--seed 1 create --species default --nest default --name made",
    };
    for (const std::string& command : commands) {
        ProgramDir dir;
        const Outcome outcome = runAsReader(dir, command);
        EXPECT_EQ(outcome.status, 4) << command << ": " << outcome.err;
        EXPECT_NE(outcome.err.find(std::strerror(EACCES)), std::string::npos) << outcome.err;
        EXPECT_EQ(filesOf(dir.experiment("default")).size(), 1u) << command;
    }
}

// A file may grow no larger than this (the snapshots are a little smaller):
// the position file reaches it first, as it would fill a disk.
constexpr long sizeLimit = 300000;

TEST(WriteFailures, AFullDiskStopsTheRunWithWholeRecordsAndNoSnapshotAhead) {
    ProgramDir dir;
    const Outcome outcome = runTool(dir,
                                    series(dir, {"--runs", "1", "--duration", "40000", "--record",
                                                 "situation=100,demography=100,position=10"}),
                                    sizeLimit);
    EXPECT_EQ(outcome.status, 4);
    EXPECT_NE(outcome.err.find("position.001: " + std::string(std::strerror(EFBIG))),
              std::string::npos)
        << outcome.err;
    const fs::path experiment = dir.experiment("default");
    const auto rows = manifestOf(experiment);
    ASSERT_EQ(rows.at(1).at("ended"), "write error");
    const long failed = std::stol(rows.at(1).at("cycles"));

    // Whole records up to the one that failed, and nothing after it.
    const std::string positions = test::readFile(experiment / "position.001");
    ASSERT_GE(positions.size(), 2u);
    EXPECT_EQ(positions.substr(positions.size() - 2), "\r\n");
    const std::size_t lastRecord = positions.rfind("\r\n", positions.size() - 3) + 2;
    EXPECT_EQ(std::stol(positions.substr(lastRecord)), failed - 10);
    const std::string demography = test::readFile(experiment / "demograp.001");
    EXPECT_EQ(demography.substr(demography.size() - 2), "\r\n");

    // The last snapshot comes before the cycle that failed, and loads.
    TDisplay savedDisplay = The_Display;
    The_Manager = std::make_unique<TExpManager>();
    The_Manager->toSave[sv_fileOut].dataFile = experiment / "simul001.exp";
    LoadError error;
    EXPECT_TRUE(The_Manager->loadSituation(&error)) << error.message();
    EXPECT_EQ(The_Manager->getExpGlobalTime(experiment / "simul001.exp"), (failed - 1) / 100 * 100);
    destroySimulation();
    The_Manager = std::make_unique<TExpManager>();
    the_Species = std::make_unique<TSpecies>();
    The_Display = savedDisplay;
}

} // namespace
} // namespace volmi::batch
