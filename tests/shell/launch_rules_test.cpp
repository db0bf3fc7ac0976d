// The launcher's rules on program directories made for each test: the mode
// table, the lists, the selections and their previews, and what OK starts.
#include "shell/launch/launch_rules.h"

#include "experiments/experiment_world.h"
#include "shell/simulation/app_state.h"
#include "shell/nest_view/nest_bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace volmi {
namespace {

namespace fs = std::filesystem;
using test::writeFile;

// What the preview readers look for in a situation file, nothing more.
struct Situation {
    // The kind of file, which picks the description shown for it: 1, 2 and 3 have one, while 0 and
    // 7 give an empty text.
    int kind = 2;
    std::string comment = "Two chambers";
    long time = 0;
    int counts[5] = {1, 40, 3, 4, 5};
    // One string for a row and one digit for a place. The rows must be equally long, as the width
    // is taken from the first.
    std::vector<std::string> rows = {"010", "004"};
    std::string species = "Field ant";
};

// Writes the situation as file text with CRLF line ends. Height and width are worked out from the
// rows, so they agree with the nest that follows. The text is enough for a preview but not for a
// load, on which the test of a failing start relies.
std::string text(const Situation& s) {
    std::string t = "/Experiment:trial, Trial\r\n/Frequency: 5000 cycles\r\n/Date: 1/2/2026\r\n";
    t += "Height = " + std::to_string(s.rows.size()) +
         "\r\nWidth = " + std::to_string(s.rows[0].size()) + "\r\nBEGIN NEST\r\n";
    for (const std::string& row : s.rows) {
        // A space follows each code, so the row "010" is written as "0 1 0 ".
        for (char code : row)
            t += std::string(1, code) + " ";
        t += "\r\n";
    }
    t += "END NEST\r\nBEGIN GLOBAL VARS\r\nTime " + std::to_string(s.time) +
         "\r\nPolygyny off\r\nNext queen index 1\r\nEND GLOBAL VARS\r\n";
    t += "BEGIN NUMBER OF AGENTS\r\n";
    const char* labels[] = {"Queen(s): ", "Worker(s): ", "Cocoon(s): ", "Larva(e): ", "Egg(s): "};
    for (int i = 0; i < 5; ++i)
        t += labels[i] + std::to_string(s.counts[i]) + "\r\n";
    t += "END NUMBER OF AGENTS\r\nBEGIN MANAGER\r\nType of file = " + std::to_string(s.kind) +
         "\r\nSimulation Index = 1\r\ntrial\r\nTrial\r\n" + s.comment + "\r\n-1\r\n-1\r\n";
    t += "END MANAGER\r\nBEGIN CLASSES\r\n" + s.species + "\r\nEND CLASSES\r\n";
    return t;
}

// Cuts a situation's text off behind its END NEST line: the 10 characters added are the 8 of the
// words themselves and the 2 of the line end.
std::string nestText(const std::vector<std::string>& rows) {
    Situation s;
    s.rows = rows;
    const std::string t = text(s);
    return t.substr(0, t.find("END NEST") + 10);
}

// Enough for the launcher to show a species' name, but not to start an experiment with it.
std::string speciesText(const std::string& name) {
    return "BEGIN CLASSES\r\n" + name + "\r\nEND CLASSES\r\n";
}

class LaunchRulesTest : public ::testing::Test {
protected:
    // Lays out the program directory that the tests share, one folder for each list. The world is
    // a member, so its directory exists before this body runs and writes into it.
    LaunchRulesTest() {
        write("species/field.spc", speciesText("Field ant"));
        write("species/wood.spc", speciesText("Wood ant"));
        write("species/.spc", speciesText("Nameless"));
        write("nests/small.nst", nestText({"010", "004"}));
        write("nests/wide.nst", nestText({"2222"}));
        Situation predefined;
        predefined.kind = 1;
        predefined.comment = "A queen alone";
        predefined.time = 13020;
        write("private/founding.exp", text(predefined));
        write("private/mature.exp", text(Situation{}));
        write("exp/trial/seed.exp", text(Situation{}));
        Situation run;
        run.kind = 3;
        run.time = 700;
        write("exp/trial/simul001.exp", text(run));
    }
    // Both are globals: startExperiment sets the first and ok2 the second, so they are put back
    // before the next test.
    ~LaunchRulesTest() override { creation = nestCreation = false; }

    // Makes the folders on the way to the file first, so a test may name a folder that does not
    // exist yet.
    void write(const std::string& name, const std::string& contents) {
        fs::create_directories((dir() / name).parent_path());
        writeFile(dir() / name, contents);
    }
    const fs::path& dir() { return world.dir.path(); }
    // A species and a nest that an experiment can be made of.
    void copyFixtures() {
        // The small files written by the constructor stop at what a preview needs; starting an
        // experiment takes these complete ones.
        const std::string fixtures = VOLMI_FIXTURES;
        write("nests/chambers.nst", test::readFile(fixtures + "/nests/two_chambers.nst"));
        write("species/lifecycle.spc", test::readFile(fixtures + "/species/lifecycle.spc"));
    }

    // Chooses the entry called `name` in list `listId`, as a user would.
    static void choose(LaunchRules& rules, int listId, const std::string& name) {
        const std::vector<std::string>& entries = rules.list(listId).entries;
        const auto found = std::find(entries.begin(), entries.end(), name);
        // A failed ASSERT leaves this function but not the test that called it, which then goes on
        // with nothing chosen.
        ASSERT_NE(found, entries.end()) << name;
        rules.choose(listId, static_cast<int>(found - entries.begin()));
    }

    testing::ExperimentWorld world{{"000"}};
};

using Entries = std::vector<std::string>;

// The additions test one rule each: notes.txt has another ending, old.NST differs in case,
// exp/seed.exp is a file where directories are listed, and private/folder.exp is a directory where
// files are listed. The entries are expected in sorted order.
TEST_F(LaunchRulesTest, ListsHoldTheFilesOfEachFolderAndTheExperimentDirectories) {
    write("species/notes.txt", "");
    write("nests/old.NST", nestText({"0"}));
    write("exp/seed.exp", text(Situation{}));
    fs::create_directories(dir() / "exp" / "empty");
    fs::create_directories(dir() / "private" / "folder.exp");
    LaunchRules rules(dir());
    EXPECT_EQ(rules.list(id_SpeciesList).entries, (Entries{".spc", "field.spc", "wood.spc"}));
    EXPECT_EQ(rules.list(id_NestList).entries, (Entries{"old.NST", "small.nst", "wide.nst"}));
    EXPECT_EQ(rules.list(id_ExpList).entries, (Entries{"founding.exp", "mature.exp"}));
    EXPECT_EQ(rules.list(id_LoadExpList).entries, (Entries{"empty", "trial"}));
    // This list is filled by the choice of an experiment directory, so it starts empty.
    EXPECT_TRUE(rules.list(id_LoadFileList).entries.empty());
    EXPECT_EQ(helpContextId, help_Launcher);
}

TEST_F(LaunchRulesTest, MissingFoldersGiveEmptyLists) {
    LaunchRules rules(dir() / "nowhere");
    for (int id : {id_SpeciesList, id_NestList, id_ExpList, id_LoadExpList})
        EXPECT_TRUE(rules.list(id).entries.empty()) << id;
    rules.doLoad();
    // Index 0 lies outside an empty list, so this choice has to be ignored.
    rules.choose(id_LoadExpList, 0);
    EXPECT_FALSE(rules.isShown(id_Ok2));
}

// The panels and controls after each way of entering a mode.
struct ModeCase {
    // Becomes part of the test's name, where googletest accepts no spaces.
    const char* name;
    std::vector<int> buttons; // mode buttons pressed in order
    bool previewFirst;        // a predefined file is previewed after the first button
    bool right, lower;
    // Ids that stand in neither list are not checked for that case.
    std::vector<int> shown, hidden;
};

// googletest finds this function by its name and signature and prints a case by its name; without
// it, a struct such as this one is printed as raw bytes.
void PrintTo(const ModeCase& c, std::ostream* out) {
    *out << c.name;
}

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class LaunchModeTest : public LaunchRulesTest, public ::testing::WithParamInterface<ModeCase> {};

// An id other than id_Load and id_Predefined counts as Create.
void press(LaunchRules& rules, int button) {
    if (button == id_Load)
        rules.doLoad();
    else if (button == id_Predefined)
        rules.doPredefined();
    else
        rules.doCreate();
}

TEST_P(LaunchModeTest, ShowsThePanelsAndControlsOfTheMode) {
    const ModeCase& c = GetParam();
    LaunchRules rules(dir());
    for (std::size_t i = 0; i < c.buttons.size(); ++i) {
        press(rules, c.buttons[i]);
        // The choice is made in the list of predefined files, so a case that previews first must
        // have id_Predefined as its first button.
        if (i == 0 && c.previewFirst)
            choose(rules, id_ExpList, "founding.exp");
    }
    // The dialog's answer is the id of the mode button pressed last.
    EXPECT_EQ(rules.idToAnswer(), c.buttons.back());
    EXPECT_EQ(rules.rightPanelUncovered(), c.right);
    EXPECT_EQ(rules.lowerPanelUncovered(), c.lower);
    for (int id : c.shown)
        EXPECT_TRUE(rules.isShown(id)) << id;
    for (int id : c.hidden)
        EXPECT_FALSE(rules.isShown(id)) << id;
}

const std::vector<int> loadControls = {id_LoadExpList, id_LoadExpTitle, id_LoadExpBox};
// Hidden on entering the mode; they wait for the choice of an experiment directory.
const std::vector<int> loadLater = {id_Ok2,
                                    id_LoadFileList,
                                    id_LoadFileTitle,
                                    id_LoadExpComment,
                                    id_LoadExpCommentTitle,
                                    id_LoadFileComment,
                                    id_LoadFileCommentTitle};
const std::vector<int> predefinedAll = {id_ExpList, id_ExpListTitle, id_ExpListBox, id_ExpText,
                                        id_ExpTextTitle};
const std::vector<int> createLists = {id_NestList,    id_NestListTitle,    id_NestListBox,
                                      id_SpeciesList, id_SpeciesListTitle, id_SpeciesListBox};
// These wait for a choice: a species brings the polygyny box, a nest brings its preview and the
// edit box, and OK needs both.
const std::vector<int> createLater = {id_Ok2,         id_NestPreview,      id_NestPreviewTitle,
                                      id_SpeciesName, id_SpeciesNameTitle, id_NestEdit,
                                      id_Polygyny};

// Works on its own copy of the first list, so the shared lists above keep their contents.
std::vector<int> join(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The cases that preview first check that a change of mode takes back what the preview brought:
// PreviewThenLoad expects the lower panel covered again and the description hidden. Create turns
// the panels round, with the lower one uncovered from the start and the right one covered.
INSTANTIATE_TEST_SUITE_P(
    Modes, LaunchModeTest,
    ::testing::Values(
        ModeCase{
            "Load", {id_Load}, false, true, false, loadControls, join(loadLater, predefinedAll)},
        ModeCase{"Predefined",
                 {id_Predefined},
                 false,
                 true,
                 false,
                 {id_ExpList, id_ExpListTitle, id_ExpListBox},
                 join({id_Ok2, id_ExpText, id_ExpTextTitle}, loadControls)},
        ModeCase{"Create", {id_Create}, false, false, true, createLists, createLater},
        ModeCase{"PreviewThenLoad",
                 {id_Predefined, id_Load},
                 true,
                 true,
                 false,
                 loadControls,
                 join(loadLater, predefinedAll)},
        ModeCase{"PreviewThenCreate",
                 {id_Predefined, id_Create},
                 true,
                 false,
                 true,
                 createLists,
                 createLater},
        ModeCase{
            "CreateThenLoad", {id_Create, id_Load}, false, true, false, loadControls, loadLater},
        ModeCase{"CreateThenPredefined",
                 {id_Create, id_Predefined},
                 false,
                 true,
                 false,
                 {id_ExpList},
                 {id_Ok2, id_ExpText}},
        ModeCase{"LoadAfterPreviewAndCreate",
                 {id_Predefined, id_Create, id_Load},
                 true,
                 true,
                 false,
                 loadControls,
                 loadLater}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LaunchRulesTest, NothingIsShownBeforeAModeIsChosen) {
    LaunchRules rules(dir());
    EXPECT_EQ(rules.idToAnswer(), launch_None);
    EXPECT_FALSE(rules.rightPanelUncovered());
    EXPECT_FALSE(rules.lowerPanelUncovered());
    EXPECT_FALSE(rules.isShown(id_Ok2));
    EXPECT_EQ(rules.text(id_SpeciesName), "") << "no species file is called default.spc";
}

TEST_F(LaunchRulesTest, TheSpeciesNameStartsWithTheDefaultSpecies) {
    // Has to be written before LaunchRules is constructed, as the name is expected without a
    // button being pressed.
    write("species/default.spc", speciesText("Common ant"));
    EXPECT_EQ(LaunchRules(dir()).text(id_SpeciesName), "Common ant");
}

TEST_F(LaunchRulesTest, PressingTheButtonOfTheCurrentModeDoesNothing) {
    LaunchRules rules(dir());
    rules.doPredefined();
    choose(rules, id_ExpList, "founding.exp");
    // A second press must not enter the mode afresh, or the preview and OK would be lost and the
    // file would have to be chosen again.
    rules.doPredefined();
    EXPECT_TRUE(rules.isShown(id_Ok2));
    EXPECT_TRUE(rules.isShown(id_ExpText));
    EXPECT_TRUE(rules.lowerPanelUncovered());
    EXPECT_EQ(rules.list(id_ExpList).selected, 0);
}

TEST_F(LaunchRulesTest, APredefinedFileIsPreviewedWholeBelowItsDescription) {
    LaunchRules rules(dir());
    rules.doPredefined();
    EXPECT_EQ(rules.list(id_ExpList).selected, 0) << "the first entry is selected";
    EXPECT_FALSE(rules.isShown(id_Ok2)) << "but not previewed";
    // This is entry 0, which is selected already. The choice must still count, because being
    // selected does not mean having been previewed.
    choose(rules, id_ExpList, "founding.exp");
    EXPECT_TRUE(rules.isShown(id_Ok2));
    EXPECT_EQ(rules.expFileName(), dir() / "private" / "founding.exp");
    EXPECT_EQ(rules.text(id_ExpText), "A queen alone");
    // A preview reaches beyond the dialog: it writes the manager's comment here and globalTime,
    // checked below.
    EXPECT_EQ(The_Manager->expComment, "A queen alone");
    EXPECT_EQ(rules.text(id_SpeciesName), "Field ant");
    EXPECT_TRUE(rules.isShown(id_SpeciesName));
    // 13020 cycles: day 1, hour (13020 - 12500) div 520 = 1.
    EXPECT_EQ(rules.text(id_TimeDay), "1");
    EXPECT_EQ(rules.text(id_TimeHour), "1");
    EXPECT_EQ(rules.text(id_TimeCycle), "13020");
    EXPECT_EQ(globalTime, 13020);
    const std::vector<std::pair<int, std::string>> counts = {{id_DemoQueen, "1"},
                                                             {id_DemoAnt, "40"},
                                                             {id_DemoCocoon, "3"},
                                                             {id_DemoLarva, "4"},
                                                             {id_DemoEgg, "5"}};
    for (const auto& [id, count] : counts)
        EXPECT_EQ(rules.text(id), count) << id;
    EXPECT_TRUE(rules.hasShownInfo());
    EXPECT_TRUE(rules.lowerPanelUncovered());
    // The lower panel serves two modes. It is uncovered here for the preview, so the lists that
    // belong to Create must stay hidden on it.
    for (int id : createLists)
        EXPECT_FALSE(rules.isShown(id)) << id;
    const NestPicture& nest = rules.nestPicture();
    EXPECT_EQ(nest.width, 3);
    EXPECT_EQ(nest.height, 2);
    // The pixels run row by row from the top: in "010" and "004" a 0 gives 255, the 1 gives 248
    // and the 4 gives 249.
    EXPECT_EQ(nest.pixels, (std::vector<std::uint8_t>{255, 248, 255, 255, 255, 249}));
}

TEST_F(LaunchRulesTest, ChoosingTheSamePredefinedFileAgainDoesNothing) {
    LaunchRules rules(dir());
    rules.doPredefined();
    choose(rules, id_ExpList, "founding.exp");
    Situation changed;
    changed.comment = "Changed meanwhile";
    // Rewritten on disk so that a second reading would show itself by the new comment.
    write("private/founding.exp", text(changed));
    choose(rules, id_ExpList, "founding.exp");
    EXPECT_EQ(rules.text(id_ExpText), "A queen alone");
    choose(rules, id_ExpList, "mature.exp");
    EXPECT_EQ(rules.text(id_ExpText), "Two chambers");
}

TEST_F(LaunchRulesTest, CreateShowsOkOnlyOnceASpeciesAndANestAreBothChosen) {
    LaunchRules rules(dir());
    rules.doCreate();
    // Load and Predefined start with entry 0 selected; here nothing is, so both the species and
    // the nest have to be chosen by the user.
    EXPECT_EQ(rules.list(id_SpeciesList).selected, -1);
    choose(rules, id_SpeciesList, "wood.spc");
    EXPECT_FALSE(rules.isShown(id_Ok2));
    EXPECT_TRUE(rules.isShown(id_Polygyny));
    EXPECT_FALSE(rules.isShown(id_NestEdit));
    EXPECT_EQ(rules.text(id_SpeciesName), "Wood ant");
    EXPECT_EQ(rules.speciesFileName(), dir() / "species" / "wood.spc");
    // OK is still hidden, so there is no button to hand the keyboard to.
    EXPECT_FALSE(rules.takeOkFocus());
    choose(rules, id_NestList, "wide.nst");
    EXPECT_TRUE(rules.isShown(id_Ok2));
    EXPECT_TRUE(rules.isShown(id_NestEdit));
    EXPECT_TRUE(rules.isShown(id_NestPreview));
    EXPECT_EQ(rules.nestFileName(), dir() / "nests" / "wide.nst");
    // One row of four places with code 2, which gives 251.
    EXPECT_EQ(rules.nestPicture().pixels, (std::vector<std::uint8_t>(4, 251)));
    EXPECT_FALSE(rules.hasShownInfo());
}

TEST_F(LaunchRulesTest, OkTakesTheKeyboardWhenTheSpeciesCompletesTheChoice) {
    LaunchRules rules(dir());
    rules.doCreate();
    choose(rules, id_NestList, "small.nst");
    EXPECT_FALSE(rules.isShown(id_Ok2));
    choose(rules, id_SpeciesList, "field.spc");
    EXPECT_TRUE(rules.isShown(id_Ok2));
    // Taking the request also clears it, so a caller that asks after each choice moves the focus
    // once.
    EXPECT_TRUE(rules.takeOkFocus());
    EXPECT_FALSE(rules.takeOkFocus()) << "once";
}

TEST_F(LaunchRulesTest, TheSameNestOrSpeciesAgainDoesNothingUntilAnotherMode) {
    LaunchRules rules(dir());
    rules.doCreate();
    choose(rules, id_SpeciesList, "field.spc");
    choose(rules, id_NestList, "small.nst");
    // The new nest has a single place, so a fresh reading would give a width of 1 instead of 3.
    write("nests/small.nst", nestText({"1"}));
    choose(rules, id_NestList, "small.nst");
    EXPECT_EQ(rules.nestPicture().width, 3) << "the nest is not read again";

    // Back from another mode, the same choices count again.
    rules.doPredefined();
    // Entering the mode anew forgets both choices: the nest alone does not bring OK back, although
    // a species had been chosen before the change of mode.
    rules.doCreate();
    EXPECT_FALSE(rules.isShown(id_Ok2));
    choose(rules, id_NestList, "small.nst");
    EXPECT_FALSE(rules.isShown(id_Ok2));
    choose(rules, id_SpeciesList, "field.spc");
    EXPECT_TRUE(rules.isShown(id_Ok2));
    EXPECT_TRUE(rules.isShown(id_NestPreview));
    EXPECT_EQ(rules.nestPicture().width, 1) << "the nest is read again";
}

TEST_F(LaunchRulesTest, TheOnlyPredefinedFileCanBeChosenAgainAfterAnotherMode) {
    LaunchRules rules(dir());
    rules.doPredefined();
    choose(rules, id_ExpList, "founding.exp");
    EXPECT_TRUE(rules.isShown(id_Ok2));
    rules.doLoad();
    rules.doPredefined();
    EXPECT_FALSE(rules.isShown(id_Ok2));
    // The change of mode has to forget the file previewed last. Otherwise this choice would count
    // as a repeat, and with a single file in the list OK could not be brought back.
    choose(rules, id_ExpList, "founding.exp");
    EXPECT_TRUE(rules.isShown(id_Ok2));
    EXPECT_EQ(rules.text(id_ExpText), "A queen alone");
}

TEST_F(LaunchRulesTest, NamesOfFourCharactersOrFewerCannotBeChosen) {
    // A name of four characters is nothing but the extension. Such entries are listed, but
    // choosing one changes nothing, so the nest chosen before it remains.
    write("nests/.nst", nestText({"1"}));
    LaunchRules rules(dir());
    rules.doCreate();
    choose(rules, id_NestList, "small.nst");
    choose(rules, id_SpeciesList, ".spc");
    EXPECT_FALSE(rules.isShown(id_Ok2));
    EXPECT_FALSE(rules.isShown(id_Polygyny));
    EXPECT_TRUE(rules.speciesFileName().empty());
    choose(rules, id_NestList, ".nst");
    EXPECT_EQ(rules.nestFileName(), dir() / "nests" / "small.nst");
}

TEST_F(LaunchRulesTest, AnEntryWhoseFileIsGoneIsIgnored) {
    LaunchRules rules(dir());
    rules.doPredefined();
    choose(rules, id_ExpList, "founding.exp");
    // Removed after the list was made, so the entry is still there to be chosen. The earlier
    // preview must stay as it was.
    fs::remove(dir() / "private" / "mature.exp");
    choose(rules, id_ExpList, "mature.exp");
    EXPECT_EQ(rules.expFileName(), dir() / "private" / "founding.exp");
    EXPECT_EQ(rules.text(id_ExpText), "A queen alone");
    EXPECT_TRUE(rules.isShown(id_Ok2));

    rules.doCreate();
    fs::remove(dir() / "nests" / "wide.nst");
    choose(rules, id_NestList, "wide.nst");
    // No nest had been chosen in this mode before, so the path stays empty and does not name the
    // lost file.
    EXPECT_TRUE(rules.nestFileName().empty());
    EXPECT_FALSE(rules.isShown(id_NestPreview));
}

TEST_F(LaunchRulesTest, ADamagedFileShowsWhatCanBeRead) {
    // Ends inside the manager block, so it has no nest, time, counts, species or comment to read.
    write("private/broken.exp", "BEGIN MANAGER\r\nType of file = 1\r\n");
    LaunchRules rules(dir());
    rules.doPredefined();
    choose(rules, id_ExpList, "founding.exp");
    // Chosen after a good file on purpose: the texts that cannot be read have to be emptied and
    // must not go on showing the values of founding.exp.
    choose(rules, id_ExpList, "broken.exp");
    EXPECT_TRUE(rules.isShown(id_Ok2)) << "the load will say what is wrong";
    EXPECT_NE(rules.text(id_ExpText).find("cannot be read as an experiment"), std::string::npos)
        << "and the description says why there is none";
    EXPECT_EQ(rules.text(id_SpeciesName), "");
    for (int id : {id_TimeDay, id_TimeHour, id_TimeCycle, id_DemoQueen, id_DemoEgg})
        EXPECT_EQ(rules.text(id), "") << id;
    EXPECT_TRUE(rules.nestPicture().pixels.empty());
    EXPECT_EQ(globalTime, 13020) << "kept from the file read before";
}

TEST_F(LaunchRulesTest, LoadListsTheDirectorysFilesAndPreviewsTheFirst) {
    LaunchRules rules(dir());
    rules.doLoad();
    EXPECT_EQ(rules.list(id_LoadExpList).selected, 0);
    EXPECT_FALSE(rules.isShown(id_LoadFileList)) << "nothing runs until a directory is chosen";
    choose(rules, id_LoadExpList, "trial");
    // Choosing the directory also previews its first entry, and seed.exp sorts before
    // simul001.exp.
    EXPECT_EQ(rules.list(id_LoadFileList).entries, (Entries{"seed.exp", "simul001.exp"}));
    EXPECT_EQ(rules.list(id_LoadFileList).selected, 0);
    EXPECT_EQ(rules.expFileName(), dir() / "exp" / "trial" / "seed.exp");
    EXPECT_EQ(rules.text(id_LoadExpComment), "Two chambers");
    // seed.exp is of kind 2 and simul001.exp of kind 3; for these the description is the string
    // numbered one higher than the kind.
    EXPECT_EQ(rules.text(id_LoadFileComment), GetStr(3));
    EXPECT_TRUE(rules.isShown(id_Ok2));
    EXPECT_TRUE(rules.lowerPanelUncovered());
    choose(rules, id_LoadFileList, "simul001.exp");
    EXPECT_EQ(rules.text(id_TimeCycle), "700");
    EXPECT_EQ(rules.text(id_LoadFileComment), GetStr(4));
}

TEST_F(LaunchRulesTest, TheFileListPreviewsEveryChoiceEvenTheSameAgain) {
    LaunchRules rules(dir());
    rules.doLoad();
    choose(rules, id_LoadExpList, "trial");
    Situation later;
    later.time = 2500;
    // Unlike the predefined list, the file list does not pass over a repeated choice: the file is
    // read again and its new time appears.
    write("exp/trial/seed.exp", text(later));
    choose(rules, id_LoadFileList, "seed.exp");
    EXPECT_EQ(rules.text(id_TimeCycle), "2500");
}

TEST_F(LaunchRulesTest, FileDescriptionsFollowTheKindOfFile) {
    // Kinds 0 and 7 stand last, so their empty text also shows that the description before them
    // was cleared.
    const std::vector<std::pair<int, std::string>> kinds = {
        {1, GetStr(2)}, {2, GetStr(3)}, {3, GetStr(4)}, {0, ""}, {7, ""}};
    for (const auto& [kind, description] : kinds) {
        Situation s;
        s.kind = kind;
        write("exp/kind" + std::to_string(kind) + "/simul001.exp", text(s));
    }
    LaunchRules rules(dir());
    rules.doLoad();
    for (const auto& [kind, description] : kinds) {
        choose(rules, id_LoadExpList, "kind" + std::to_string(kind));
        EXPECT_EQ(rules.text(id_LoadFileComment), description) << kind;
    }
}

TEST_F(LaunchRulesTest, ADirectoryWithoutSituationFilesPreviewsNothing) {
    fs::create_directories(dir() / "exp" / "empty");
    LaunchRules rules(dir());
    rules.doLoad();
    // Previewed first, so that the empty directory has something to take back: OK, the lower panel
    // and the information on it.
    choose(rules, id_LoadExpList, "trial");
    choose(rules, id_LoadExpList, "empty");
    EXPECT_TRUE(rules.isShown(id_LoadFileList));
    EXPECT_TRUE(rules.list(id_LoadFileList).entries.empty());
    EXPECT_EQ(rules.list(id_LoadFileList).selected, -1);
    EXPECT_FALSE(rules.isShown(id_Ok2));
    EXPECT_FALSE(rules.lowerPanelUncovered());
    EXPECT_FALSE(rules.hasShownInfo());
    EXPECT_FALSE(rules.isShown(id_LoadFileComment));
}

TEST_F(LaunchRulesTest, ADirectoryWithoutSeedShowsTheCommentLastRead) {
    Situation run;
    run.kind = 3;
    run.comment = "Not read: no seed";
    // The experiment's comment is taken from seed.exp. Without that file the manager's comment is
    // shown as the last preview left it, here that of founding.exp, and the one in simul001.exp is
    // not used.
    write("exp/noseed/simul001.exp", text(run));
    LaunchRules rules(dir());
    rules.doPredefined();
    choose(rules, id_ExpList, "founding.exp");
    rules.doLoad();
    choose(rules, id_LoadExpList, "noseed");
    EXPECT_EQ(rules.text(id_LoadExpComment), "A queen alone");
    EXPECT_EQ(rules.expFileName(), dir() / "exp" / "noseed" / "simul001.exp");
}

TEST_F(LaunchRulesTest, AnotherDirectoryPreviewsItsFirstFileAtOnceUnderTheSameName) {
    Situation other;
    // Three hours of 520 cycles, 1560 in all, which is still within day 0.
    other.time = 520 * 3;
    other.comment = "Second trial";
    write("exp/trial2/seed.exp", text(other));
    LaunchRules rules(dir());
    rules.doLoad();
    choose(rules, id_LoadExpList, "trial");
    EXPECT_EQ(rules.text(id_TimeCycle), "0");
    // Both directories hold a seed.exp, so comparing bare file names would miss that the file is
    // another one.
    choose(rules, id_LoadExpList, "trial2");
    EXPECT_EQ(rules.expFileName(), dir() / "exp" / "trial2" / "seed.exp");
    EXPECT_EQ(rules.text(id_TimeHour), "3");
    EXPECT_EQ(rules.text(id_LoadExpComment), "Second trial");
    EXPECT_TRUE(rules.lowerPanelUncovered());
    choose(rules, id_LoadExpList, "trial2");
    EXPECT_EQ(rules.list(id_LoadFileList).selected, 0) << "the same directory is not listed again";
}

TEST_F(LaunchRulesTest, AnAllEmptyNestOfThirtyByThirtyIsPreviewedWhite) {
    write("nests/empty.nst", nestText(std::vector<std::string>(30, std::string(30, '0'))));
    LaunchRules rules(dir());
    rules.doCreate();
    choose(rules, id_NestList, "empty.nst");
    const NestPicture& nest = rules.nestPicture();
    EXPECT_EQ(nest.width, 30);
    EXPECT_EQ(nest.height, 30);
    // 30 rows of 30 places make 900 pixels, and a place with code 0 is drawn in palette_Open.
    EXPECT_EQ(nest.pixels, (std::vector<std::uint8_t>(900, palette_Open)));
}

TEST_F(LaunchRulesTest, OkSetsPolygynyAndNestEditingFromTheBoxesInEveryMode) {
    LaunchRules rules(dir());
    rules.doCreate();
    rules.setChecked(id_Polygyny, true);
    rules.setChecked(id_NestEdit, true);
    // The boxes are ticked in Create and keep their state through the change of mode; ok2 then
    // copies them to the_Species and nestCreation although another mode is answered.
    rules.doPredefined();
    choose(rules, id_ExpList, "founding.exp");
    EXPECT_EQ(rules.ok2(), id_Predefined);
    EXPECT_TRUE(the_Species->polygyny);
    EXPECT_TRUE(nestCreation);
    rules.doCreate();
    rules.setChecked(id_NestEdit, false);
    EXPECT_EQ(rules.ok2(), id_Create);
    // The polygyny box has not been touched since it was ticked, so it still counts.
    EXPECT_TRUE(the_Species->polygyny);
    EXPECT_FALSE(nestCreation);
}

TEST_F(LaunchRulesTest, StartingCreatesTheExperimentOfTheChosenFiles) {
    copyFixtures();
    LaunchRules rules(dir());
    rules.doCreate();
    choose(rules, id_SpeciesList, "lifecycle.spc");
    choose(rules, id_NestList, "chambers.nst");
    rules.setChecked(id_Polygyny, true);
    // Has to come before startExperiment, because it carries the ticked box into the_Species,
    // where the load then leaves it.
    rules.ok2();
    std::string error;
    ASSERT_TRUE(rules.startExperiment(&error)) << error;
    EXPECT_TRUE(creation);
    EXPECT_EQ(the_Species->name, "Life cycle of the test bench");
    EXPECT_TRUE(the_Species->polygyny) << "the species file does not clear it";
    // The width comes from chambers.nst, which shows that the nest was loaded along with the
    // species.
    EXPECT_EQ(The_Display.envirWidth, 8);
}

TEST_F(LaunchRulesTest, StartingLoadsTheChosenSituation) {
    // The texts made above cannot be loaded, so the program writes this file itself: the world's
    // experiment is saved as the seed of a new directory, which the launcher then lists.
    The_Manager->toSave[sv_fileOut].dataFile = dir() / "exp" / "saved" / "seed.exp";
    fs::create_directories(dir() / "exp" / "saved");
    The_Manager->typeOfFile = 2;
    ASSERT_TRUE(The_Manager->saveSituation());
    LaunchRules rules(dir());
    rules.doLoad();
    choose(rules, id_LoadExpList, "saved");
    // Set beforehand so that the check below sees the load turn creation off.
    nestCreation = creation = true;
    std::string error;
    ASSERT_TRUE(rules.startExperiment(&error)) << error;
    EXPECT_FALSE(creation);
    EXPECT_EQ(The_Manager->typeOfFile, 2);
}

// A load that fails says which file, where in it, and what was wrong.
TEST_F(LaunchRulesTest, AFailingStartNamesTheFileAndTheLine) {
    copyFixtures();
    write("nests/bad.nst", "Height = 2\r\nWidth = 2\r\nBEGIN NEST\r\n0 0\r\n");
    LaunchRules rules(dir());
    rules.doCreate();
    // First a short species file with a complete nest, then the reverse, so the message must name
    // whichever file stopped the start. The same string is used throughout and has to be
    // overwritten by each failure.
    choose(rules, id_SpeciesList, "field.spc");
    choose(rules, id_NestList, "chambers.nst");
    std::string error;
    EXPECT_FALSE(rules.startExperiment(&error));
    EXPECT_NE(error.find("field.spc, line"), std::string::npos) << error;

    choose(rules, id_SpeciesList, "lifecycle.spc");
    choose(rules, id_NestList, "bad.nst");
    EXPECT_FALSE(rules.startExperiment(&error));
    EXPECT_NE(error.find("bad.nst, line 5: the file ends"), std::string::npos) << error;
    EXPECT_FALSE(creation);

    rules.doPredefined();
    // The file can be previewed, so choosing it succeeds and the failure appears when the
    // experiment is started.
    choose(rules, id_ExpList, "founding.exp");
    EXPECT_FALSE(rules.startExperiment(&error));
    EXPECT_NE(error.find("founding.exp, line"), std::string::npos) << error;
    EXPECT_FALSE(creation);
}

TEST_F(LaunchRulesTest, StartingBeforeAModeIsChosenFails) {
    std::string error;
    // Without a mode there is no file to name, but the caller still gets a text to show.
    EXPECT_FALSE(LaunchRules(dir()).startExperiment(&error));
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace volmi
