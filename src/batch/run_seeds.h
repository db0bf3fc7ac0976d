#pragma once
// The seed of each run of a series, derived from the series' seed so that
// any run can be repeated alone, in any process, on any machine.
#include <cstdint>

namespace volmi::batch {

std::uint64_t runSeed(std::uint64_t seriesSeed, int run);

} // namespace volmi::batch
