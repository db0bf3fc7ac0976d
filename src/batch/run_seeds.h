#pragma once
// The seed of each run of a series, derived from the series' seed so that
// any run can be repeated alone, in any process, on any machine.
#include <cstdint>
#include <optional>
#include <string>

namespace volmi::batch {

std::uint64_t runSeed(std::uint64_t seriesSeed, int run);

// The seed with which a run goes on from its snapshot of `cycle`.
std::uint64_t restartSeed(std::uint64_t seriesSeed, int run, long cycle);

// A seed as the manifest writes it: "s" and its decimal digits, so that R,
// pandas and spreadsheets read it as text, exactly, and never as a rounded
// number.
std::string seedText(std::uint64_t seed);
// Reads a seed written by seedText, or plain decimal digits.
std::optional<std::uint64_t> seedFromText(const std::string& text);

} // namespace volmi::batch
