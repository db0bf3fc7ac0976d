// A finished run read back for replay: where each agent stood at a cycle,
// its heading, its tasks, the colony's counts, and what is shown of a run
// whose files are missing or damaged.
#include "replay/replay_folder.h"
#include "replay/replay_run.h"

#include <gtest/gtest.h>

namespace volmi {
namespace {

using test::ReplayFolder;

// Compares by both coordinates, so a whole list of places can be checked with one EXPECT_EQ.
struct Place {
    int x, y;
    bool operator==(const Place&) const = default;
};

// Keeps the order of the frame's agents: the queen, index 1, comes first and the worker second.
std::vector<Place> placesOf(const ReplayFrame& frame) {
    std::vector<Place> places;
    for (const ReplayAgent& agent : frame.agents)
        places.push_back({agent.x, agent.y});
    return places;
}

TEST(ReplayRun, ShowsAtACycleThePlacesOfTheLastRecordAtOrBeforeIt) {
    ReplayFolder folder;
    const ReplayRun run(folder.path(), 1);
    ASSERT_TRUE(run.problems().empty()) << run.problems().front();
    struct Case {
        long cycle, recordCycle;
        std::vector<Place> places; // {0, 0}: on no place
    };
    // Asked for late, then early, then late again: the answer is the file's.
    const Case cases[] = {{150, 150, {{4, 3}, {4, 2}}},
                          {50, 50, {{2, 2}, {5, 2}}},
                          {99, 50, {{2, 2}, {5, 2}}},
                          {100, 100, {{3, 2}, {0, 0}}},
                          {1000, 150, {{4, 3}, {4, 2}}}};
    for (const Case& c : cases) {
        const ReplayFrame* frame = run.frameAt(c.cycle);
        ASSERT_NE(frame, nullptr) << c.cycle;
        EXPECT_EQ(frame->cycle, c.recordCycle) << c.cycle;
        EXPECT_EQ(placesOf(*frame), c.places) << c.cycle;
    }
    EXPECT_EQ(run.frameAt(49), nullptr);
    // The cycles of the three record files, merged in order: 25 and 75 come from the tasks alone,
    // and 100, which all three files hold, appears once.
    EXPECT_EQ(run.cycles(), (std::vector<long>{25, 50, 75, 100, 150}));
}

// Headings count eighths of a turn clockwise from 0, which is up: right is 2, right and down 3,
// left 6, up and left 7. The worker stood at {5, 2} before it was gone and returns at {4, 2}, but
// a return is not counted as a move, so it keeps 0 until cycle 250.
TEST(ReplayRun, TurnsAnAgentTheWayItWentAndKeepsItsHeadingWhileItStandsOrIsGone) {
    ReplayFolder folder;
    folder.append("position.001", "200;14;9");
    folder.append("position.001", "250;8;8");
    const ReplayRun run(folder.path(), 1);
    struct Case {
        long cycle;
        int queenHeading, workerHeading;
    };
    // The queen goes right, right and down, stays, then up and left; the
    // worker, gone at 100, comes back at 150, stays, and goes left at 250.
    const Case cases[] = {{50, 0, 0}, {100, 2, 0}, {150, 3, 0}, {200, 3, 0}, {250, 7, 6}};
    for (const Case& c : cases) {
        const ReplayFrame* frame = run.frameAt(c.cycle);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->agents[0].heading, c.queenHeading) << c.cycle;
        EXPECT_EQ(frame->agents[1].heading, c.workerHeading) << c.cycle;
    }
}

TEST(ReplayRun, ReadsTheNestTheQueensTheTasksAndTheCounts) {
    ReplayFolder folder;
    // The first of the four tasks is the queen's and the other three are workers', which gives 2/3
    // for eat and 1/3 for moveEgg at 125.
    folder.append("currTask.001", "125;eat;eat;moveEgg;eat");
    const ReplayRun run(folder.path(), 1);
    EXPECT_EQ(run.nest().width, 5);
    EXPECT_EQ(run.nest().height, 4);
    // The codes are indexed by x and then y, both from 1: codes[3][2] is the third code of the
    // nest's second row.
    EXPECT_EQ(run.nest().codes[3][2], 2);
    EXPECT_EQ(run.nest().codes[5][3], 4);
    EXPECT_TRUE(run.isQueen(1));
    EXPECT_FALSE(run.isQueen(2));

    const ReplayTaskLine* line = run.tasksAt(60);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->cycle, 50);
    EXPECT_EQ(run.taskName(line->tasks[0]), "eat");
    using Shares = std::vector<std::pair<std::string, double>>;
    // The queen's task is not a worker's; at 75 the worker is dead.
    EXPECT_EQ(run.taskShares(*line), (Shares{{"cureEgg", 1.0}}));
    // No worker is left to share out, so the list is empty and does not hold an entry for the dead
    // one.
    EXPECT_EQ(run.taskShares(*run.tasksAt(75)), Shares{});
    EXPECT_EQ(run.taskShares(*run.tasksAt(125)), (Shares{{"eat", 2.0 / 3}, {"moveEgg", 1.0 / 3}}));
    EXPECT_EQ(run.tasksAt(24), nullptr);

    const DemographyRecord* counts = run.demographyAt(149);
    ASSERT_NE(counts, nullptr);
    EXPECT_EQ(counts->larvae, 2);
    EXPECT_EQ(counts->eggs, 3);
    EXPECT_EQ(run.demographyAt(99), nullptr);
}

TEST(ReplayRun, TellsTheAgentsOfAPlaceWithTheTaskEachWasNotedAtLast) {
    ReplayFolder folder;
    folder.append("position.001", "200;9;9");
    folder.append("currTask.001", "175;food;cureLarva");
    folder.append("currTask.001", "200;default;default");
    const ReplayRun run(folder.path(), 1);
    // At 60 the nearest line is 50, but the answers come from 25; at 200 the line of that very
    // cycle is passed over for 175. Nothing is told of {5, 2} at 100 because the worker is dead by
    // then, nor of cycle 20, which lies before the first position record.
    struct Case {
        long cycle;
        int x, y;
        std::vector<std::string> agents;
    };
    // Lines 25, 75 and 175 hold the tasks noted last; 50, 100 and 200 those
    // noted before them.
    const Case cases[] = {{60, 2, 2, {"queen 1: default"}},
                          {60, 5, 2, {"worker 2: cureEgg"}},
                          {100, 3, 2, {"queen 1: eat"}},
                          {100, 5, 2, {}},
                          {60, 1, 1, {}},
                          {20, 2, 2, {}},
                          {200, 4, 2, {"queen 1: food", "worker 2: cureLarva"}}};
    for (const Case& c : cases)
        EXPECT_EQ(run.agentsAt(c.cycle, c.x, c.y), c.agents) << c.cycle << " " << c.x << "," << c.y;
    ASSERT_NE(run.lastTasksAt(199), nullptr);
    EXPECT_EQ(run.lastTasksAt(199)->cycle, 175);
    EXPECT_EQ(run.lastTasksAt(24), nullptr);
}

TEST(ReplayRun, NamesADamagedLineAndKeepsTheRecordsBeforeIt) {
    struct Case {
        std::string file, line, problem;
    };
    // The line numbers follow from the lengths of the files: position.001 has 9 lines of prolog
    // and 3 records, so an added line is its 13th; currTask.001 has 8 lines before the addition
    // and demograp.001 has 6.
    const Case cases[] = {
        {"position.001", "200;7;x",
         "position.001, line 13: the position \"x\" is not a whole number"},
        {"position.001", "200;7;999",
         "position.001, line 13: the position 999 lies outside a nest 5 wide"},
        {"position.001", "2x0;7;9",
         "position.001, line 13: the position \"2x0\" is not a whole number"},
        {"currTask.001", "125;eat;", "currTask.001, line 9: the task of agent 2 is empty"},
        {"demograp.001", "200;1;1;0", "demograp.001, line 7: a record holds 6 fields"},
    };
    for (const Case& c : cases) {
        ReplayFolder folder;
        folder.append(c.file, c.line);
        // A further line behind the damaged one shows whether reading goes on: it must bring
        // neither another record nor a second problem.
        folder.append(c.file, "300;7;9");
        const ReplayRun run(folder.path(), 1);
        ASSERT_EQ(run.problems().size(), 1u) << c.line;
        // The expected text begins with the file's name, so joining it to the folder gives the
        // file's full path followed by the message.
        EXPECT_NE(run.problems()[0].find((folder.path() / c.problem).string()), std::string::npos)
            << run.problems()[0];
        // Nothing of the damaged line or after it; all before it, and the
        // other files whole.
        EXPECT_EQ(run.frames().size(), 3u) << c.line;
        EXPECT_EQ(run.taskLines().size(), 4u) << c.line;
        EXPECT_EQ(run.demography().size(), 1u) << c.line;
        EXPECT_EQ(run.frameAt(300)->cycle, 150) << c.line;
    }
}

TEST(ReplayRun, RefusesAPositionFileOfANestWiderThanANestCanBe) {
    ReplayFolder folder;
    // Position 299 would fit a nest 300 wide, so the refusal rests on the width in the prolog and
    // not on the record.
    folder.write("position.001", "/Frequency: 50 cycles\n/Its position (X,Y) is saved as an "
                                 "integer I = (Y-1) * 300 + X, where 300 is the width\n50;299\n");
    const ReplayRun run(folder.path(), 1);
    ASSERT_EQ(run.problems().size(), 1u);
    EXPECT_NE(run.problems()[0].find("position.001, line 2: the prolog gives a nest 300 wide"),
              std::string::npos)
        << run.problems()[0];
    EXPECT_TRUE(run.frames().empty());
}

TEST(ReplayRun, NamesAMissingFileAndShowsTheOthers) {
    struct Case {
        std::string file;
        std::size_t frames, taskLines, records;
    };
    // The last row loses no records: without simul001.exp the positions can still be worked out,
    // as position.001 states the width in its own prolog.
    const Case cases[] = {{"position.001", 0, 4, 1},
                          {"currTask.001", 3, 0, 1},
                          {"demograp.001", 3, 4, 0},
                          {"simul001.exp", 3, 4, 1}};
    for (const Case& c : cases) {
        ReplayFolder folder;
        folder.remove(c.file);
        const ReplayRun run(folder.path(), 1);
        ASSERT_EQ(run.problems().size(), 1u) << c.file;
        EXPECT_EQ(run.problems()[0],
                  (folder.path() / c.file).string() + ": the file cannot be opened");
        EXPECT_EQ(run.frames().size(), c.frames) << c.file;
        EXPECT_EQ(run.taskLines().size(), c.taskLines) << c.file;
        EXPECT_EQ(run.demography().size(), c.records) << c.file;
    }
}

TEST(ReplayRun, TakesTheNestAndTheQueensOfTheSeedWhenTheRunRecordedNoSituation) {
    ReplayFolder folder;
    // The run now lacks simul001.exp, but with seed.exp beside it this is not reported as a
    // problem, unlike in the test above, where neither file is there.
    std::filesystem::rename(folder.path() / "simul001.exp", folder.path() / "seed.exp");
    const ReplayRun run(folder.path(), 1);
    EXPECT_TRUE(run.problems().empty());
    EXPECT_EQ(run.nest().codes[5][3], 4);
    EXPECT_TRUE(run.isQueen(1));
}

TEST(ReplayRun, WithoutItsNestShowsAnOpenNestHoldingEveryPlaceTheAgentsStoodOn) {
    ReplayFolder folder;
    // The header promises 4 * 5 = 20 codes and the file stops after 3. The nest is then made from
    // the positions: the lowest place is the queen's {4, 3} at 150, so the height is 3 and not the
    // header's 4. The wall code already read for {1, 1} is dropped.
    folder.write("simul001.exp", "Height = 4\nWidth = 5\nBEGIN NEST\n1 1 1\n");
    const ReplayRun run(folder.path(), 1);
    ASSERT_EQ(run.problems().size(), 1u);
    EXPECT_NE(run.problems()[0].find("simul001.exp, line 5: the file ends after 3 of the 20"),
              std::string::npos)
        << run.problems()[0];
    EXPECT_EQ(run.nest().width, 5);
    EXPECT_EQ(run.nest().height, 3);
    EXPECT_EQ(run.nest().codes[1][1], 0);
    // The file ended before its classes and agents, so nothing marks index 1 as a queen.
    EXPECT_FALSE(run.isQueen(1));
}

TEST(ReplayRun, FindsTheRunsOfAFolder) {
    ReplayFolder folder;
    // A run is known by its simul or position file with a three-digit number: 1 has both and is
    // listed once, 12 and 3 have one each. The four names below are passed over: one has no
    // number, one is another kind of file, one has two digits and one has the number 0.
    folder.write("simul012.exp", "");
    folder.write("position.003", "");
    for (const char* other : {"seed.exp", "demograp.007", "simul01.exp", "position.000"})
        folder.write(other, "");
    EXPECT_EQ(ReplayRun::runsIn(folder.path()), (std::vector<int>{1, 3, 12}));
    EXPECT_TRUE(ReplayRun::runsIn(folder.path() / "none").empty());
}

} // namespace
} // namespace volmi
