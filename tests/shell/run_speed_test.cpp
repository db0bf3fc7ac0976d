/*
 * Checks how a speed step turns into cycles per frame, where 0 means full speed, and how counted
 * cycles and seconds add up to the rate shown.
 */
#include "shell/simulation/run_speed.h"

#include <gtest/gtest.h>

namespace volmi {
namespace {

TEST(RunSpeed, GoesFromOneCycleAFrameToFullSpeed) {
    RunSpeed speed;
    EXPECT_EQ(speed.cyclesPerFrame(), 0) << "full speed at first";
    EXPECT_EQ(speed.label(), "full speed");
    const struct {
        int step;
        int cycles;
        const char* label;
    } cases[] = {{-3, 1, "1 cycle a frame"},
                 {0, 1, "1 cycle a frame"},
                 {2, 5, "5 cycles a frame"},
                 {9, 1000, "1 000 cycles a frame"},
                 {99, 0, "full speed"}};
    // Steps outside the range are clamped: -3 acts as step 0, and 99 ends at full speed.
    for (const auto& c : cases) {
        speed.setStep(c.step);
        EXPECT_EQ(speed.cyclesPerFrame(), c.cycles) << c.step;
        EXPECT_EQ(speed.label(), c.label) << c.step;
    }
}

TEST(RunSpeed, TakesTheRateOverHalfASecondAtLeast) {
    RunSpeed speed;
    EXPECT_EQ(speed.rateText(), "");
    speed.count(3000, 0.2);
    EXPECT_EQ(speed.cyclesPerSecond(), 0) << "too short a time to say";
    // The earlier 0.2 s still counts: 12400 cycles in 0.5 s make 24800 a second.
    speed.count(9400, 0.3);
    EXPECT_DOUBLE_EQ(speed.cyclesPerSecond(), 24800);
    EXPECT_EQ(speed.rateText(), "24 800 cycles/s");
    // Counting began anew after the last rate, so the earlier 12400 cycles do not enter here.
    speed.count(1234567, 1.0);
    EXPECT_EQ(speed.rateText(), "1 234 567 cycles/s");
}

} // namespace
} // namespace volmi
