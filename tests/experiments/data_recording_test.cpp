// The data files of a run: their prologs, their records, and the saving
// interval that makes every record fall on a cycle of "Saving data".
#include "experiment_world.h"
#include "foundations/text_utils.h"
#include "test_agents.h"

#include <gtest/gtest.h>

namespace volmi {
namespace {

using testing::ExperimentWorld;
using testing::Figure;
using testing::testDateLine;
using testing::Walker;

// Joins the texts with a carriage return and line feed after each one, the last included, so the
// result can be compared byte for byte with a whole file. An empty text gives a blank line.
std::string lines(std::initializer_list<std::string> texts) {
    std::string all;
    for (const std::string& text : texts)
        all += text + "\r\n";
    return all;
}

// The three lines that open a data file. The frequency is passed as text, because it has to match
// what the file prints after "/Frequency: ".
std::string prolog(const std::string& frequency) {
    return lines(
        {"/Experiment:trial, Trial run", "/Frequency: " + frequency + " cycles", testDateLine});
}

// The scheduler's action named "Saving data", or null.
const TSchedulerAction* savingAction() {
    // The scan stops at the first match. The pointer leads into the scheduler's own array, so it
    // may be used only while the ExperimentWorld that set up The_Scheduler is alive, and callers
    // check it for null before reading the interval.
    for (int i = 0; i < The_Scheduler->actionsNumber; ++i)
        if (The_Scheduler->actions[i].name == "Saving data")
            return &The_Scheduler->actions[i];
    return nullptr;
}

// The ants are 19 lasting ones plus one that dies, so the record at 1000 shows 20 and the one at
// 2000 shows 19. No cocoon is put down, which leaves a 0 in the third column rather than dropping
// it.
TEST(DataRecording, DemographyCountsTheColonyAfterTheSavingCycle) {
    ExperimentWorld world({"00000", "00000", "00000"});
    world.put(newAgent<Figure>("QueenAgent", "queen"), 1, 1);
    for (int i = 0; i < 19; ++i)
        world.put(newAgent<Figure>("AntAgent", "ant"), 2, 1);
    for (int i = 0; i < 4; ++i)
        world.put(newAgent<Figure>("LarvaAgent", "larva"), 3, 2);
    for (int i = 0; i < 12; ++i)
        world.put(newAgent<Figure>("EggAgent", "egg"), 4, 3);
    // Agents first act in the cycle after they were put down: this one dies
    // during cycle 1000 and is still counted by that cycle's record.
    world.put(newAgent<Figure>("AntAgent", "ant", 999), 5, 3);
    // The kinds have to be recorded before the run is named, because naming creates the files for
    // the kinds recorded by then.
    world.record({{sv_demography, 1000}});
    world.name("trial");
    world.cycles(2000);
    EXPECT_EQ(test::readFile(world.expFile("trial", "demograp.001")),
              prolog("1000") +
                  lines({"/Format of the File:", "/TIME;QUEENS;ANTS;COCOONS;LARVAE;EGGS",
                         "1000;1;20;0;4;12", "2000;1;19;0;4;12"}));
}

// Three walkers on a nest 5 places wide. They first act at cycle 2, at age
// 1; the second dies at cycle 10.
class PerAgentFiles : public ::testing::Test {
protected:
    // The order of the three put calls fixes the indices 1, 2 and 3, and with them the column of
    // each walker in the expected files. On a width of 5 the places become (1-1)*5+2 = 2,
    // (2-1)*5+3 = 8 and (5-1)*5+5 = 25.
    PerAgentFiles() : world({"00000", "00000", "00000", "00000", "00000"}) {
        first = world.put(newAgent<Walker>("AntAgent", "ant"), 2, 1);
        second = world.put(newAgent<Walker>("AntAgent", "ant"), 3, 2);
        third = world.put(newAgent<Walker>("QueenAgent", "queen"), 5, 5);
        // Scripts are keyed by age, so this one runs in cycle 2, well before the first record. The
        // frequency names are not the row labels: "egg" ends up in the row moveEgg and
        // "hungryQueen" in the row eat.
        first->script[1] = [](Walker& w) {
            w.lastTask = "egg";
            w.beforeLastTask = "larva";
            w.addFrequency("egg", 3);
            w.addFrequency("hungryQueen", 2); // counted as "hungryAnt"
        };
        // "food" is counted in the row moveFood and "light" in fleeLight. "unlisted" belongs to no
        // row, so its 9 must not show up anywhere in the file.
        third->script[1] = [](Walker& w) {
            w.addFrequency("food", 4);
            w.addFrequency("light", 1);
            w.addFrequency("unlisted", 9);
        };
        // Age 9 is reached in cycle 10, the time that the history line gives for the death.
        second->script[9] = [](Walker& w) { testing::dieNow(w); };
    }

    // The walkers are put into this world, so it has to be built before the constructor body runs.
    // The second walker is dead from cycle 10 on; after a run the tests read only the first and
    // the third.
    ExperimentWorld world;
    Walker* first;
    Walker* second;
    Walker* third;
};

// A dead agent keeps its column, so the third walker stays in the third one. History has a
// frequency of 1000 but the run lasts 100 cycles: its line comes from the death itself, not from a
// periodic record.
TEST_F(PerAgentFiles, PositionsAndCurrentTasksHoldOneColumnPerIndex) {
    world.record({{sv_position, 50}, {sv_currentTask, 50}, {sv_history, 1000}});
    world.name("trial");
    world.cycles(100);
    const std::string perIndex = "/Each moving agent (i.e. ant or queen) has an unique index. ";
    // The second walker stood on 8, but it died at cycle 10, so both records show 0 for it. The
    // other two do not move and keep 2 and 25.
    EXPECT_EQ(test::readFile(world.expFile("trial", "position.001")),
              prolog("50") +
                  lines({"/Format of the File:", perIndex,
                         "/Its position (X,Y) is saved as an integer I = (Y-1) * 5 + X, where 5 "
                         "is the width of the nest",
                         "/X and Y are retrieved by the formulaes: X = I mod 5; Y = 1 + I div 5",
                         "/The position is set to 0 when the agent is dead",
                         "/The format is then: TIME;POS AGENT 1;POS AGENT 2;POS AGENT 3;...",
                         "50;2;0;25", "100;2;0;25"}));
    // Each record shows the tasks noted since the previous one.
    EXPECT_EQ(test::readFile(world.expFile("trial", "currTask.001")),
              prolog("50") +
                  lines({"/Format of the File:", perIndex,
                         "/This file provides its two last tasks during the interval between two "
                         "savings",
                         "/The keyword \"dead\" is used when the agent is dead",
                         "/The format is then: TIME1;TASK AGENT 1;TASK AGENT 2;TASK AGENT 3;...",
                         "/                    TIME2;TASK AGENT 1;TASK AGENT 2;TASK AGENT 3;...",
                         "/where TIME1 is equal to half the interval", "25;egg;dead;default",
                         "50;larva;dead;default", "75;default;dead;default",
                         "100;default;dead;default"}));
    // The line is stamped with the cycle of the death, and it names the agent by its type, not by
    // its index.
    EXPECT_EQ(test::readFile(world.expFile("trial", "history.001")),
              prolog("1000") +
                  lines({"/This FILE contains some qualitative information about the life OF the "
                         "colony",
                         "At 10 cycles: an agent ant is dead."}));
}

// One record at cycle 5000 covers the period from 0. In the header the word "dead" replaces the
// type of the second walker, while its index 2 stays.
TEST_F(PerAgentFiles, TaskFrequenciesCoverThePeriodSinceThePreviousRecord) {
    world.record({{sv_taskWeight, 5000}});
    world.name("trial");
    world.cycles(5000);
    // Label and counts per row, in the order in which the file lists them. A vector of pairs keeps
    // that order, which the exact comparison below depends on; a sorted map would not.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"default", "0;0;0"},     {"moveLarva", "0;0;0"},  {"cureLarva", "0;0;0"},
        {"hungryLarva", "0;0;0"}, {"helpLarva", "0;0;0"},  {"moveEgg", "3;0;0"},
        {"cureEgg", "0;0;0"},     {"helpEgg", "0;0;0"},    {"moveCocoon", "0;0;0"},
        {"cureCocoon", "0;0;0"},  {"helpCocoon", "0;0;0"}, {"cureSelf", "0;0;0"},
        {"eat", "2;0;0"},         {"killEgg", "0;0;0"},    {"killLarva", "0;0;0"},
        {"moveFood", "0;0;4"},    {"fleeLight", "0;0;1"},  {"aggression", "0;0;0"},
    };
    std::string expected =
        prolog("5000") +
        lines(
            {"/Format of the File:", "/Each moving agent (i.e. ant or queen) has an unique index. ",
             "/This file provides the number of times it has triggered a given task.",
             "/Each row identifies a particular task, each column an agent",
             "/The format is then: PERIOD FROM XXX TO YYY (where YYY - XXX = frequency of save",
             "/                    TASKS;AGENT1;AGENT2;AGENT3;AGENT4;....",
             "/                    TASK1;  2000;   300;   100;    10;....",
             "/This file is usually intended to be saved for short period of times (i.e. a "
             "week)",
             "", "PERIOD FROM 0 TO 5000", "TASKS;ant1;dead2;queen3"});
    for (const auto& [label, counts] : rows)
        expected += label + ";" + counts + "\r\n";
    EXPECT_EQ(test::readFile(world.expFile("trial", "taskfreq.001")), expected);
    // Writing the record empties the counts of the living agents, so that the next period starts
    // from nothing instead of adding to this one.
    EXPECT_EQ(first->taskFrequency.Count(), 0);
    EXPECT_EQ(third->taskFrequency.Count(), 0);
}

// The queen here is a Figure, which gets no column although its type is "queen". A record then
// shrinks to its time or its labels, with no semicolon after them.
TEST(DataRecording, WithoutMovingAgentsTheRecordsHoldOnlyTimesAndLabels) {
    ExperimentWorld world({"000"});
    world.put(newAgent<Figure>("QueenAgent", "queen"), 1, 1);
    world.record({{sv_position, 10}, {sv_taskWeight, 10}});
    world.name("trial");
    world.cycles(10);
    const std::string position = test::readFile(world.expFile("trial", "position.001"));
    EXPECT_TRUE(position.ends_with("POS AGENT 3;...\r\n10\r\n"));
    const std::string frequencies = test::readFile(world.expFile("trial", "taskfreq.001"));
    EXPECT_TRUE(frequencies.ends_with(
        "\r\n\r\nPERIOD FROM 0 TO 10\r\nTASKS\r\ndefault\r\nmoveLarva\r\ncureLarva\r\n"
        "hungryLarva\r\nhelpLarva\r\nmoveEgg\r\ncureEgg\r\nhelpEgg\r\nmoveCocoon\r\ncureCocoon\r\n"
        "helpCocoon\r\ncureSelf\r\neat\r\nkillEgg\r\nkillLarva\r\nmoveFood\r\nfleeLight\r\n"
        "aggression\r\n"));
}

// Only the flag decides whether a line is added: the file exists throughout, and with the flag off
// its text must stay as it was created.
TEST(DataRecording, HistoryIsWrittenOnlyWhileItsKindIsRecorded) {
    ExperimentWorld world({"000"});
    world.record({{sv_history, 1000}});
    world.name("trial");
    const std::string created = test::readFile(world.expFile("trial", "history.001"));
    world.manager().toSave[sv_history].existing = false;
    saveHistory("an agent larva is born.");
    EXPECT_EQ(test::readFile(world.expFile("trial", "history.001")), created);
    world.manager().toSave[sv_history].existing = true;
    // No cycle is run here, so the time is set by hand; saveHistory takes its "At 7 cycles" from
    // this global.
    globalTime = 7;
    saveHistory("an agent larva is born.");
    EXPECT_EQ(test::readFile(world.expFile("trial", "history.001")),
              created + "At 7 cycles: an agent larva is born.\r\n");
}

// The greatest common divisor of 30 and 45 is 15, so the saving action fires six times in 90
// cycles. At 15 and 75 neither file gets a record, and at 90 both do.
TEST(DataRecording, FrequenciesOf30And45AreRecordedOnTheirCyclesOfAnInterval15) {
    ExperimentWorld world({"000"});
    world.put(newAgent<Figure>("QueenAgent", "queen"), 1, 1);
    world.record({{sv_demography, 30}, {sv_position, 45}});
    // The situation frequency counts towards the minimum even when situations are not recorded.
    // With 10 here the interval would be 5 instead of 15, and the list of fired cycles would no
    // longer hold.
    ASSERT_GE(world.manager().toSave[sv_fileOut].frequency, 30);
    world.name("trial");
    std::vector<long> fired;
    displayMessageProc = [&](unsigned, const std::string& name) {
        if (name == "Saving data")
            fired.push_back(globalTime);
    };
    world.cycles(90);
    EXPECT_EQ(fired, (std::vector<long>{15, 30, 45, 60, 75, 90}));
    const std::string demography = test::readFile(world.expFile("trial", "demograp.001"));
    EXPECT_TRUE(demography.ends_with("EGGS\r\n30;1;0;0;0;0\r\n60;1;0;0;0;0\r\n90;1;0;0;0;0\r\n"));
    const std::string position = test::readFile(world.expFile("trial", "position.001"));
    EXPECT_TRUE(position.ends_with("...\r\n45\r\n90\r\n"));
}

// One row of the interval table: the settings given to the manager, then the interval and the
// minimum expected from them. The pairs in recorded hold the number of a kind and its frequency; a
// duration of -1 or 0 does not take part.
struct IntervalCase {
    const char* name;
    std::vector<std::pair<int, long>> recorded;
    long situationFrequency; // toSave[1].frequency, recorded or not
    long duration;
    long interval;
    long minFrequency;
};

// The interval is the common divisor of the smallest frequency, the positive recorded ones and a
// positive duration. For 30 and 45 within 100 cycles, 15 and 100 give 5, while the minimum stays
// 30. A situation frequency of 5000 is above that minimum and has no effect, but one of 10 becomes
// the minimum and brings 15 down to 5. With nothing positive at all, both fall back to 5000.
TEST(DataRecording, SavingIntervalDividesEveryPositiveFrequencyAndTheDuration) {
    const std::vector<IntervalCase> cases = {
        {"frequencies at creation",
         {{1, 5000}, {2, 1000}, {3, 50}, {4, 50}, {5, 5000}, {7, 1000}},
         5000,
         -1,
         50,
         50},
        {"position and demography within a duration", {{2, 1000}, {3, 50}}, 5000, 3000, 50, 50},
        {"30 and 45", {{2, 30}, {3, 45}}, 5000, -1, 15, 30},
        {"30 and 45 within 100 cycles", {{2, 30}, {3, 45}}, 5000, 100, 5, 30},
        {"below the unrecorded situation frequency", {{2, 30}, {3, 45}}, 10, -1, 5, 10},
        {"nothing recorded, a duration", {}, 0, 700, 700, 700},
        {"nothing recorded, nothing positive", {}, 0, -1, 5000, 5000},
        {"a recorded frequency of 0 is left out", {{2, 0}, {3, 40}}, 0, -1, 40, 40},
        {"a duration of 0 is left out", {{2, 30}}, 5000, 0, 30, 30},
    };
    // Each case gets a world of its own, so no setting carries over. The run at the end is cut at
    // 100 cycles, which keeps the cases with long intervals short.
    for (const IntervalCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExperimentWorld world({"000"});
        world.put(newAgent<Figure>("QueenAgent", "queen"), 1, 1);
        world.record(c.recorded);
        // Set after record, so that the value of the case holds even when kind 1 is among the
        // recorded ones. informScheduler comes last because it works out the interval from these
        // settings.
        world.manager().toSave[sv_fileOut].frequency = c.situationFrequency;
        world.manager().expDuration = c.duration;
        world.manager().informScheduler();
        ASSERT_NE(savingAction(), nullptr);
        EXPECT_EQ(savingAction()->interval, c.interval);
        EXPECT_EQ(world.manager().minFrequency, c.minFrequency);
        // No frequency, however odd, reaches a division by zero.
        world.cycles(static_cast<int>(std::min(c.interval, 100L)));
    }
}

} // namespace
} // namespace volmi
