#pragma once
// The points of a sweep other than a full grid:
// - a design file, --design FILE: CSV, a header of names (as --set names
//   them) and one row per point with a value for each name; columns named
//   point and folder are left aside, so that a sweep's sweep.csv is a design
//   that makes its points again. Blanks and double quotes around a cell, a
//   byte-order mark, CR LF line ends and blank lines are taken as a
//   spreadsheet, pandas or R writes them; an empty file, a name given twice,
//   a row with another number of cells than the header, a value that is not
//   a number and a point given twice are refused, naming the file and line.
// - a Latin hypercube, --sample lhs:N with --set NAME=VALUES: the values of
//   each name, in their order, are cut into N strata of consecutive values,
//   as equal in size as can be (10 values in 3 strata: 3, 3 and 4); each
//   point takes, for each name, a value drawn in one stratum, each stratum
//   of each name going to exactly one point, the strata of the names paired
//   at random. The draws come from a seed alone, so the same seed gives the
//   same points on any machine.
// - one at a time, --sample oat with --set NAME=VALUES: the base point holds
//   the middle value of each name (of an even count, the lower of the two
//   middle ones); then, name after name, a point for each of its other
//   values, every other name at its base value.
#include "batch/sweep/sweep_grid.h"

#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace volmi::batch {

// Reads a design from `in`, `fileName` naming it in messages ("FILE:LINE:
// what"); none, with `problem` saying why, when it is refused.
std::optional<SweepGrid> readDesign(std::istream& in, const std::string& fileName,
                                    std::string& problem);
std::optional<SweepGrid> readDesignFile(const std::filesystem::path& file, std::string& problem);

// N points of a Latin hypercube over the values of `names`, drawn from
// `seed`; none, with `problem` saying why, when a name has fewer than N
// values or N is out of 1 to maxSweepPoints.
std::optional<SweepGrid> latinHypercube(const std::vector<SweptName>& names, int count,
                                        std::uint64_t seed, std::string& problem);

// The base point, then each other value of each name alone.
SweepGrid oneAtATime(const std::vector<SweptName>& names);

// What the options of sweep give its points by.
struct DesignOptions {
    std::vector<std::string> settings;       // --set NAME=VALUES
    std::filesystem::path designFile;        // --design; empty: none
    std::string sample;                      // --sample: lhs:N or oat; empty: a grid
    std::optional<std::uint64_t> sampleSeed; // --sample-seed, or else --seed
};

// The points of the sweep, from its options; none, with `problem` saying
// what was wrong (naming the option, or the design file and its line).
std::optional<SweepGrid> readSweepDesign(const DesignOptions& options, std::string& problem);

} // namespace volmi::batch
