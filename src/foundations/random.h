#pragma once
// The one pseudo-random generator shared by the whole program. A 64-bit
// Mersenne Twister, whose sequence the language standard fixes, so that a
// given seed gives the same run on every machine.
#include <cstdint>

namespace volmi {

// A whole number in 0..n-1, uniformly; 0 when n is below 1.
std::int64_t Random(std::int64_t n);
void setRandomSeed(std::uint64_t seed);
// Seeds from the time of day, as at program start; answers the seed used.
std::uint64_t seedRandomFromTime();

} // namespace volmi
