#pragma once
// The checks of volmi-batch's options: every value is read whole, and a value
// that is not what the option takes is refused with a message saying what it
// takes, before anything is read or written.
#include "batch/series/run_series.h"
#include "foundations/text_utils.h"

#include <CLI/CLI.hpp>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace volmi::batch {

// The longest run the options take, in cycles.
constexpr long maxDuration = 2000000000;

// A whole decimal number from `low` to `high`, nothing before or after it.
template <class Number> CLI::Validator wholeNumber(Number low, Number high) {
    const std::string range = std::to_string(low) + " to " + std::to_string(high);
    return CLI::Validator(
        [low, high, range](std::string& text) -> std::string {
            Number value{};
            if (parseWhole(text, value) && value >= low && value <= high)
                return {};
            return "takes a whole number from " + range + ", not \"" + text + "\"";
        },
        range);
}

// A run's duration: -1 (until the queen's death) or 1 to maxDuration cycles.
CLI::Validator runDuration();
// A text written as one line of a file: at most `maxLength` characters and
// no line breaks or other control characters.
CLI::Validator oneLine(std::size_t maxLength);
// An experiment's short name, the name of its directory under exp/.
CLI::Validator shortName();

// Reads "demography=1000,position=50" into `kinds`; on failure `problem`
// says what was wrong.
bool parseKinds(const std::string& text, std::vector<KindOverride>& kinds, std::string& problem);

// The kinds recorded, as parseKinds reads them: "situation=5000,demography=1000",
// in the kinds' order, the kinds not recorded left out.
std::string kindsText(const std::vector<KindOverride>& kinds);

// A relative path given on the command line is taken under the program
// directory, as every file the program reads is.
std::filesystem::path underProgramDir(const std::filesystem::path& dir,
                                      const std::filesystem::path& file);

} // namespace volmi::batch
