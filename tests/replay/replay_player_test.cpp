// Moving through a run's time: to a cycle, a record forward or back, and
// played at a speed in either direction until an end of the run.
#include "replay/replay_player.h"

#include "kernel/global_time.h"

#include <gtest/gtest.h>

namespace volmi {
namespace {

const std::vector<long> records = {50, 100, 150, 200};

TEST(ReplayPlayer, GoesToACycleWithinTheRunAndToTheRecordAtOrBeforeIt) {
    struct Case {
        long asked, cycle;
        int record;
    };
    // The cycle may rest between two records while the record shown is the earlier one: 120 stays
    // 120 but shows record 1, the one at 100. Requests outside the run are held to its ends, so 10
    // becomes 50 and 5000 becomes 200.
    const Case cases[] = {{120, 120, 1}, {10, 50, 0}, {200, 200, 3}, {5000, 200, 3}, {150, 150, 2}};
    ReplayPlayer player(records);
    EXPECT_EQ(player.cycle(), 50);
    for (const Case& c : cases) {
        player.seek(c.asked);
        EXPECT_EQ(player.cycle(), c.cycle) << c.asked;
        EXPECT_EQ(player.record(), c.record) << c.asked;
    }
}

TEST(ReplayPlayer, StepsOneRecordForwardOrBackAndStaysAtTheEnds) {
    ReplayPlayer player(records);
    player.play(ReplayPlayer::Direction::forward);
    player.stepForward();
    EXPECT_EQ(player.direction(), ReplayPlayer::Direction::paused);
    EXPECT_EQ(player.cycle(), 100);
    player.seek(120);
    player.stepBackward(); // between two records: back to the one shown
    EXPECT_EQ(player.cycle(), 100);
    // From 100 the first of these two calls reaches 50, the first record; the second has nowhere
    // to go and leaves it there.
    player.stepBackward();
    player.stepBackward();
    EXPECT_EQ(player.cycle(), 50);
    player.seekRecord(3);
    player.stepForward();
    EXPECT_EQ(player.cycle(), 200);
}

TEST(ReplayPlayer, PlaysAtItsSpeedInEitherDirectionAndPausesAtAnEnd) {
    // Two records ten days apart leave room for the cycle to move while the record shown stays the
    // same. Step 6 is one day per second, so 0.5 s gives half a day and 2 s more bring it to 2.5
    // days.
    ReplayPlayer player({0, 10 * cyclesPerDay});
    player.setSpeedStep(6);
    ASSERT_EQ(player.cyclesPerSecond(), cyclesPerDay);
    player.play(ReplayPlayer::Direction::forward);
    EXPECT_FALSE(player.advance(0.5));
    EXPECT_EQ(player.cycle(), cyclesPerDay / 2);
    EXPECT_FALSE(player.advance(2));
    EXPECT_EQ(player.cycle(), 5 * cyclesPerDay / 2);
    EXPECT_TRUE(player.advance(100)); // past the end: at the last record, paused
    EXPECT_EQ(player.cycle(), 10 * cyclesPerDay);
    EXPECT_EQ(player.direction(), ReplayPlayer::Direction::paused);
    EXPECT_FALSE(player.advance(1));

    player.setSpeedStep(0);
    player.play(ReplayPlayer::Direction::backward);
    // Step 0 plays 50 cycles per second, so half a second goes back 25 cycles. That is enough to
    // leave record 1 for record 0, and advance answers true for this change of record although no
    // end is reached.
    EXPECT_TRUE(player.advance(0.5));
    EXPECT_EQ(player.cycle(), 10 * cyclesPerDay - 25);
    EXPECT_EQ(player.record(), 0);
    player.setSpeedStep(99);
    EXPECT_EQ(player.speedStep(), static_cast<int>(ReplayPlayer::speeds().size()) - 1);
    player.advance(60);
    EXPECT_EQ(player.cycle(), 0);
    EXPECT_EQ(player.direction(), ReplayPlayer::Direction::paused);
}

TEST(ReplayPlayer, WithoutRecordsStandsStill) {
    ReplayPlayer player({});
    player.play(ReplayPlayer::Direction::forward);
    EXPECT_FALSE(player.advance(1));
    player.stepForward();
    player.seek(100);
    EXPECT_EQ(player.cycle(), 0);
    EXPECT_EQ(player.records(), 0);
}

TEST(ReplayPlayer, NamesItsSpeedsInTheRunsTime) {
    const std::vector<std::pair<int, std::string>> labels = {
        {0, "50 cycles/s"}, {2, "1 h/s"}, {5, "12 h/s"}, {6, "1 day/s"}, {9, "30 days/s"}};
    for (const auto& [step, label] : labels)
        EXPECT_EQ(ReplayPlayer::speedLabel(step), label);
}

} // namespace
} // namespace volmi
