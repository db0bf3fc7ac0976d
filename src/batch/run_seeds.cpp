/*
 * Derives seeds by arithmetic alone, with no state kept: a run's seed mixes the series seed with
 * the run number, and a restart mixes that result again with the cycle. The text form is parsed
 * back strictly.
 */
#include "batch/run_seeds.h"

#include <charconv>

namespace volmi::batch {

namespace {

// One step of the splitmix64 mixer: neighbouring inputs give unrelated seeds.
std::uint64_t mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t mix(std::uint64_t seed, std::uint64_t step) {
    // The unsigned sum and product wrap modulo 2^64, so large steps are well defined.
    return mix(seed + 0x9E3779B97F4A7C15ull * step);
}

} // namespace

std::uint64_t runSeed(std::uint64_t seriesSeed, int run) {
    return mix(seriesSeed, static_cast<std::uint64_t>(run));
}

std::uint64_t restartSeed(std::uint64_t seriesSeed, int run, long cycle) {
    return mix(runSeed(seriesSeed, run), static_cast<std::uint64_t>(cycle));
}

std::string seedText(std::uint64_t seed) {
    std::string text = "s";
    return text += std::to_string(seed);
}

std::optional<std::uint64_t> seedFromText(const std::string& text) {
    const std::size_t from = !text.empty() && text[0] == 's' ? 1 : 0;
    const char* first = text.data() + from;
    const char* last = text.data() + text.size();
    std::uint64_t seed = 0;
    const auto [end, error] = std::from_chars(first, last, seed);
    // The whole text must be one number that fits 64 bits: "s42" and "42" give 42, while "", "s",
    // "s42x" and an overflowing value give nothing.
    if (first == last || error != std::errc() || end != last)
        return std::nullopt;
    return seed;
}

} // namespace volmi::batch
