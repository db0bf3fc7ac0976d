#include "foundations/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <vector>

namespace volmi {
namespace {

std::vector<std::int64_t> draws(std::int64_t n, int count) {
    std::vector<std::int64_t> values;
    for (int i = 0; i < count; ++i)
        values.push_back(Random(n));
    return values;
}

TEST(Random, SameSeedGivesTheSameSequence) {
    setRandomSeed(42);
    const auto first = draws(1000, 20);
    setRandomSeed(42);
    EXPECT_EQ(draws(1000, 20), first);
    setRandomSeed(43);
    EXPECT_NE(draws(1000, 20), first);
}

TEST(Random, ValuesLieIn0ToNMinus1AndReachEveryOne) {
    setRandomSeed(7);
    for (std::int64_t n : {1, 2, 7, 1000}) {
        std::set<std::int64_t> seen;
        for (std::int64_t value : draws(n, 5000)) {
            ASSERT_GE(value, 0) << "n = " << n;
            ASSERT_LT(value, n) << "n = " << n;
            seen.insert(value);
        }
        if (n <= 7) {
            EXPECT_EQ(seen.size(), static_cast<std::size_t>(n)) << "n = " << n;
        }
    }
}

TEST(Random, BoundBelowOneGivesZero) {
    setRandomSeed(7);
    EXPECT_EQ(Random(0), 0);
    EXPECT_EQ(Random(-5), 0);
}

// Pinned so that a change of generator, or of the way a draw is taken from
// it, is caught: a seed must give the same run on every machine.
TEST(Random, FixedSeedGivesFixedValues) {
    setRandomSeed(2024);
    EXPECT_EQ(draws(100, 6), (std::vector<std::int64_t>{74, 69, 81, 14, 12, 77}));

    // The generator's 10000th output from seed 5489 is fixed by the language
    // standard as 9981545732273789042; a draw is that output modulo n.
    setRandomSeed(5489);
    draws(2, 9999);
    EXPECT_EQ(Random(std::numeric_limits<std::int64_t>::max()), 758173695419013235);
}

// A run that takes up a saved state draws what the saved run drew next;
// a text that is no state leaves the generator as it was.
TEST(Random, ASavedStateGoesOnWithTheSameDraws) {
    setRandomSeed(7);
    draws(1000, 5);
    const std::string state = randomState();
    const std::vector<std::int64_t> next = draws(1000, 20);
    setRandomSeed(99);
    ASSERT_TRUE(setRandomState(state));
    EXPECT_EQ(draws(1000, 20), next);

    for (const std::string& damaged : {std::string(), std::string("12 34"),
                                       state.substr(0, state.size() / 2), state + " 5", state + "x"}) {
        ASSERT_TRUE(setRandomState(state));
        EXPECT_FALSE(setRandomState(damaged)) << damaged.size();
        EXPECT_EQ(draws(1000, 20), next);
    }
}

} // namespace
} // namespace volmi
