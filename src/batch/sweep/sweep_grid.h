#pragma once
// The points of a parameter sweep. Each --set NAME=VALUES gives a name of
// the species and the values it takes, as a list ("0.01,0.02,0.05") or a
// range FROM:TO:STEP that holds TO when TO falls on a step ("0.01:0.05:0.01"
// gives five values). Several names make a grid whose points go through
// every combination, the first name varying slowest; a design file or a
// sample (sweep_design.h) gives its points one by one instead.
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

// The shortest text of a finite number written whole, without blanks
// around it; none for anything else.
std::optional<std::string> valueText(const std::string& item);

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

// One value per name: a point's values, in the order of the names.
using PointValues = std::vector<std::string>;

class SweepGrid {
public:
    // Every combination of the values of `names`; none, with `problem` saying
    // why, for a name given twice or more than maxSweepPoints points.
    static std::optional<SweepGrid> of(std::vector<SweptName> names, std::string& problem);
    // The points as given, one value per name each (a design, a sample).
    // `namesGiven` says where the names were given, `pointsGiven` where each
    // point was (for messages: "points.csv:1", "points.csv:3", "--sample").
    static SweepGrid ofPoints(std::vector<std::string> names, std::vector<PointValues> points,
                              std::string namesGiven, std::vector<std::string> pointsGiven);

    const std::vector<std::string>& names() const { return names_; }
    int pointCount() const { return static_cast<int>(points_.size()); }
    // The changes of point `point`, counted from 1.
    std::vector<SpeciesChange> changesOf(int point) const;
    const std::string& namesGiven() const { return namesGiven_; }
    const std::string& pointGiven(int point) const;
    // The table of the points, sweep.csv: "point,folder,NAME,..." then one
    // row per point, with LF line ends.
    std::string table() const;

private:
    std::vector<std::string> names_;
    std::vector<PointValues> points_;
    std::string namesGiven_ = "--set";
    std::vector<std::string> pointsGiven_; // empty: every point as the names
};

// The names and values of --set options, each name once; none, with
// `problem` saying why, when one cannot be read.
std::optional<std::vector<SweptName>> readSettings(const std::vector<std::string>& settings,
                                                   std::string& problem);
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
