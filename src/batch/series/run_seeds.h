#pragma once
// The seeds of a series as the tool keeps them: a run's seed is
// runSeed(series seed, run), shared with the desktop program.
#include "foundations/random.h"

#include <cstdint>
#include <optional>
#include <string>

namespace volmi::batch {

// The seed with which a run goes on from its snapshot of `cycle`.
std::uint64_t restartSeed(std::uint64_t seriesSeed, int run, long cycle);

// A seed as the manifest writes it: "s" and its decimal digits, so that R,
// pandas and spreadsheets read it as text, exactly, and never as a rounded
// number.
std::string seedText(std::uint64_t seed);
// Reads a seed written by seedText, or plain decimal digits.
std::optional<std::uint64_t> seedFromText(const std::string& text);

} // namespace volmi::batch
