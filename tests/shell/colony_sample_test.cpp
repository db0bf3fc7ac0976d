/*
 * Checks how the state of a colony is turned into one sample and how a new sample joins those
 * already kept. The fixture's scheduler is filled with figures, takeColonySample reads the day,
 * the counts and the task shares out of it, and sampleStep compares two samples to choose between
 * appending, skipping, replacing and starting over.
 */
#include "shell/watch/colony_sample.h"

#include "colony_fixture.h"

#include <gtest/gtest.h>

namespace volmi {
namespace {

using ColonySampleTest = testing::ColonyFixture;

// Gives the figure a running task of that name.
void run(testing::Figure& figure, const std::string& task) {
    figure.currentTask = new Task(task, 1, 0);
}

TEST_F(ColonySampleTest, SharesTheWorkersOutByCurrentTask) {
    run(add("AntAgent", 1), "food");
    run(add("AntAgent", 2), "food");
    run(add("AntAgent", 3), "cureEgg");
    // Worker 4 has no task and is counted under noTaskName, so the shares still add up to 1: 1/4,
    // 2/4 and 1/4. The queen's task stays out of them.
    add("AntAgent", 4);
    run(add("QueenAgent", 5), "layEggsQueen");
    addMany("EggAgent", 2);
    const ColonySample sample = takeColonySample(scheduler, 25000);
    EXPECT_DOUBLE_EQ(sample.day, 2.0);
    EXPECT_EQ(sample.counts, (DemographyCounts{1, 4, 0, 0, 2}));
    using Share = std::pair<std::string, double>;
    EXPECT_EQ(sample.taskShares,
              (std::vector<Share>{{"cureEgg", 0.25}, {"food", 0.5}, {noTaskName, 0.25}}));
}

TEST_F(ColonySampleTest, NoWorkersNoShares) {
    add("QueenAgent", 1);
    const ColonySample sample = takeColonySample(scheduler, 6250);
    EXPECT_DOUBLE_EQ(sample.day, 0.5);
    EXPECT_TRUE(sample.taskShares.empty());
}

TEST(SampleStep, ASampleOfTheSameTimeReplacesTheLastOneOnlyWhenTheColonyChanged) {
    const ColonySample before{2000, 0.16, {1, 10, 0, 0, 0}, {{"default", 1.0}}};
    ColonySample placed = before;
    placed.counts[1] = 11;
    ColonySample otherTasks = before;
    otherTasks.taskShares = {{"default", 0.5}, {"food", 0.5}};
    ColonySample later = before;
    later.time = 2001;
    ColonySample newRun = before;
    newRun.time = 0;
    struct Case {
        const ColonySample* last;
        const ColonySample& now;
        SampleStep step;
    };
    // A time before the last one, 0 after 2000, means a new run. At an equal time a difference in
    // either the counts or the shares is enough to replace.
    const Case cases[] = {
        {nullptr, before, SampleStep::append},     {&before, later, SampleStep::append},
        {&before, before, SampleStep::skip},       {&before, placed, SampleStep::replaceLast},
        {&before, otherTasks, SampleStep::replaceLast}, {&before, newRun, SampleStep::startOver},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sampleStep(c.last, c.now), c.step)
            << (c.last ? c.last->time : -1) << " then " << c.now.time;
}

} // namespace
} // namespace volmi
