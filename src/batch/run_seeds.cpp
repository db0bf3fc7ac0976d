#include "batch/run_seeds.h"

namespace volmi::batch {

std::uint64_t runSeed(std::uint64_t seriesSeed, int run) {
    // One step of the splitmix64 mixer over the series seed and the run
    // number: neighbouring runs get unrelated seeds.
    std::uint64_t z = seriesSeed + 0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(run);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace volmi::batch
