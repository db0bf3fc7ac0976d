#pragma once
// The grid of a parameter sweep: each --set NAME=VALUES gives a name of the
// species and the values it takes, as a list ("0.01,0.02,0.05") or a range
// FROM:TO:STEP that holds TO when TO falls on a step ("0.01:0.05:0.01" gives
// five values). Several names make a grid whose points go through every
// combination, the first name varying slowest.
#include "batch/experiment/species_change.h"

#include <optional>
#include <string>
#include <vector>

namespace volmi::batch {

// More points than this are refused: a typing slip, not a sweep.
constexpr int maxSweepPoints = 10000;

// The shortest text that reads back as the same number: 0.03, not
// 0.030000000000000002.
std::string shortestText(double value);
std::string shortestText(float value);

// Reads a list or a range of numbers into their shortest texts; none, with
// `problem` saying why, for an empty list, an item that is not a number, a
// value given twice, a step of 0 or one that goes away from TO, or more
// than maxSweepPoints values. A range's values are FROM + i * STEP, rounded
// to the decimals that FROM, TO and STEP are written with.
std::optional<std::vector<std::string>> parseValues(const std::string& text, std::string& problem);

// One --set: a name and the values it takes.
struct SweptName {
    std::string name;
    std::vector<std::string> values;
};

// Reads NAME=VALUES; none, with `problem` saying why, when it is not that.
std::optional<SweptName> parseSetting(const std::string& text, std::string& problem);

class SweepGrid {
public:
    // None, with `problem` saying why, for a name given twice or a grid of
    // more than maxSweepPoints points.
    static std::optional<SweepGrid> of(std::vector<SweptName> names, std::string& problem);

    const std::vector<SweptName>& names() const { return names_; }
    int pointCount() const;
    // The changes of point `point`, counted from 1.
    std::vector<SpeciesChange> changesOf(int point) const;
    // The table of the grid, sweep.csv: "point,folder,NAME,..." then one row
    // per point, with LF line ends.
    std::string table() const;

private:
    std::vector<SweptName> names_;
};

// Reads every --set (NAME=VALUES) into their grid; none, with `problem`
// saying what was wrong (naming the option), when one cannot be read.
std::optional<SweepGrid> readGrid(const std::vector<std::string>& settings, std::string& problem);

// Reads the --set of run, one value each, into `changes`; false, with
// `problem` saying why, when one cannot be read or gives several values.
bool readChanges(const std::vector<std::string>& settings, std::vector<SpeciesChange>& changes,
                 std::string& problem);

// The folder of point `point` in the sweep's folder: p001, p002, ...
std::string pointFolder(int point);

} // namespace volmi::batch
