// A new queen founds a lineage, remembers her mother's and starts fed; her
// record keeps when she may lay next and who her mother was.
#include "ant_world.h"

#include <gtest/gtest.h>

namespace volmi {
namespace {

using namespace testing;

// A 3 by 3 world for workers and queens with a laying interval of 120.7: the fraction makes
// truncation to 120 distinguishable from rounding to 121.
class QueenFounding : public ::testing::Test {
protected:
    ColonyWorld world{{"000", "000", "000"}, adultProperties({"QueenAgent.layEggsTime = 120.7"})};

    // The second argument reaches the queen as myMother, so the 3 and 0 passed below are mother
    // ids.
    static QueenAgent* queen(int mother) {
        return static_cast<QueenAgent*>(the_Species->newAgentFromClass("QueenAgent", mother));
    }
};

TEST_F(QueenFounding, EachQueenTakesTheNextLineageAndNamesHerMother) {
    The_Scheduler->lineageNumber = 7;
    QueenAgent* first = world.put(queen(3), 1, 1);
    QueenAgent* second = world.put(queen(0), 2, 2);

    EXPECT_EQ(first->lineage, 7);
    EXPECT_EQ(first->myMother, 3);
    EXPECT_EQ(second->lineage, 8);
    EXPECT_EQ(second->myMother, 0);
    EXPECT_EQ(The_Scheduler->lineageNumber, 9);
}

TEST_F(QueenFounding, ANewQueenIsFedAndMayLayAfterTheClassInterval) {
    QueenAgent* q = world.put(queen(0), 1, 1);
    EXPECT_EQ(q->foodLevel, 100);
    EXPECT_EQ(q->layEggsTime, 120) << "the class variable, truncated";
    EXPECT_EQ(q->layEggsInterval, 120);
}

TEST_F(QueenFounding, ASavedQueenReadsBackWithHerLayingTimeAndMother) {
    QueenAgent* q = world.put(queen(3), 2, 2);
    // Both values differ from what a new queen starts with, so the copy can only get them from the
    // record.
    q->layEggsTime = 160;
    q->time = 75;
    const std::string record = written(*q);
    EXPECT_NE(record.find("NO CARRIED AGENTS\r\nLay eggs time 160\r\nMother id 3\r\n"),
              std::string::npos);

    auto* copy = dynamic_cast<QueenAgent*>(readBack(record));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->layEggsTime, 160);
    EXPECT_EQ(copy->myMother, 3);
    EXPECT_EQ(copy->lineage, q->lineage);
    // Writing the copy again also compares the fields that have no check of their own, such as the
    // time of 75.
    EXPECT_EQ(written(*copy), record);
}

TEST_F(QueenFounding, ARecordEndingBeforeTheQueenLinesIsRefused) {
    QueenAgent* q = world.put(queen(3), 2, 2);
    const std::string record = written(*q);
    // The cut leaves the laying time line whole; one missing last line is enough for a refusal.
    EXPECT_EQ(readBack(record.substr(0, record.find("Mother id"))), nullptr);
    // The one agent left is the queen put there above: the refused record adds none to the place.
    EXPECT_EQ(world.at(2, 2)->agents.Count(), 1);
}

} // namespace
} // namespace volmi
