#pragma once
// The one pseudo-random generator shared by the whole program. A 64-bit
// Mersenne Twister, whose sequence the language standard fixes, so that a
// given seed gives the same run on every machine.
#include <cstdint>
#include <string>

namespace volmi {

// A whole number in 0..n-1, uniformly; 0 when n is below 1.
std::int64_t Random(std::int64_t n);
void setRandomSeed(std::uint64_t seed);
// Seeds from the time of day, as at program start; answers the seed used.
std::uint64_t seedRandomFromTime();
// The seed of run `run` of a series drawn from `seriesSeed`: neighbouring runs
// get unrelated seeds, and any run can be repeated alone, in any process.
std::uint64_t runSeed(std::uint64_t seriesSeed, int run);
// A seed mixed from `seed` and `step` (one step of the splitmix64 mixer).
std::uint64_t mixedSeed(std::uint64_t seed, std::uint64_t step);
// The generator's whole state as text, and back: a run that takes up a saved
// state draws what the saved run drew next. False, with the state kept,
// when the text is not such a state.
std::string randomState();
bool setRandomState(const std::string& state);

} // namespace volmi
