// The periodic fecondation of the alpha queen, and its survival in records.
#include "dino_world.h"
#include "kernel/global_time.h"

#include <gtest/gtest.h>

namespace volmi {
namespace {

using namespace testing;

// Queens with these intervals on places of their own, in scheduler order.
std::vector<DinoQueenAgent*> colony(DominanceWorld& world, const std::vector<long>& intervals) {
    std::vector<DinoQueenAgent*> queens;
    // The places fill row by row, three to a row: the third queen (i = 2) stands on (3, 1) and a
    // fourth would stand on (1, 2).
    for (std::size_t i = 0; i < intervals.size(); ++i)
        queens.push_back(
            world.queen(intervals[i], static_cast<int>(i % 3) + 1, static_cast<int>(i / 3) + 1));
    // One cycle brings the new queens among the scheduler's active agents. It also counts towards
    // globalTime.
    world.cycles(1);
    return queens;
}

std::vector<bool> fecondated(const std::vector<DinoQueenAgent*>& queens) {
    std::vector<bool> states;
    for (const DinoQueenAgent* queen : queens)
        states.push_back(queen->isFecondated);
    return states;
}

TEST(Fecondation, TheMatureQueenWithTheShortestIntervalIsChosen) {
    struct Case {
        const char* what;
        std::vector<long> intervals;
        int dead; // index of a queen that died this cycle, -1 for none
        long time;
        std::vector<bool> fecondated;
    };
    // A tie goes to the queen who comes first in the scheduler. An interval must be below 16000 to
    // count at all, however few rivals there are.
    const Case cases[] = {
        {"first of two equal", {250, 180, 180}, -1, 2000, {false, true, false}},
        {"not a dead one", {250, 180, 190}, 1, 2000, {false, false, true}},
        {"none before maturity", {250, 180}, -1, 1000, {false, false}},
        {"none with an interval of 16000", {16000, 20000}, -1, 2000, {false, false}},
        {"just below 16000", {15999}, -1, 2000, {true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DominanceWorld world(DominanceWorld::passive);
        std::vector<DinoQueenAgent*> queens = colony(world, c.intervals);
        if (c.dead >= 0) {
            int mark = 0;
            // She has the shortest interval and stays undestroyed until the next cycle starts, so
            // the choice has to pass over her.
            queens[c.dead]->primDie(mark, 0, 0);
        }
        // Starting at 3 tells the two outcomes apart: a choice sets the counter back to 0, and a
        // run without one raises it to 4.
        fecondationTime = 3;
        // Only the global clock is moved. The queens have run a single cycle, so the maturity
        // tested here follows globalTime.
        globalTime = c.time;
        fecondateQueen();
        EXPECT_EQ(fecondated(queens), c.fecondated);
        const bool chosen =
            std::find(c.fecondated.begin(), c.fecondated.end(), true) != c.fecondated.end();
        EXPECT_EQ(fecondationTime, chosen ? 0 : 4);
    }
}

TEST(Fecondation, OnceOneIsFecondatedNoOtherIs) {
    DominanceWorld world(DominanceWorld::passive);
    std::vector<DinoQueenAgent*> queens = colony(world, {250, 180, 200});
    globalTime = 2000;
    fecondateQueen();
    ASSERT_EQ(fecondated(queens), (std::vector<bool>{false, true, false}));

    // She now has the shortest interval and would win any new choice. With the fecondated queen
    // moved to the end, the search meets this candidate first and must still choose nobody.
    queens[2]->layEggsInterval = 100;
    // The fecondated queen last in the scheduler's order changes nothing.
    The_Scheduler->activeAgents.Delete(queens[1]);
    The_Scheduler->activeAgents.Insert(queens[1]);
    fecondateQueen();
    fecondateQueen();
    EXPECT_EQ(fecondated(queens), (std::vector<bool>{false, true, false}));
    // The choice left the counter at 0, and the two runs after it only added one each.
    EXPECT_EQ(fecondationTime, 2);
}

TEST(Fecondation, WaitsForTheNumberOfRunsTheSpeciesAsks) {
    DominanceWorld world(DominanceWorld::passive);
    the_Species->addClassVar("Simulation.fecondationTime = 2");
    std::vector<DinoQueenAgent*> queens = colony(world, {250});
    globalTime = 2000;
    fecondateQueen();
    // With a limit of 2, the first two runs only count, 0 to 1 to 2; the third finds the limit
    // reached and chooses.
    fecondateQueen();
    EXPECT_FALSE(queens[0]->isFecondated);
    fecondateQueen();
    EXPECT_TRUE(queens[0]->isFecondated);
}

TEST(Fecondation, TheSchedulerRunsItEvery12000Cycles) {
    DominanceWorld world(DominanceWorld::passive);
    std::vector<DinoQueenAgent*> queens = colony(world, {250});
    // The helper has already run one cycle, so this ends at 1 + 11998 = 11999, one short of the
    // action's interval.
    world.cycles(11998);
    EXPECT_FALSE(queens[0]->isFecondated);
    world.cycles(1);
    EXPECT_EQ(globalTime, 12000);
    EXPECT_TRUE(queens[0]->isFecondated);
}

TEST(Fecondation, OnlyFecondationSurvivesARecord) {
    for (bool isFecondated : {true, false}) {
        DominanceWorld world(DominanceWorld::passive);
        DinoQueenAgent* queen = world.queen(180);
        queen->isFecondated = isFecondated;
        const std::string record = written(*queen);
        // The line breaks on both sides make sure that the word stands on a line of its own.
        EXPECT_NE(record.find(isFecondated ? "\r\nfecondated\r\n" : "\r\nvirgin\r\n"),
                  std::string::npos);

        auto* copy = dynamic_cast<DinoQueenAgent*>(readBack(record));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->isFecondated, isFecondated);
        EXPECT_EQ(copy->layEggsInterval, 300) << "drawn anew";
        // The records agree although the intervals are 180 and 300, so the interval is not part of
        // the record.
        EXPECT_EQ(written(*copy), record);
    }
}

TEST(Fecondation, ARecordWithoutItsLastLineIsRefused) {
    DominanceWorld world(DominanceWorld::passive);
    DinoQueenAgent* queen = world.queen(180);
    const std::string record = written(*queen);
    // The cut falls just before the word, so every earlier line is still there and the missing
    // state alone makes the reading fail.
    EXPECT_EQ(readBack(record.substr(0, record.find("virgin"))), nullptr);
}

} // namespace
} // namespace volmi
