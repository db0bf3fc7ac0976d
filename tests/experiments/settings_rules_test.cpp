/*
 * Drives the experiment settings dialog without a real window: a test opens an ExperimentSettings
 * from a TExpManager, edits its controls by id, lets dataCorrect judge the entries, and may then
 * have transferDataToManager copy them back. ScriptedPlatform takes the user's place, answering
 * yes/no questions from a queue and keeping the boxes shown. The SettingsDialog fixture supplies a
 * temporary program directory and a manager with known settings, and SettingsTransfer adapts it
 * for the copying step. The rules depend on process-wide state (volmiDir, the platform,
 * globalTime, the_Species), so tests set it before opening a window and TearDown resets it.
 */
#include "experiments/manager/settings_rules.h"

#include "colony/species/species.h"
#include "experiments/manager/exp_manager.h"
#include "experiments/manager/platform.h"
#include "foundations/temp_dir.h"
#include "foundations/trace.h"
#include "kernel/global_time.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace volmi {
namespace {

using S = ExperimentSettings;

// The strings below repeat the dialog's wording in full because the tests compare captions and
// texts for equality. A change of wording in the rules has to be made here as well.
const std::string errorCaption = "Please forgive me, but...";
const std::string noShortName = "You have forgotten to provide a short name (directory name)";
const std::string overwriteCaption = "Overwrite existing experiment ?";
const std::string sameShortName =
    "An experiment with the same short name already exists. Would you like to overwrite it ?";
const std::string seedSelected =
    "You have selected a seed file. You can: overwrite the existing simulation files (ask YES), "
    "OR continue your simulations (ask NO).";
const std::string overwriteSimulCaption = "Overwrite simulation files ?";
const std::string simulSelected =
    "You have selected a simulation file. Next ones will be reloaded from the seed file. Is it "
    "OK ? (IF you want TO run this experiment as a NEW one, just give it another short name)";
// A prefix that ends in a space. The tests append the name of the kind, so a blank position box is
// expected to give "... for saving the position".
const std::string noFrequency = "You have forgotten to provide a frequency for saving the ";
const std::string durationTooShort = "The maximum number of cycles you have entered is less than "
                                     "the number of cycles already done in this experiment";

// One box as the user would see it. The defaulted comparison lets whole vectors of boxes be
// checked at once, so an extra, missing or reordered box fails a test just as a wrong text does.
struct Message {
    std::string caption;
    std::string text;
    bool operator==(const Message&) const = default;
};

// GoogleTest finds this operator by argument-dependent lookup and prints the boxes of a failed
// comparison with it, which is why it sits in the same namespace as Message.
std::ostream& operator<<(std::ostream& out, const Message& m) {
    return out << "[" << m.caption << "] " << m.text;
}

// Answers the questions from a queue and records every box shown.
class ScriptedPlatform : public Platform {
public:
    // The question is recorded before the queue is looked at, so an unexpected one still appears
    // in questions. With no answer left, the test is marked as failed and the rules receive No, so
    // the call under test can still return.
    bool askYesNo(const std::string& caption, const std::string& message) override {
        questions.push_back({caption, message});
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << message;
            return false;
        }
        bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // An error box is no failure in itself. The tests compare the recorded list with the boxes
    // they expect.
    void showError(const std::string& caption, const std::string& message) override {
        errors.push_back({caption, message});
    }

    // Consumed from the front, one per question. An answer left over goes unnoticed here, so the
    // tests check the recorded questions too.
    std::deque<bool> answers;
    std::vector<Message> questions;
    std::vector<Message> errors;
};

// A program directory with exp/ inside, a scripted platform, and a manager
// holding an experiment "trial" run from a simulation file.
class SettingsDialog : public ::testing::Test {
protected:
    // The exp directory must exist before any experiment is made, because makeExperiment creates a
    // single directory level below it. The globals are set here and not in member initialisers, so
    // savedDir has already captured the old volmiDir.
    void SetUp() override {
        std::filesystem::create_directory(dir.path() / "exp");
        volmiDir = dir.path();
        setPlatform(&ui);
        globalTime = 0;
        the_Species->polygyny = false;

        manager.expShortName = "trial";
        manager.expLongName = "Foraging in a small nest";
        manager.expComment = "first series";
        // 3 stands for a start from a simulation file; the seed tests set 2 instead. The value
        // decides which questions dataCorrect may ask about existing runs.
        manager.typeOfFile = 3;
        manager.currentExpIndex = 1;
        // Indexed by kind. Kinds start at 1, so slot 0 is a filler, and the array needs sv_max + 1
        // entries for the loop below. Kind 3, the position, gets 50, for example.
        const long frequencies[] = {0, 5000, 1000, 50, 50, 5000, 1000, 1000};
        // The hierarchy is the one kind left unrecorded, yet it gets a frequency of 1000. That
        // lets the tests tell a blank box in the window from a lost value in the manager.
        for (int kind = 1; kind <= sv_max; ++kind)
            manager.toSave[kind] = {kind != sv_hierarchy, frequencies[kind], {}};
        manager.expDuration = 1200;
        manager.expRepeat = 3;
        manager.incrementExpIndex = true;
        manager.rewriteFiles = false;
    }
    // The platform pointer refers to the member ui, so it is detached before the fixture is
    // destroyed. The other globals would otherwise leak into the next test in the same process.
    void TearDown() override {
        setPlatform(nullptr);
        volmiDir = savedDir;
        globalTime = 0;
        the_Species->polygyny = false;
    }

    // Builds a new window from the manager and the globals as they are at the time of the call.
    // Changes to either must therefore come first, and edits made in one window don't reach the
    // next unless they were transferred to the manager.
    ExperimentSettings opened() {
        ExperimentSettings settings;
        settings.setUpWindow(manager);
        return settings;
    }

    // The files are created empty, so tests that use them rest on the files' presence and names.
    // An existing directory is kept along with its old files, which matters to a test that calls
    // this repeatedly for one name.
    void makeExperiment(const std::string& name, const std::vector<std::string>& files = {}) {
        std::filesystem::create_directory(dir.path() / "exp" / name);
        for (const std::string& file : files)
            test::writeFile(dir.path() / "exp" / name / file, "");
    }

    test::TempDir dir;
    // Initialised when the fixture is constructed, before SetUp redirects volmiDir, so it holds
    // the value that TearDown must restore.
    std::filesystem::path savedDir = volmiDir;
    ScriptedPlatform ui;
    TExpManager manager;
};

// Numbers are shown with leading zeros to a fixed width per box: six digits for a frequency (50
// becomes "000050"), eight for the duration (1200 becomes "00001200") and seven for the
// repetitions (3 becomes "0000003").
TEST_F(SettingsDialog, OpensWithTheManagersSettingsPadded) {
    ExperimentSettings settings = opened();

    EXPECT_EQ(settings.initialExpShortName, "trial");
    EXPECT_EQ(settings.text(S::id_shortName), "trial");
    EXPECT_EQ(settings.text(S::id_LongName), "Foraging in a small nest");
    EXPECT_EQ(settings.text(S::id_Comment), "first series");

    EXPECT_TRUE(settings.isChecked(S::id_CPosition));
    EXPECT_EQ(settings.text(S::id_FPosition), "000050");
    EXPECT_EQ(settings.text(S::id_FFileOut), "005000");
    EXPECT_TRUE(settings.isEnabled(S::id_FPosition));
    // An unrecorded kind shows a blank, disabled frequency box even though the manager holds 1000
    // for it.
    EXPECT_FALSE(settings.isChecked(S::id_CHierarchy));
    EXPECT_FALSE(settings.isEnabled(S::id_FHierarchy));
    EXPECT_EQ(settings.text(S::id_FHierarchy), "");

    EXPECT_FALSE(settings.isChecked(S::id_CyclesIndefinite));
    EXPECT_EQ(settings.text(S::id_CyclesNumber), "00001200");
    EXPECT_FALSE(settings.isChecked(S::id_TimesIndefinite));
    EXPECT_EQ(settings.text(S::id_TimesNumber), "0000003");
    // The manager has incrementExpIndex set, but with three repetitions the box is disabled, since
    // that choice applies to an infinite loop.
    EXPECT_FALSE(settings.isEnabled(S::id_TimesIncrement));
}

// A value of -1 in the manager means no limit, both for the duration and for the repetitions. It
// appears as a checked box, and the duration's number is left blank instead of showing "-1".
TEST_F(SettingsDialog, OpensAnEndlessSeriesUntilTheQueensDeath) {
    for (bool increment : {true, false}) {
        SCOPED_TRACE(increment ? "incrementing" : "same run number");
        manager.expDuration = -1;
        manager.expRepeat = -1;
        manager.incrementExpIndex = increment;
        ExperimentSettings settings = opened();

        EXPECT_TRUE(settings.isChecked(S::id_CyclesIndefinite));
        EXPECT_EQ(settings.text(S::id_CyclesNumber), "");
        // Unlike a frequency box, the number of cycles stays enabled while it is blank and its
        // "indefinite" box is checked.
        EXPECT_TRUE(settings.isEnabled(S::id_CyclesNumber));
        EXPECT_TRUE(settings.isChecked(S::id_TimesIndefinite));
        EXPECT_EQ(settings.isChecked(S::id_TimesIncrement), increment);
        EXPECT_TRUE(settings.isEnabled(S::id_TimesIncrement));
    }
}

// The window looks at the_Species while it is being set up, so polygyny is assigned before
// opened() is called.
TEST_F(SettingsDialog, OffersTheHierarchyOnlyForPolygynousColonies) {
    for (bool polygyny : {false, true}) {
        the_Species->polygyny = polygyny;
        EXPECT_EQ(opened().isEnabled(S::id_CHierarchy), polygyny) << "polygyny " << polygyny;
    }
}

// Ties a check box to the handler that runs after a click on it and to the control that the
// handler enables or disables.
struct HandlerCase {
    int checkBox;
    void (ExperimentSettings::*handler)();
    int controlled;
};

// The rows don't all start alike: the position is checked when the window opens and the hierarchy
// is not. Going through true, false and true makes the controlled box change in both directions
// whatever its first state.
TEST_F(SettingsDialog, CheckBoxesEnableTheControlsOfTheirRow) {
    const std::vector<HandlerCase> cases = {
        {S::id_CFileOut, &S::doFileOut, S::id_FFileOut},
        {S::id_CDemography, &S::doDemography, S::id_FDemography},
        {S::id_CPosition, &S::doPosition, S::id_FPosition},
        {S::id_CCurrentTask, &S::doCurrentTask, S::id_FCurrentTask},
        {S::id_CTaskWeight, &S::doTaskWeight, S::id_FTaskWeight},
        {S::id_CHierarchy, &S::doHierarchy, S::id_FHierarchy},
        {S::id_TimesIndefinite, &S::doTimesIndefinite, S::id_TimesIncrement},
    };
    ExperimentSettings settings = opened();
    for (const HandlerCase& c : cases) {
        SCOPED_TRACE("check box " + std::to_string(c.checkBox));
        for (bool checked : {true, false, true}) {
            // The box is changed first because the handler derives the other control's state from
            // it.
            settings.setChecked(c.checkBox, checked);
            (settings.*c.handler)();
            EXPECT_EQ(settings.isEnabled(c.controlled), checked);
        }
    }
}

// One edit of a freshly opened window and the single error it should raise. cyclesDone is put into
// globalTime, against which the duration is judged.
struct EntryCase {
    std::string what;
    std::function<void(ExperimentSettings&)> edit;
    long cyclesDone;
    std::string error; // empty: the entries are accepted
};

TEST_F(SettingsDialog, ChecksTheEntriesAndSaysWhatIsWrong) {
    const std::string freqMessage = " must be a positive number of cycles";
    const std::string badDuration = "The duration must be a positive number of cycles";
    const std::string badRepeat =
        "The number of repetitions must be a number from 0 to 32767 (0 makes one run)";
    const std::string unsafeName =
        "The short name becomes a directory name: it must not contain a slash or a backslash, "
        "nor be \".\" or \"..\"";
    // Makes the edit for cases that change one box. The id and the text are captured by value
    // because the returned function is run later, after the arguments are gone.
    auto set = [](int id, std::string text) {
        return [id, text](ExperimentSettings& s) { s.setText(id, text); };
    };
    const std::vector<EntryCase> cases = {
        {"unchanged", [](ExperimentSettings&) {}, 0, ""},
        {"empty short name", set(S::id_shortName, ""), 0, noShortName},
        {"parent directory", set(S::id_shortName, ".."), 0, unsafeName},
        {"separator", set(S::id_shortName, "a/b"), 0, unsafeName},
        {"empty position frequency", set(S::id_FPosition, ""), 0, noFrequency + "position"},
        {"first empty frequency only",
         [](ExperimentSettings& s) {
             // Two boxes are blanked, the later row first. The expected list holds just the
             // demography message, so checking goes in row order and stops at the first fault,
             // whatever the order of the edits.
             s.setText(S::id_FCurrentTask, "");
             s.setText(S::id_FDemography, "");
         },
         0, noFrequency + "demography"},
        {"unchecked kind's frequency is not read",
         [](ExperimentSettings& s) {
             // The blank frequency would be refused for a checked kind, as the case "empty
             // position frequency" shows. Unchecking the box is enough to have it ignored, without
             // running doPosition.
             s.setChecked(S::id_CPosition, false);
             s.setText(S::id_FPosition, "");
         },
         0, ""},
        {"frequency not a number", set(S::id_FPosition, "50 c"), 0,
         "The frequency for saving the position" + freqMessage},
        {"zero frequency", set(S::id_FTaskWeight, "0"), 0,
         "The frequency for saving the task frequency" + freqMessage},
        {"negative frequency", set(S::id_FFileOut, "-100"), 0,
         "The frequency for saving the global situation" + freqMessage},
        {"frequency after spaces", set(S::id_FPosition, "  20"), 0, ""},
        {"duration not a number", set(S::id_CyclesNumber, "lots"), 0, badDuration},
        {"zero duration", set(S::id_CyclesNumber, "0"), 0, badDuration},
        {"duration below the cycles done", set(S::id_CyclesNumber, "500"), 800, durationTooShort},
        {"duration equal to the cycles done", set(S::id_CyclesNumber, "800"), 800, ""},
        {"duration not read until the queen's death",
         [](ExperimentSettings& s) {
             // 500 is below the 800 cycles done and would be refused as a limit, but it isn't read
             // while the duration is indefinite. Without that box, the smallest accepted number is
             // 800 itself.
             s.setText(S::id_CyclesNumber, "500");
             s.setChecked(S::id_CyclesIndefinite, true);
         },
         800, ""},
        {"repeat zero makes one run", set(S::id_TimesNumber, "0"), 0, ""},
        {"repeat not a number", set(S::id_TimesNumber, ""), 0, badRepeat},
        {"negative repeat", set(S::id_TimesNumber, "-1"), 0, badRepeat},
        {"repeat beyond 16 bits", set(S::id_TimesNumber, "40000"), 0, badRepeat},
        {"repeat not read for an infinite loop",
         [](ExperimentSettings& s) {
             // Neither a number nor blank, so acceptance shows that the box is skipped for an
             // infinite loop.
             s.setText(S::id_TimesNumber, "x");
             s.setChecked(S::id_TimesIndefinite, true);
         },
         0, ""},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The platform outlives the iteration, so the boxes of the previous case must go before
        // this one is judged.
        ui.errors.clear();
        globalTime = c.cyclesDone;
        ExperimentSettings settings = opened();
        c.edit(settings);

        EXPECT_EQ(settings.dataCorrect(manager), c.error.empty());
        // An accepted case compares against an empty list, so a box shown alongside a successful
        // result fails as well.
        std::vector<Message> expected;
        if (!c.error.empty())
            expected.push_back({errorCaption, c.error});
        EXPECT_EQ(ui.errors, expected);
        // This also fixes the order for the name "..": that directory exists below exp, yet the
        // name is refused before any question about overwriting.
        EXPECT_TRUE(ui.questions.empty());
        EXPECT_FALSE(manager.rewriteFiles);
    }
}

// Characters beyond a box's limit are dropped before the number is parsed. The frequency box reads
// seven, so "0000020x" counts as 20, while a stray letter within the limit, as in "50 c", is
// refused.
TEST_F(SettingsDialog, BoxesAreReadUpToTheirLengthLimits) {
    ExperimentSettings settings = opened();
    settings.setText(S::id_FPosition, "0000020x"); // the 8th character is not read
    settings.setText(S::id_CyclesNumber, "000001200 cycles");
    // The minus sign is the eighth character and falls outside the limit, which leaves 2
    // repetitions.
    settings.setText(S::id_TimesNumber, "0000002-");
    EXPECT_TRUE(settings.dataCorrect(manager)) << ::testing::PrintToString(ui.errors);

    // The same window is checked a second time. Seven zeros fit the limit but give a frequency of
    // zero, which is refused.
    settings.setText(S::id_FPosition, "0000000");
    EXPECT_FALSE(settings.dataCorrect(manager));
}

// A blank positionFrequency makes a case fail after the question has been answered, which
// separates the answer from the final verdict.
struct OverwriteCase {
    std::string what;
    bool answer;
    std::string positionFrequency;
    bool accepted;
    bool rewriteFiles;
};

// A recording that would take more than 100 MB in a run, or more than the
// disk holds, is confirmed before it starts; No keeps the dialog open.
TEST_F(SettingsDialog, AsksBeforeALargeRecording) {
    // The answers double as the expected number of questions: an empty queue means that nothing
    // may be asked.
    struct Case {
        const char* name;
        std::string duration, positionFrequency;
        double freeBytes;
        std::deque<bool> answers;
        bool accepted;
    };
    // 99999999 cycles with the position saved at each cycle gives about a hundred million records,
    // far over the limit. 1200 cycles at a frequency of 50 gives 24, which is little data but
    // still more than 10 free bytes.
    const std::vector<Case> cases = {
        {"small", "00001200", "000050", 1e12, {}, true},
        {"over 100 MB, declined", "99999999", "000001", 1e12, {false}, false},
        {"over 100 MB, agreed", "99999999", "000001", 1e12, {true}, true},
        {"over the free space", "00001200", "000050", 10, {false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.questions.clear();
        ui.answers = c.answers;
        ExperimentSettings settings = opened();
        // Replaces the query of the real disk, so the result doesn't depend on the machine. It
        // must be set between opening the window and calling dataCorrect; the captured case
        // outlives the window.
        settings.freeDiskSpace = [&c] { return c.freeBytes; };
        settings.setText(S::id_CyclesNumber, c.duration);
        settings.setText(S::id_FPosition, c.positionFrequency);
        EXPECT_EQ(settings.dataCorrect(manager), c.accepted);
        ASSERT_EQ(ui.questions.size(), c.answers.size());
        if (!c.answers.empty()) {
            EXPECT_EQ(ui.questions[0].caption, "Large data files");
            // The text mentions the free space just when that is the reason for asking. Of the
            // cases here, only the one with 10 bytes free lies below 1000.
            EXPECT_EQ(ui.questions[0].text.find("free on the disk") != std::string::npos,
                      c.freeBytes < 1000);
        }
    }
}

// Runs that keep one number write the same files again, which the window says.
TEST_F(SettingsDialog, SaysWhenEveryRunWritesTheSameRunsFiles) {
    // An endless series makes the increment choice count: with it each run gets a new number and
    // the note is empty, without it there is something to say.
    manager.expRepeat = -1;
    for (bool increment : {true, false}) {
        manager.incrementExpIndex = increment;
        const ExperimentSettings settings = opened();
        EXPECT_EQ(settings.sameRunNote(manager).empty(), increment);
    }
    manager.expRepeat = 3;
    manager.incrementExpIndex = false;
    ExperimentSettings finite = opened();
    EXPECT_NE(finite.sameRunNote(manager).find("run 1 again"), std::string::npos);
    // The note follows the window's entry and not the manager, which still holds 3 repetitions. A
    // single run repeats nothing, so the note disappears.
    finite.setText(S::id_TimesNumber, "1");
    EXPECT_EQ(finite.sameRunNote(manager), "");
}

// The question comes before the frequencies are checked, since the last case is asked and then
// refused for its blank box. rewriteFiles must change only once everything has passed; a Yes
// followed by a refusal leaves it false.
TEST_F(SettingsDialog, AsksBeforeTakingTheNameOfAnotherExperiment) {
    makeExperiment("other");
    const std::vector<OverwriteCase> cases = {
        {"no keeps the dialog open", false, "50", false, false},
        {"yes overwrites", true, "50", true, true},
        {"yes, then a refusal, leaves the manager alone", true, "", false, false},
    };
    for (const OverwriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        manager.rewriteFiles = false;
        ui.questions.clear();
        // Assigning the whole queue also drops an answer that an earlier case failed to use.
        ui.answers = {c.answer};
        ExperimentSettings settings = opened();
        settings.setText(S::id_shortName, "other");
        settings.setText(S::id_FPosition, c.positionFrequency);

        EXPECT_EQ(settings.dataCorrect(manager), c.accepted);
        EXPECT_EQ(ui.questions, (std::vector<Message>{{overwriteCaption, sameShortName}}));
        EXPECT_EQ(manager.rewriteFiles, c.rewriteFiles);
    }
}

// "trial" has a directory and a first run, but it is the name the window opened with, so keeping
// it is no clash. "fresh" has no directory. The answer queue is empty, so a question would fail
// the test at once.
TEST_F(SettingsDialog, KeepingTheNameOrANewNameAsksNothing) {
    makeExperiment("trial", {"simul001.exp"});
    for (std::string name : {"trial", "fresh"}) {
        ExperimentSettings settings = opened();
        settings.setText(S::id_shortName, name);
        EXPECT_TRUE(settings.dataCorrect(manager)) << name;
    }
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_FALSE(manager.rewriteFiles);
}

// Here both answers are accepted; they differ in rewriteFiles and in the run that comes next.
struct SeedCase {
    std::string what;
    bool recordSituation;
    std::vector<bool> answers;
    bool rewriteFiles;
    int runIndex;
};

// With runs 1 and 2 on disk, Yes keeps index 1 and sets rewriteFiles, while No moves to 3, the
// first number without a file.
TEST_F(SettingsDialog, FromASeedWithRunsDoneOverwritesOrContinuesTheSeries) {
    makeExperiment("trial", {"seed.exp", "simul001.exp", "simul002.exp"});
    manager.typeOfFile = 2;
    const std::vector<SeedCase> cases = {
        {"yes overwrites the runs", true, {true}, true, 1},
        {"no continues with the first run not made", true, {false}, false, 3},
        {"without the situation recorded nothing is asked", false, {}, false, 1},
    };
    for (const SeedCase& c : cases) {
        SCOPED_TRACE(c.what);
        manager.rewriteFiles = false;
        // The case answered No leaves 3 in the manager, which would spoil the expected index of
        // the case after it.
        manager.currentExpIndex = 1;
        ui.questions.clear();
        ui.answers.assign(c.answers.begin(), c.answers.end());
        ExperimentSettings settings = opened();
        // With the situation unchecked no question comes up and the index stays at 1, although
        // runs 1 and 2 exist.
        settings.setChecked(S::id_CFileOut, c.recordSituation);

        EXPECT_TRUE(settings.dataCorrect(manager));
        EXPECT_EQ(ui.questions.size(), c.answers.size());
        if (!ui.questions.empty()) {
            EXPECT_EQ(ui.questions[0], (Message{overwriteSimulCaption, seedSelected}));
        }
        EXPECT_EQ(manager.rewriteFiles, c.rewriteFiles);
        EXPECT_EQ(manager.currentExpIndex, c.runIndex);
    }
}

// The files present and the increment choice together decide whether the next run would meet an
// existing file.
struct SimulationCase {
    std::string what;
    std::vector<std::string> files;
    bool increment;
    std::vector<bool> answers;
    bool accepted;
};

// The current run is 1, so the file that matters is simul002.exp. Nothing is asked when the number
// stays the same or when that file is absent; otherwise No refuses the entries.
TEST_F(SettingsDialog, FromASimulationFileAsksBeforeReloadingTheNextRunsFromTheSeed) {
    manager.expRepeat = -1;
    const std::vector<SimulationCase> cases = {
        {"yes", {"simul001.exp", "simul002.exp"}, true, {true}, true},
        {"no keeps the dialog open", {"simul001.exp", "simul002.exp"}, true, {false}, false},
        {"same run number", {"simul001.exp", "simul002.exp"}, false, {}, true},
        {"next run not made", {"simul001.exp"}, true, {}, true},
    };
    for (const SimulationCase& c : cases) {
        SCOPED_TRACE(c.what);
        // makeExperiment keeps what is already in a directory, so simul002.exp from an earlier
        // case would otherwise turn "next run not made" into a question.
        std::filesystem::remove_all(dir.path() / "exp" / "trial");
        makeExperiment("trial", c.files);
        ui.questions.clear();
        ui.answers.assign(c.answers.begin(), c.answers.end());
        ExperimentSettings settings = opened();
        settings.setChecked(S::id_TimesIncrement, c.increment);

        EXPECT_EQ(settings.dataCorrect(manager), c.accepted);
        EXPECT_EQ(ui.questions.size(), c.answers.size());
        if (!ui.questions.empty()) {
            EXPECT_EQ(ui.questions[0], (Message{overwriteSimulCaption, simulSelected}));
        }
        // Yes lets the series go on but doesn't set rewriteFiles, unlike Yes when starting from a
        // seed.
        EXPECT_FALSE(manager.rewriteFiles);
    }
}

// The situation file itself is not recorded here, so that transferring
// writes only the data files' prologs.
class SettingsTransfer : public SettingsDialog {
protected:
    // The base SetUp must run first, because it fills toSave for every kind and would switch the
    // situation back on.
    void SetUp() override {
        SettingsDialog::SetUp();
        manager.toSave[sv_fileOut].existing = false;
    }
};

// Opening, checking and transferring an untouched window must be a round trip: 1200 is shown as
// "00001200" and comes back as 1200.
TEST_F(SettingsTransfer, ConfirmingUnchangedKeepsEverySetting) {
    ExperimentSettings settings = opened();
    ASSERT_TRUE(settings.dataCorrect(manager));
    settings.transferDataToManager(manager);

    EXPECT_EQ(manager.expShortName, "trial");
    EXPECT_EQ(manager.expLongName, "Foraging in a small nest");
    EXPECT_EQ(manager.expComment, "first series");
    EXPECT_EQ(manager.expDuration, 1200);
    EXPECT_EQ(manager.expRepeat, 3);
    EXPECT_TRUE(manager.incrementExpIndex);
    // The two tables are indexed differently: recorded by kind, with a filler in slot 0, and
    // frequencies by kind - 1. Kinds 1 and 6 are unrecorded and still keep 5000 and 1000, although
    // an unrecorded kind's box is blank.
    const bool recorded[] = {false, false, true, true, true, true, false};
    const long frequencies[] = {5000, 1000, 50, 50, 5000, 1000};
    for (int kind = 1; kind <= sv_hierarchy; ++kind) {
        EXPECT_EQ(manager.toSave[kind].existing, recorded[kind]) << "kind " << kind;
        EXPECT_EQ(manager.toSave[kind].frequency, frequencies[kind - 1]) << "kind " << kind;
    }
}

TEST_F(SettingsTransfer, CopiesTheEntriesAndCreatesTheExperimentsFiles) {
    // An odd value, so that its survival is visible: the kind is unchecked below, and its
    // frequency must stay 77 in the manager.
    manager.toSave[sv_taskWeight].frequency = 77;
    the_Species->polygyny = true;
    ExperimentSettings settings = opened();
    // Eleven characters, of which the transfer keeps the first eight, "colony12". The long name is
    // cut in the same way from 90 characters to 79.
    settings.setText(S::id_shortName, "colony12xyz");
    settings.setText(S::id_LongName, std::string(90, 'L'));
    // Holds the three forms of line break. Each becomes a single space, the pair "\r\n" included.
    settings.setText(S::id_Comment, "first line\r\nsecond\nthird\rend");
    settings.setText(S::id_FDemography, "000200");
    settings.setChecked(S::id_CTaskWeight, false);
    settings.setChecked(S::id_CHierarchy, true);
    settings.setText(S::id_FHierarchy, "12000");
    settings.setChecked(S::id_CyclesIndefinite, true);
    ASSERT_TRUE(settings.dataCorrect(manager));
    settings.transferDataToManager(manager);

    EXPECT_EQ(manager.expShortName, "colony12");
    EXPECT_EQ(manager.expLongName, std::string(79, 'L'));
    EXPECT_EQ(manager.expComment, "first line second third end");
    EXPECT_EQ(manager.toSave[sv_demography].frequency, 200);
    EXPECT_FALSE(manager.toSave[sv_taskWeight].existing);
    EXPECT_EQ(manager.toSave[sv_taskWeight].frequency, 77);
    EXPECT_TRUE(manager.toSave[sv_hierarchy].existing);
    EXPECT_EQ(manager.toSave[sv_hierarchy].frequency, 12000);
    EXPECT_FALSE(manager.toSave[sv_history].existing);
    EXPECT_EQ(manager.expDuration, -1);

    // The directory is named after the shortened name. The extension is the run number in three
    // digits, and a data file appears just for the recorded kinds, so taskfreq.001 must be absent.
    const std::filesystem::path experiment = dir.path() / "exp" / "colony12";
    EXPECT_EQ(manager.directory, experiment);
    EXPECT_TRUE(std::filesystem::exists(experiment / "demograp.001"));
    EXPECT_TRUE(std::filesystem::exists(experiment / "hierarch.001"));
    EXPECT_FALSE(std::filesystem::exists(experiment / "taskfreq.001"));
    EXPECT_FALSE(std::filesystem::exists(experiment / "history.001"));
}

// The cut falls inside or right after the "\r\n" that follows the 252 letters. What remains of the
// break becomes one space and "after" is lost. The transfer is called without dataCorrect, as only
// the copying is of interest.
TEST_F(SettingsTransfer, CommentIsCutBeforeItsLineBreaksBecomeSpaces) {
    ExperimentSettings settings = opened();
    settings.setText(S::id_Comment, std::string(252, 'c') + "\r\nafter");
    settings.transferDataToManager(manager);
    EXPECT_EQ(manager.expComment, std::string(252, 'c') + " ");
}

struct RepeatCase {
    std::string what;
    bool infinite;
    bool incrementChecked;
    int repeat;
    bool increment;
};

// The last case unchecks the increment box but has a finite count, so the manager's earlier true
// survives. In the infinite cases the "5" in the number box is ignored and the count becomes -1.
TEST_F(SettingsTransfer, IncrementIndexIsTakenOnlyForAnInfiniteLoop) {
    const std::vector<RepeatCase> cases = {
        {"infinite, incrementing", true, true, -1, true},
        {"infinite, same run number", true, false, -1, false},
        {"finite keeps the previous choice", false, false, 5, true},
    };
    for (const RepeatCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The second case leaves false behind, which would make the third one's expected value
        // wrong.
        manager.incrementExpIndex = true;
        ExperimentSettings settings = opened();
        settings.setChecked(S::id_TimesIndefinite, c.infinite);
        settings.setChecked(S::id_TimesIncrement, c.incrementChecked);
        settings.setText(S::id_TimesNumber, "5");
        ASSERT_TRUE(settings.dataCorrect(manager));
        settings.transferDataToManager(manager);
        EXPECT_EQ(manager.expRepeat, c.repeat);
        EXPECT_EQ(manager.incrementExpIndex, c.increment);
    }
}

} // namespace
} // namespace volmi
