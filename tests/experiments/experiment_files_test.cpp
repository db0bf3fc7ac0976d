// The files of an experiment: names under the program directory, names that
// cannot become directories, the seed, predefined experiments and the title.
#include "experiment_world.h"

#include <gtest/gtest.h>

#include <set>

namespace volmi {
namespace {

using testing::ExperimentWorld;
using testing::testDateLine;

// The directory_iterator throws on a missing directory, so an empty result also proves that the
// directory is there.
std::set<std::string> entries(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

// Eight characters is the limit, so 12345678 passes and one digit more fails. A dot is allowed
// inside a name, but a name that is just one or two dots, or holds either slash, could lead to
// another directory.
TEST(ExperimentFiles, SafeNamesStayInsideTheirDirectory) {
    for (const char* name : {"trial", "a", "12345678", "my.exp"})
        EXPECT_TRUE(isSafeName(name)) << name;
    for (const char* name : {"", ".", "..", "a/b", "a\\b", "/", "123456789"})
        EXPECT_FALSE(isSafeName(name)) << name;
}

TEST(ExperimentFiles, EachRecordedKindGetsTheRunNumberInItsName) {
    ExperimentWorld world({"000"});
    world.record({{1, 5000}, {2, 1000}, {3, 50}, {4, 50}, {5, 5000}, {6, 1000}, {7, 1000}});
    // Set before world.name, which creates the files, because the run number goes into their
    // names: 12 becomes 012.
    world.manager().currentExpIndex = 12;
    world.name("trial");
    EXPECT_EQ(world.manager().directory, world.dir.path() / "exp" / "trial");
    // Seven kinds give eight files, as the simulation file comes with a .state file beside it.
    EXPECT_EQ(entries(world.manager().directory),
              (std::set<std::string>{"simul012.exp", "simul012.state", "demograp.012",
                                     "position.012", "currTask.012", "taskfreq.012",
                                     "hierarch.012", "history.012"}));
    EXPECT_TRUE(test::readFile(world.expFile("trial", "hierarch.012"))
                    .starts_with("/Experiment:trial, Trial run\r\n/Frequency: 1000 cycles\r\n" +
                                 testDateLine + "\r\n/Format of the File:\r\n"));
    // Three digits are a minimum width: 7 is padded to 007, and 1234 keeps its four digits.
    EXPECT_EQ(TExpManager::runFileName(sv_demography, 1234), "demograp.1234");
    EXPECT_EQ(TExpManager::runFileName(sv_fileOut, 7), "simul007.exp");
}

TEST(ExperimentFiles, ExistingFilesAreKeptUnlessRewriteIsAgreed) {
    ExperimentWorld world({"000"});
    world.record({{sv_demography, 1000}});
    world.name("trial");
    const std::filesystem::path file = world.expFile("trial", "demograp.001");
    const std::string prolog = test::readFile(file);
    test::writeFile(file, "records of an earlier run\r\n");
    ASSERT_TRUE(world.manager().assignOrCreateFiles());
    EXPECT_EQ(test::readFile(file), "records of an earlier run\r\n");
    // With rewriteFiles set the old records go, and the file is back to the prolog it had when
    // first created.
    world.manager().rewriteFiles = true;
    ASSERT_TRUE(world.manager().assignOrCreateFiles());
    EXPECT_EQ(test::readFile(file), prolog);
}

TEST(ExperimentFiles, AShortNameThatCannotBeADirectoryIsRefused) {
    ExperimentWorld world({"000"});
    world.record({{sv_demography, 1000}});
    // A refused name must leave nothing behind in the manager either, so the directory and the
    // data file stay empty. With ../out the files would land beside exp, which the last check
    // looks for.
    for (const char* name : {"", "..", "../out", "a/b"}) {
        world.manager().expShortName = name;
        EXPECT_FALSE(world.manager().assignOrCreateFiles()) << name;
        EXPECT_TRUE(world.manager().directory.empty());
        EXPECT_TRUE(world.manager().toSave[sv_demography].dataFile.empty());
    }
    EXPECT_TRUE(entries(world.dir.path() / "exp").empty());
    EXPECT_FALSE(fileExists(world.dir.path() / "out"));
}

TEST(ExperimentFiles, TheSeedNeedsADirectoryAndKeepsAnExistingSeed) {
    ExperimentWorld world({"000"});
    world.record({{sv_demography, 1000}});
    // No name has been given yet, so there is no directory; the check after it makes sure that no
    // seed goes to the working directory instead.
    EXPECT_FALSE(world.manager().saveFirstSituation());
    EXPECT_FALSE(fileExists("seed.exp"));

    world.name("trial");
    world.manager().currentExpIndex = 4;
    ASSERT_TRUE(world.manager().saveFirstSituation());
    const std::filesystem::path seed = world.expFile("trial", "seed.exp");
    const std::string written = test::readFile(seed);
    // Type 2 goes into the seed, yet the manager stands at type 3 afterwards, and its index, 4
    // before the call, is 1.
    EXPECT_NE(written.find("Type of file = 2\r\nSimulation Index = 1\r\n"), std::string::npos);
    EXPECT_EQ(world.manager().currentExpIndex, 1);
    EXPECT_EQ(world.manager().typeOfFile, 3);
    EXPECT_TRUE(world.manager().toSave[sv_fileOut].dataFile.empty());

    test::writeFile(seed, "an earlier seed\r\n");
    world.manager().currentExpIndex = 4;
    // An existing seed counts as success: nothing is written and the index stays 4, where writing
    // a seed would set it to 1.
    EXPECT_TRUE(world.manager().saveFirstSituation());
    EXPECT_EQ(test::readFile(seed), "an earlier seed\r\n");
    EXPECT_EQ(world.manager().currentExpIndex, 4);
    world.manager().rewriteFiles = true;
    EXPECT_TRUE(world.manager().saveFirstSituation());
    EXPECT_EQ(test::readFile(seed), written);
}

TEST(ExperimentFiles, SaveAsPredefinedAsksAgainUntilANameIsUsable) {
    ExperimentWorld world({"000"});
    world.record({{sv_fileOut, 5000}});
    world.name("trial");
    world.manager().currentExpIndex = 3;
    const std::filesystem::path kept = world.manager().toSave[sv_fileOut].dataFile;
    test::writeFile(world.dir.path() / "private" / "old.exp", "kept\r\n");
    // The answers drive five dialogs: bad/x is refused without a question, old exists and
    // overwriting is declined, then old is given again and agreed to. Each new prompt offers the
    // name typed last.
    world.platform.texts = {"bad/x", "old", "old"};
    world.platform.answers = {false, true};
    ASSERT_TRUE(world.manager().saveAsPredefined());
    const std::string prompt = "enter: " + GetStr(13);
    const std::string overwrite = "ask: " + GetStr(14);
    EXPECT_EQ(world.platform.shown,
              (std::vector<std::string>{prompt + " [private]", prompt + " [bad/x]", overwrite,
                                        prompt + " [old]", overwrite}));
    const std::string saved = test::readFile(world.dir.path() / "private" / "old.exp");
    EXPECT_TRUE(saved.starts_with("/Experiment:old, Trial run\r\n"));
    EXPECT_NE(saved.find("Type of file = 1\r\nSimulation Index = 1\r\nold\r\n"), std::string::npos);
    // The saved file carries the name old, type 1 and index 1, but the running experiment must
    // keep its own name, type, index and simulation file.
    EXPECT_EQ(world.manager().expShortName, "trial");
    EXPECT_EQ(world.manager().typeOfFile, 3);
    EXPECT_EQ(world.manager().currentExpIndex, 3);
    EXPECT_EQ(world.manager().toSave[sv_fileOut].dataFile, kept);
}

TEST(ExperimentFiles, SaveAsPredefinedCancelledSavesNothing) {
    ExperimentWorld world({"000"});
    // No text is scripted for the prompt, so it ends without a name.
    EXPECT_FALSE(world.manager().saveAsPredefined());
    EXPECT_TRUE(entries(world.dir.path() / "private").empty());
}

TEST(ExperimentFiles, TheWindowTitleNamesTheExperimentAndItsSimulationFile) {
    ExperimentWorld world({"000"});
    world.record({{sv_fileOut, 5000}});
    world.manager().currentExpIndex = 3;
    world.name("trial");
    world.manager().updateWindowTitle();
    EXPECT_EQ(world.platform.windowTitle, "EXPERIMENT: trial ; FILE: simul003.exp");
}

} // namespace
} // namespace volmi
