/*
 * Checks the table of agents and their tasks that TaskRows builds from the fixture's scheduler.
 * updateAll fills the rows with the task "default"; updateAgent then changes one row, reports that
 * the agent has none, or rebuilds the table when the index names no living agent. The window
 * height follows the number of workers and queens, with or without a row, at 30 for each plus 40,
 * up to 80 rows.
 */
#include "shell/watch/task_rows.h"

#include "colony_fixture.h"

#include <gtest/gtest.h>

namespace volmi {
namespace {

using TaskRowsTest = testing::ColonyFixture;

std::vector<int> indicesOf(const TaskRows& rows) {
    std::vector<int> indices;
    for (const TaskRow& row : rows.rows())
        indices.push_back(row.index);
    return indices;
}

TEST_F(TaskRowsTest, ListsTheIndexedWorkersAndQueensUpwardsWithTheDefaultTask) {
    add("AntAgent", 5);
    add("QueenAgent", 2);
    add("AntAgent", 1);
    addMany("EggAgent", 3);
    TaskRows rows;
    rows.updateAll(scheduler);
    EXPECT_EQ(indicesOf(rows), (std::vector<int>{1, 2, 5}));
    EXPECT_EQ(rows.rows()[1].name, "queen #2");
    EXPECT_EQ(rows.rows()[2].name, "ant #5");
    for (const TaskRow& row : rows.rows())
        EXPECT_EQ(row.task, "default");
    EXPECT_EQ(rows.previousNumber(), 3);
    // Three agents count, the eggs being left out: 3 * 30 + 40 = 130. A control's number is the
    // agent's index plus 200 for the name and plus 300 for the task.
    EXPECT_EQ(rows.windowHeight(), 130);
    EXPECT_EQ(taskNameControl(5), 205);
    EXPECT_EQ(taskTextControl(5), 305);
}

TEST_F(TaskRowsTest, AWorkerWithoutIndexKeepsItsPlaceInTheHeightButHasNoRow) {
    add("AntAgent", 1);
    add("AntAgent", 0);
    TaskRows rows;
    rows.updateAll(scheduler);
    EXPECT_EQ(indicesOf(rows), (std::vector<int>{1}));
    // Two workers are counted although one row is listed, so the height is 2 * 30 + 40 = 100.
    EXPECT_EQ(rows.windowHeight(), tasksWindowHeight(2));
}

TEST_F(TaskRowsTest, ShowsAtMostEightyRows) {
    for (int index = 1; index <= 85; ++index)
        add("AntAgent", index);
    TaskRows rows;
    rows.updateAll(scheduler);
    ASSERT_EQ(rows.rows().size(), 80u);
    EXPECT_EQ(rows.rows().back().index, 80);
    EXPECT_EQ(rows.windowHeight(), 80 * 30 + 40);
    // The 85th worker has no row: its task changes nothing.
    EXPECT_EQ(rows.updateAgent(scheduler, 85, "food"), TaskRows::Update::noRow);
    EXPECT_EQ(rows.rows().size(), 80u);
}

TEST_F(TaskRowsTest, AnUpdateWritesTheAgentsRowCutToTwentyCharacters) {
    add("AntAgent", 7);
    add("AntAgent", 8);
    TaskRows rows;
    rows.updateAll(scheduler);
    EXPECT_EQ(rows.updateAgent(scheduler, 7, "cureLarva"), TaskRows::Update::row);
    EXPECT_EQ(rows.updateAgent(scheduler, 8, "aVeryLongTaskNameOfThirty"), TaskRows::Update::row);
    EXPECT_EQ(rows.rows()[0].name, "ant #7");
    EXPECT_EQ(rows.rows()[0].task, "cureLarva");
    EXPECT_EQ(rows.rows()[1].task, "aVeryLongTaskNameOfT");
}

TEST_F(TaskRowsTest, AnUpdateForADeadIndexRebuildsEveryRow) {
    add("AntAgent", 1);
    testing::Figure& dead = add("AntAgent", 2);
    add("AntAgent", 3);
    TaskRows rows;
    rows.updateAll(scheduler);
    // Gives row 0 a task other than the default, so that the check below can tell a full rebuild
    // from an update that left this row alone.
    rows.updateAgent(scheduler, 1, "food");
    erase(dead);
    EXPECT_EQ(rows.updateAgent(scheduler, 2, "food"), TaskRows::Update::rebuilt);
    EXPECT_EQ(indicesOf(rows), (std::vector<int>{1, 3}));
    EXPECT_EQ(rows.rows()[0].task, "default");
    EXPECT_EQ(rows.windowHeight(), 100);
}

TEST_F(TaskRowsTest, IndexZeroNamesNoAgentAndRebuilds) {
    add("EggAgent");
    add("AntAgent", 1);
    TaskRows rows;
    // No updateAll came before: the update itself fills the empty table.
    EXPECT_EQ(rows.updateAgent(scheduler, 0, ""), TaskRows::Update::rebuilt);
    EXPECT_EQ(indicesOf(rows), (std::vector<int>{1}));
}

} // namespace
} // namespace volmi
