/*
 * Derives the seed of a continued run from its run seed and cycle, and converts seeds to manifest
 * text and back without loss.
 */
#include "batch/series/run_seeds.h"

#include "foundations/random.h"

#include <charconv>

namespace volmi::batch {

std::uint64_t restartSeed(std::uint64_t seriesSeed, int run, long cycle) {
    return mixedSeed(runSeed(seriesSeed, run), static_cast<std::uint64_t>(cycle));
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
    // from_chars stops at the first non-digit without an error, so "s12x" fails only on end !=
    // last; 2^64 or more fails on error.
    if (first == last || error != std::errc() || end != last)
        return std::nullopt;
    return seed;
}

} // namespace volmi::batch
