// Situation files: their layout, saving and loading them again, and loads
// that fail without touching the simulation in hand.
#include "colony/brood/brood_kinds.h"
#include "colony/food/food_agent.h"
#include "colony/adults/queen_agent.h"
#include "experiment_world.h"
#include "experiments/situation/section_reader.h"
#include "foundations/random.h"
#include "foundations/text_utils.h"
#include "test_agents.h"

#include <gtest/gtest.h>

#include <sstream>

namespace volmi {
namespace {

using testing::ExperimentWorld;
using testing::testDateLine;

// One string per row and one digit per cell, while agents are placed by coordinates that count
// from 1. The 1 in the first row is thus the wall at (3, 1), and the 4 is the feeding place at (2,
// 3).
const std::vector<std::string> nestRows = {"02100", "00003", "04000", "00010"};

// getline drops the "\n" but leaves the "\r", so adding "\n" gives back the lines exactly as
// stored. Joining them rebuilds a text that ends in a line break, which the test of the cut files
// relies on.
std::vector<std::string> fileLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line + "\n");
    return lines;
}

// The situation in hand as a situation file would hold it.
std::string situationText(TExpManager& manager, const std::filesystem::path& file) {
    // This stays in effect after the call: the manager's situation file is now the given one.
    // Tests that later check dataFile count on it.
    manager.toSave[sv_fileOut].dataFile = file;
    EXPECT_TRUE(manager.saveSituation());
    return test::readFile(file);
}

// A small colony on a nest with a wall, a light, a humidity source and a
// feeding place, run for a few cycles and saved as run 1 of "trial". The
// worker with index 1 died; the one with index 3 carries an egg.
class SavedColony : public ::testing::Test {
protected:
    // The order of the steps matters. The moving agents take their indices as they are put, which
    // gives the dead worker 1 and the carrier 3, and everything the file should hold is set before
    // it is read at the end.
    SavedColony() : world(nestRows) {
        // Fixes the random choices made during the five cycles, so that the colony is the same in
        // each test.
        setRandomSeed(7);
        testing::dieNow(*world.put(newAgent<AntAgent>(1), 5, 1));
        world.put(newAgent<QueenAgent>(0), 1, 3);
        carrier = world.put(newAgent<AntAgent>(1), 1, 4);
        world.put(newAgent<EggAgent>(1), 1, 1);
        world.put(newAgent<LarvaAgent>(1), 2, 2);
        world.put(newAgent<LarvaAgent>(2), 2, 2);
        world.put(newAgent<CocoonAgent>(1), 4, 3);
        world.put(newAgent<FoodAgent>(20), 2, 3);
        world.cycles(5);
        // The carrier may have moved during the cycles, so the egg is put on the place where it
        // stands now, ready to be picked up by the call below.
        world.put(newAgent<EggAgent>(2), carrier->place->x(), carrier->place->y());
        int marker = 0;
        carrier->primRemoveOne("locEgg", marker, 100, 1);
        world.scheduler().lineageNumber = 3;
        // Index and colour differ from the defaults, which are off and 105, so that a load which
        // skipped them would be noticed.
        The_Display.displayIndex = true;
        The_Display.stimColor = 104;
        TExpManager& manager = world.manager();
        // The file keeps the comment on one line, so these breaks come back as spaces: "two lines
        // of comment".
        manager.expComment = "two\r\nlines\nof comment";
        // The duration and the repetitions stand on adjacent lines of the file, and the damage
        // test searches for "20000" followed by "4".
        manager.expDuration = 20000;
        manager.expRepeat = 4;
        world.record({{sv_fileOut, 5000}, {sv_demography, 200}});
        world.name("trial");
        file = world.expFile("trial", "simul001.exp");
        saved = test::readFile(file);
    }

    ExperimentWorld world;
    // Points into the colony built here. After a load the tests look the carrier up again among
    // the scheduler's agents instead of using this pointer.
    AntAgent* carrier;
    std::filesystem::path file;
    std::string saved;
};

// Equality of the two texts covers the whole saved state at once. The time is also checked by
// itself: three more cycles have passed since the save, and loading must bring it back to 5.
TEST_F(SavedColony, SavedLoadedAndSavedAgainGivesTheSameFile) {
    ASSERT_FALSE(saved.empty());
    // Something changes after the save; loading brings the saved state back.
    world.put(newAgent<EggAgent>(9), 5, 1);
    world.cycles(3);
    LoadError error;
    ASSERT_TRUE(world.manager().initialExpFile(file, &error)) << error.message();
    EXPECT_EQ(situationText(world.manager(), world.dir.path() / "again.exp"), saved);
    EXPECT_EQ(globalTime, 5);
    EXPECT_EQ(world.manager().expComment, "two lines of comment");
}

TEST_F(SavedColony, ACarriedAgentComesBackInsideItsCarrier) {
    ASSERT_EQ(carrier->carriedAgents.Count(), 1);
    ASSERT_TRUE(world.manager().initialExpFile(file));
    std::vector<AntAgent*> carriers;
    for (Agent* agent : world.scheduler().addedAgents)
        if (auto* ant = dynamic_cast<AntAgent*>(agent); ant && !ant->carriedAgents.empty())
            carriers.push_back(ant);
    ASSERT_EQ(carriers.size(), 1u);
    ASSERT_EQ(carriers[0]->carriedAgents.Count(), 1);
    Agent* egg = carriers[0]->carriedAgents.At(0);
    EXPECT_EQ(egg->myClass(), "EggAgent");
    // A carried agent lies on no cell; it is reached through its carrier alone.
    EXPECT_EQ(egg->place, nullptr);
    EXPECT_EQ(carriers[0]->myIndex(), 3);
    // Written once, inside its carrier's record; the other egg lies on (1, 1).
    EXPECT_NE(saved.find("CARRIED AGENTS\r\nClass EggAgent\r\n"), std::string::npos);
    int eggRecords = 0;
    // Counts the records by their first line, resuming one character after each match. Two means
    // one for the egg on the ground and one for the carried egg; a third would mean that the
    // carried one was also written by itself.
    for (std::size_t at = saved.find("Class EggAgent"); at != std::string::npos;
         at = saved.find("Class EggAgent", at + 1))
        ++eggRecords;
    EXPECT_EQ(eggRecords, 2);
}

// The highest index in the file is the carrier's 3, so numbering goes on at 4.
TEST_F(SavedColony, NewMovingAgentsAfterALoadTakeIndicesAfterTheLoadedOnes) {
    ASSERT_TRUE(world.manager().initialExpFile(file));
    EXPECT_EQ(world.scheduler().movingAgentIndex, 4);
}

// The next lineage is the larger of the file's number and one more than the highest lineage held,
// a queen's mother included. With 1 in the file and lineages up to 2 the result is 3; a mother of
// 6 makes it 7; a 9 in the file stands.
TEST_F(SavedColony, ALaterQueenTakesNoLineageThatALoadedAgentHolds) {
    // The colony's lineages are 1 and 2 and its queen's mother is 0; the
    // file says 3 comes next.
    struct Case {
        int nextInFile;
        int mother;
        int next;
    };
    for (const Case& c : {Case{1, 0, 3}, Case{1, 6, 7}, Case{9, 0, 9}, Case{3, 0, 3}}) {
        // Starts from the untouched text each time, because the searched lines would be gone after
        // the first edit.
        std::string text = saved;
        // The assertion inside leaves just this lambda, not the test, but it still records the
        // failure.
        const auto replace = [&text](const std::string& from, const std::string& to) {
            const std::size_t at = text.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            text.replace(at, from.size(), to);
        };
        replace("Next queen index 3\r\n", "Next queen index " + Si(c.nextInFile) + "\r\n");
        replace("Mother id 0\r\n", "Mother id " + Si(c.mother) + "\r\n");
        test::writeFile(file, text);
        ASSERT_TRUE(world.manager().initialExpFile(file));
        EXPECT_EQ(world.scheduler().lineageNumber, c.next)
            << "file " << c.nextInFile << ", mother " << c.mother;
    }
}

// The data file is deleted and the frequency changed to 1000 first, so the test can see the load
// bring back 200 and create the file again. minFrequency is then the smaller of the file's 5000
// and 200.
TEST_F(SavedColony, LoadingAnExperimentFollowsItsSettings) {
    std::filesystem::remove(world.expFile("trial", "demograp.001"));
    world.record({{sv_demography, 1000}});
    world.manager().informScheduler();
    ASSERT_TRUE(world.manager().initialExpFile(file));
    EXPECT_TRUE(fileExists(world.expFile("trial", "demograp.001")));
    EXPECT_EQ(world.manager().toSave[sv_demography].frequency, 200);
    EXPECT_EQ(world.manager().minFrequency, 200);
    EXPECT_EQ(world.manager().toSave[sv_fileOut].dataFile, file);
}

// Loads the same file as a template: its situation is used, but its name and path are dropped, so
// the manager isn't left pointing at the file it was loaded from.
TEST_F(SavedColony, APredefinedFileLeavesTheExperimentUnnamed) {
    ASSERT_TRUE(world.manager().initialPredefinedFile(file));
    EXPECT_TRUE(world.manager().expShortName.empty());
    EXPECT_TRUE(world.manager().toSave[sv_fileOut].dataFile.empty());
    world.manager().updateWindowTitle();
    EXPECT_EQ(world.platform.windowTitle, "EXPERIMENT: not named yet");
}

// Rebuilds the file line by line and tries to load each incomplete state, from the empty file to
// the one lacking its last line. A refused load must leave no trace, which is checked by saving
// the simulation again and comparing the texts.
TEST_F(SavedColony, EveryCutOfTheFileIsRefusedAndKeepsTheSimulationInHand) {
    // The simulation in hand differs from the file's.
    world.put(newAgent<EggAgent>(9), 5, 1);
    world.manager().expLongName = "in hand";
    const std::filesystem::path reference = world.dir.path() / "reference.exp";
    // Saving here also makes reference.exp the manager's situation file, which the loop expects to
    // find unchanged after each refusal.
    const std::string inHand = situationText(world.manager(), reference);
    const Simulation* simulation = The_Simulation;
    const std::vector<std::string> lines = fileLines(saved);
    const std::filesystem::path cut = world.dir.path() / "cut.exp";
    std::string head;
    for (std::size_t kept = 0; kept < lines.size(); ++kept) {
        SCOPED_TRACE("lines kept: " + std::to_string(kept));
        test::writeFile(cut, head);
        LoadError error;
        ASSERT_FALSE(world.manager().initialExpFile(cut, &error));
        EXPECT_EQ(error.file, cut);
        EXPECT_GE(error.line, 1);
        EXPECT_LE(error.line, static_cast<int>(kept) + 1);
        EXPECT_FALSE(error.what.empty());
        EXPECT_EQ(The_Simulation, simulation);
        EXPECT_EQ(world.manager().toSave[sv_fileOut].dataFile, reference);
        EXPECT_EQ(situationText(world.manager(), reference), inHand);
        head += lines[kept];
    }
    // By now head is the complete file. That it loads shows that the refusals came from the cuts.
    test::writeFile(cut, head);
    EXPECT_TRUE(world.manager().initialExpFile(cut));
}

// A load that the program stops (a signal in the command-line tool) is
// refused as a damaged file would be, at whichever agent it stops.
TEST_F(SavedColony, ALoadStoppedBeforeAnAgentKeepsTheSimulationInHand) {
    const std::filesystem::path reference = world.dir.path() / "reference.exp";
    const std::string inHand = situationText(world.manager(), reference);
    const Simulation* simulation = The_Simulation;
    const std::size_t agents = fileLines(saved).size(); // more asks than agents
    // The successful case has to come last, since it replaces the simulation that the others
    // compare with.
    for (std::size_t stopAt : {std::size_t(1), std::size_t(3), agents}) {
        SCOPED_TRACE("stopped at ask " + std::to_string(stopAt));
        std::size_t asked = 0;
        // The hook is global and captures a local counter by reference, so it must be cleared
        // before the counter goes out of scope.
        stopLoading = [&] { return ++asked >= stopAt; };
        LoadError error;
        const bool loaded = world.manager().initialExpFile(file, &error);
        // Cleared ahead of the assertions, because a failing one leaves the test at once.
        stopLoading = nullptr;
        if (stopAt == agents) {
            EXPECT_TRUE(loaded) << error.message(); // every agent read before the stop
            continue;
        }
        ASSERT_FALSE(loaded);
        // The load gives up at the first yes and doesn't ask again.
        EXPECT_EQ(asked, stopAt);
        EXPECT_EQ(error.file, file);
        EXPECT_NE(error.what.find("stopped"), std::string::npos) << error.what;
        EXPECT_EQ(The_Simulation, simulation);
        EXPECT_EQ(situationText(world.manager(), reference), inHand);
    }
}

// When the file can't be read at all, the message has no line number, just the path and the
// reason. The manager's situation file stays the one from the fixture.
TEST_F(SavedColony, AFileThatCannotBeReadIsRefused) {
    std::filesystem::create_directory(world.dir.path() / "folder.exp");
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {world.dir.path() / "missing.exp", ": the file cannot be opened"},
        {world.dir.path() / "folder.exp", ": this is a directory, not a file"},
    };
    for (const auto& [path, problem] : cases) {
        LoadError error;
        ASSERT_FALSE(world.manager().initialExpFile(path, &error));
        EXPECT_EQ(error.message(), path.string() + problem);
        EXPECT_EQ(world.manager().toSave[sv_fileOut].dataFile, file);
    }
}

// One edit of the good file. An empty lineText means that the line isn't checked, as for faults in
// an agent's record.
struct DamageCase {
    const char* name;
    std::string from, to; // the first `from` of the file becomes `to`
    std::string lineText; // the line the error names
    std::string what;     // part of the error's explanation
};

// The run index is tested at several limits: -5 is too small, 2147483647 is still an int but over
// 999999, and "1x" isn't a number. Agents are judged against the nest too: a larva moved from (2,
// 2) to (3, 1) ends on the wall. A bad carried class is reported under its carrier, AntAgent.
TEST_F(SavedColony, DamagedFilesAreRefusedNamingTheFileAndTheLine) {
    const std::vector<DamageCase> cases = {
        {"unknown class", "Class LarvaAgent\r\n", "Class Unicorn\r\n", "Class Unicorn", "Unicorn"},
        {"kind outside 1 to 7", "SAVE DATA\r\n3\r\n", "SAVE DATA\r\n9\r\n", "9", "1 to 7"},
        {"kind 0", "SAVE DATA\r\n2\r\n", "SAVE DATA\r\n0\r\n", "0", "1 to 7"},
        {"duration not a number", "20000\r\n4\r\n", "soon\r\n4\r\n", "soon", "duration"},
        {"run index below 1", "Simulation Index = 1\r\n", "Simulation Index = -5\r\n",
         "Simulation Index = -5", "from 1 to 999999"},
        {"run index beyond the runs", "Simulation Index = 1\r\n",
         "Simulation Index = 2147483647\r\n", "Simulation Index = 2147483647", "from 1 to 999999"},
        {"run index not a number", "Simulation Index = 1\r\n", "Simulation Index = 1x\r\n",
         "Simulation Index = 1x", "\"Simulation Index\""},
        {"a line too long", "Class LarvaAgent\r\n", std::string(70000, 'x') + "\r\n",
         std::string(70000, 'x'), "longer than 65536 characters"},
        {"agent on a wall", "Position.x 2\r\nPosition.y 2", "Position.x 3\r\nPosition.y 1", "",
         "LarvaAgent"},
        {"feeding-place mark on a marked feeding place", "END AGENTS\r\n",
         "Class FoodLocation\r\nAge 0\r\nPosition.x 2\r\nPosition.y 3\r\nNOCURRENTTASK\r\n"
         "ENDTASKS\r\nActivationLevel 1.000\r\nWait 0\r\nEND AGENTS\r\n",
         "", "FoodLocation"},
        {"unknown carried class", "CARRIED AGENTS\r\nClass EggAgent", "CARRIED AGENTS\r\nClass Egg",
         "", "AntAgent"},
    };
    const std::filesystem::path damaged = world.dir.path() / "damaged.exp";
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = saved;
        // Checked before replacing, so that a change of the file's layout fails here and not as a
        // damaged file that loads.
        const std::size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.from.size(), c.to);
        test::writeFile(damaged, text);
        LoadError error;
        ASSERT_FALSE(world.manager().initialExpFile(damaged, &error));
        EXPECT_TRUE(error.message().starts_with(damaged.string() + ", line ")) << error.message();
        EXPECT_NE(error.what.find(c.what), std::string::npos) << error.what;
        if (!c.lineText.empty()) {
            // error.line counts from 1. The line is looked up in the altered text, so it must be
            // the one that was damaged.
            EXPECT_EQ(fileLines(text)[error.line - 1], c.lineText + "\r\n");
        }
    }
}

// These readers pick values out of a file without loading it. getExpGlobalTime also stores the
// time it finds in globalTime, which is why that is zeroed first; when it finds none, it returns
// -1 and leaves globalTime alone.
TEST_F(SavedColony, PreviewReadersTakeSingleValuesFromTheFile) {
    TExpManager& manager = world.manager();
    globalTime = 0;
    EXPECT_EQ(manager.getExpGlobalTime(file), 5);
    EXPECT_EQ(globalTime, 5);
    EXPECT_EQ(manager.getFileType(file), 3);
    EXPECT_EQ(manager.getSpeciesName(file), "Tiny ants of the manager tests");
    // Start values that no count can have, so a number left unwritten would show.
    int q = -1, a = -1, c = -1, l = -1, e = -1;
    ASSERT_TRUE(manager.getAgentNumber(file, q, a, c, l, e));
    // In the order queens, workers, cocoons, larvae and eggs. The dead worker isn't counted, and
    // the carried egg is.
    EXPECT_EQ((std::vector<int>{q, a, c, l, e}), (std::vector<int>{1, 1, 1, 2, 2}));
    manager.expComment.clear();
    ASSERT_TRUE(manager.getExpComment(file));
    EXPECT_EQ(manager.expComment, "two lines of comment");
    // Emptied so that the wall at column 3, row 1 can only come from getNest.
    environ = {};
    ASSERT_TRUE(manager.getNest(file));
    EXPECT_EQ(environ[3][1], wallCode);

    const std::filesystem::path other = world.dir.path() / "other.txt";
    test::writeFile(other, "nothing of a situation\r\n");
    EXPECT_EQ(manager.getExpGlobalTime(other), -1);
    EXPECT_EQ(globalTime, 5);
    EXPECT_EQ(manager.getFileType(other), 0);
    EXPECT_EQ(manager.getSpeciesName(other), "");
    EXPECT_FALSE(manager.getAgentNumber(other, q, a, c, l, e));
    EXPECT_FALSE(manager.getExpComment(other));
}

// Pins the file's layout byte for byte, with "\r\n" at the line ends, and then loads the same file
// over a changed world.
TEST(SituationFile, ASituationWithoutAgentsHasThisLayoutAndLoadsAnEmptySimulation) {
    ExperimentWorld world({"010", "004"});
    globalTime = 2500;
    TExpManager& manager = world.manager();
    manager.expShortName = "empty";
    manager.expLongName = "No agents";
    manager.expComment = "Nothing";
    const std::filesystem::path file = world.dir.path() / "empty.exp";
    const std::string text = situationText(manager, file);
    std::ostringstream species;
    // The species section is taken from the species itself, so the comparison fixes its position
    // in the file and not its contents.
    the_Species->fileOut(species);
    const std::string sep = "________________________\r\n";
    // The two -1 lines in the manager block are the duration and the repetitions without limit.
    // Each SAVE DATA record gives the kind, whether it is recorded and its frequency, so 6, 0, 0
    // is the hierarchy switched off.
    EXPECT_EQ(text,
              "/Experiment:empty, No agents\r\n/Frequency: 5000 cycles\r\n" + testDateLine +
                  "\r\n"
                  "Height = 2\r\nWidth = 3\r\nBEGIN NEST\r\n0 1 0 \r\n0 0 4 \r\nEND NEST\r\n" +
                  sep +
                  "BEGIN GLOBAL VARS\r\nTime 2500\r\nPolygyny off\r\nNext queen index 1\r\n"
                  "END GLOBAL VARS\r\n" +
                  sep +
                  "BEGIN NUMBER OF AGENTS\r\nQueen(s): 0\r\nWorker(s): 0\r\nCocoon(s): 0\r\n"
                  "Larva(e): 0\r\nEgg(s): 0\r\nEND NUMBER OF AGENTS\r\n" +
                  sep +
                  "BEGIN DISPLAY\r\nDisplay on\r\nTime on\r\nIntensity on\r\nUse Color on\r\n"
                  "Index off\r\nStimulus Font Size = 8\r\nColor = 105\r\nNumber Font Size = 10\r\n"
                  "Tracked Stimulus = -none-\r\nEND DISPLAY\r\n" +
                  sep +
                  "BEGIN MANAGER\r\nType of file = 3\r\nSimulation Index = 1\r\nempty\r\n"
                  "No agents\r\nNothing\r\n-1\r\n-1\r\nBEGIN SAVEDATA\r\n"
                  "SAVE DATA\r\n1\r\n1\r\n5000\r\nSAVE DATA\r\n2\r\n1\r\n1000\r\n"
                  "SAVE DATA\r\n3\r\n1\r\n50\r\nSAVE DATA\r\n4\r\n1\r\n50\r\n"
                  "SAVE DATA\r\n5\r\n1\r\n5000\r\nSAVE DATA\r\n6\r\n0\r\n0\r\n"
                  "SAVE DATA\r\n7\r\n1\r\n1000\r\nEND SAVEDATA\r\nEND MANAGER\r\n" +
                  sep + species.str() + sep + "BEGIN AGENTS\r\nEND AGENTS\r\n");

    // Food and a recorded hierarchy are added so that the load has something to undo; an empty
    // file that changed nothing would otherwise pass.
    world.put(newAgent<FoodAgent>(20), 1, 1);
    world.manager().toSave[sv_hierarchy].existing = true;
    ASSERT_TRUE(manager.initialExpFile(file));
    EXPECT_EQ(globalTime, 2500);
    EXPECT_TRUE(world.scheduler().addedAgents.empty());
    EXPECT_TRUE(world.simulation().placeAt(1, 1)->isEmpty());
    EXPECT_TRUE(world.simulation().obsValue(2, 1));
    EXPECT_FALSE(manager.toSave[sv_hierarchy].existing);
    EXPECT_EQ(manager.toSave[sv_hierarchy].frequency, 0);
}

TEST(SituationFile, DisplayLinesAreReadInAnyOrder) {
    // The lines are out of their written order, and "something else" must be passed over. The
    // block goes on into the next section to show where reading stops.
    const std::string block =
        "BEGIN DISPLAY\r\nTracked Stimulus = egg\r\nColor = 104\r\nsomething else\r\nIndex on\r\n"
        "Display off\r\nUse Color off\r\nTime off\r\nIntensity off\r\nNumber Font Size = 12\r\n"
        "Stimulus Font Size = 9\r\nEND DISPLAY\r\nBEGIN MANAGER\r\n";
    ExperimentWorld world({"0"});
    std::istringstream stream(block);
    LineReader lines(stream);
    LoadError error;
    // The file name is used for error reports; the text itself comes from the string stream.
    SectionReader in(lines, "display.exp", error);
    ASSERT_TRUE(world.manager().fileInDisplay(in)) << error.message();
    const TDisplay& d = The_Display;
    EXPECT_EQ(d.trackedStimulus, TKey("egg"));
    EXPECT_EQ(std::vector<int>({d.stimColor, d.indexSize, d.stimSize}),
              std::vector<int>({104, 12, 9}));
    EXPECT_EQ(std::vector<bool>(
                  {d.displayIndex, d.displayFlag, d.showColor, d.showTime, d.showIntensity}),
              std::vector<bool>({true, false, false, false, false}));
    // Reading must end right after END DISPLAY, so that the next section's first line is still
    // there for its own reader.
    EXPECT_EQ(lines.next(), "BEGIN MANAGER");
}

} // namespace
} // namespace volmi
