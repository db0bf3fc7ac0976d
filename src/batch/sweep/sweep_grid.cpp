/*
 * Parses the --set texts into names with values, builds the full grid from them, and holds the
 * points of a sweep however they were made. A setting passes through parseSetting and parseValues
 * to a range or a list, each number being stored as its shortest text so that duplicates show as
 * equal strings. SweepGrid::of multiplies the names out, while ofPoints takes finished points.
 * Points are numbered from 1 outside the class and stored from 0. On failure each layer puts its
 * own context in front of the `problem` it was handed.
 */
#include "batch/sweep/sweep_grid.h"

#include "foundations/text_utils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

namespace volmi::batch {

namespace {

// A range is rounded to the decimals it is written with, down to the
// smallest doubles (1e-320 has 320); room for any double in fixed notation
// with that many.
constexpr int maxDecimals = 330;
// The largest double has 309 digits before the point; with a sign, the point and 330 decimals that
// makes 641 characters, so to_chars has room in each use here.
constexpr int textRoom = 700;

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, separator);)
        parts.push_back(part);
    // getline drops an empty last part. Keeping it lets "1,2," be refused for its empty item
    // instead of passing as two values.
    if (!text.empty() && text.back() == separator)
        parts.emplace_back();
    return parts;
}

// A finite number written whole, without blanks around it.
std::optional<double> numberIn(const std::string& text) {
    // A leading blank is refused here, so in the list "1, 2" the second item is not a number.
    if (text.empty() || text.front() == ' ')
        return std::nullopt;
    const std::optional<double> value = realValue(text);
    // Infinities and NaN are kept out because the range checks compare and divide these values,
    // and a NaN would slip through the comparisons.
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return *value;
}

// The decimals a number is written with: 0.05 has two, 5e-3 three, 1.5e2 none.
int decimalsOf(const std::string& text) {
    const std::size_t exponent = text.find_first_of("eE");
    const std::string mantissa = text.substr(0, exponent);
    const std::size_t point = mantissa.find('.');
    int decimals = point == std::string::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
    // A negative exponent adds decimals and a positive one takes them away: 1.5e-3 gives 1 + 3 =
    // 4, and 1.5e2 gives 1 - 2 = -1, which the clamp makes 0. The upper clamp keeps the text of
    // roundedTo within textRoom.
    if (exponent != std::string::npos)
        decimals -= std::atoi(text.c_str() + exponent + 1);
    return std::clamp(decimals, 0, maxDecimals);
}

// Rounds by writing the value with that many decimals and reading it back, which gives the double
// nearest to the decimal text: 0.1 + 2 * 0.1 is 0.30000000000000004 and becomes 0.3 with one
// decimal.
double roundedTo(double value, int decimals) {
    char text[textRoom];
    const auto written =
        std::to_chars(text, text + textRoom, value, std::chars_format::fixed, decimals);
    double rounded = value;
    std::from_chars(text, written.ptr, rounded);
    return rounded;
}

std::string notANumber(const std::string& item) {
    return "\"" + item + "\" is not a number";
}

// Adds the shortest text of `value` to `values`; false, with `problem`
// saying so, when it is there already (as `item`).
bool addValue(std::vector<std::string>& values, double value, const std::string& item,
              std::string& problem) {
    // Comparing texts makes 1, 1.0 and 1e0 the same value, however each was written.
    const std::string text = shortestText(value);
    if (std::find(values.begin(), values.end(), text) != values.end()) {
        problem = item + " is given twice";
        return false;
    }
    values.push_back(text);
    return true;
}

std::optional<std::vector<std::string>> rangeValues(const std::vector<std::string>& parts,
                                                    std::string& problem) {
    if (parts.size() != 3) {
        problem = "a range reads FROM:TO:STEP, such as 0.01:0.05:0.01";
        return std::nullopt;
    }
    std::optional<double> bounds[3];
    for (int i = 0; i < 3; ++i)
        if (!(bounds[i] = numberIn(parts[i]))) {
            problem = notANumber(parts[i]) + " (a range reads FROM:TO:STEP)";
            return std::nullopt;
        }
    const double from = *bounds[0], to = *bounds[1], step = *bounds[2];
    // A step of 0 would divide by zero below, and a step of the wrong sign would give a negative
    // count. A falling range such as 5:1:-2 passes and gives 5, 3, 1. With FROM equal to TO, any
    // step but 0 gives the one value.
    if (step == 0 || (to - from) * step < 0) {
        problem = "the step " + parts[2] + " does not lead from " + parts[0] + " to " + parts[1];
        return std::nullopt;
    }
    // TO counts when it falls on a step but for the error of the division.
    const double steps = std::floor((to - from) / step + 1e-9);
    // Compared as a double, because the quotient may be infinite or too large for the int it is
    // cast to below. The 1 is for FROM itself.
    if (steps + 1 > maxSweepPoints) {
        problem = "the range gives more than " + std::to_string(maxSweepPoints) + " values";
        return std::nullopt;
    }
    // The finest of the three texts decides, so that neither FROM nor the step loses digits:
    // 1:2:0.25 is rounded to two decimals.
    const int decimals =
        std::max({decimalsOf(parts[0]), decimalsOf(parts[1]), decimalsOf(parts[2])});
    std::vector<std::string> values;
    for (int i = 0; i <= static_cast<int>(steps); ++i) {
        // Each value is computed from FROM, not from the value before it, so rounding errors do
        // not add up along the range.
        const double value = roundedTo(from + i * step, decimals);
        // A repeat arises when the step is too small to change a value of this size as a double;
        // the range is then refused.
        if (!addValue(values, value, "the range's value " + shortestText(value), problem))
            return std::nullopt;
    }
    return values;
}

std::optional<std::vector<std::string>> listValues(const std::vector<std::string>& items,
                                                   std::string& problem) {
    std::vector<std::string> values;
    for (const std::string& item : items) {
        const std::optional<double> value = numberIn(item);
        if (!value) {
            problem = item.empty() ? "a list of values has an empty item" : notANumber(item);
            return std::nullopt;
        }
        if (!addValue(values, *value, item, problem))
            return std::nullopt;
    }
    if (values.size() > static_cast<std::size_t>(maxSweepPoints)) {
        problem = "the list gives more than " + std::to_string(maxSweepPoints) + " values";
        return std::nullopt;
    }
    return values;
}

} // namespace

// to_chars without a precision writes the fewest digits that read back as the same double, so no
// value changes on its way through text.
std::string shortestText(double value) {
    char text[textRoom];
    // -0 reads as 0: one text for one value.
    const auto written = std::to_chars(text, text + textRoom, value == 0 ? 0.0 : value);
    return std::string(text, written.ptr);
}

// A float needs its own overload: 0.1f widened to double would be written 0.10000000149011612
// instead of 0.1.
std::string shortestText(float value) {
    char text[textRoom];
    const auto written = std::to_chars(text, text + textRoom, value == 0 ? 0.0f : value);
    return std::string(text, written.ptr);
}

// Gives the cells of a design file the same text form as --set values, under the same rules for
// what a number is.
std::optional<std::string> valueText(const std::string& item) {
    const std::optional<double> value = numberIn(item);
    return value ? std::optional<std::string>(shortestText(*value)) : std::nullopt;
}

std::optional<std::vector<std::string>> parseValues(const std::string& text, std::string& problem) {
    if (text.empty()) {
        problem = "no values are given";
        return std::nullopt;
    }
    // One colon makes the whole text a range. Otherwise it is a list, and a single value is a list
    // of one.
    if (text.find(':') != std::string::npos)
        return rangeValues(split(text, ':'), problem);
    return listValues(split(text, ','), problem);
}

std::optional<SweptName> parseSetting(const std::string& text, std::string& problem) {
    // The name ends at the first equals sign. It may hold a colon, as CLASS:TASK.PARAMETER does,
    // since only the text after the sign is searched for one.
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0) {
        problem = "\"" + text + "\" does not read NAME=VALUES";
        return std::nullopt;
    }
    SweptName swept{text.substr(0, equals), {}};
    std::optional<std::vector<std::string>> values = parseValues(text.substr(equals + 1), problem);
    if (!values) {
        problem = swept.name + ": " + problem;
        return std::nullopt;
    }
    swept.values = std::move(*values);
    return swept;
}

std::optional<SweepGrid> SweepGrid::of(std::vector<SweptName> names, std::string& problem) {
    long points = 1;
    for (std::size_t i = 0; i < names.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j)
            if (names[j].name == names[i].name) {
                problem = names[i].name + " is given twice";
                return std::nullopt;
            }
        points *= static_cast<long>(names[i].values.size());
        // Tested after each factor rather than at the end, so the product stays small before the
        // next multiplication.
        if (points > maxSweepPoints) {
            problem = "the grid has more than " + std::to_string(maxSweepPoints) + " points";
            return std::nullopt;
        }
    }
    SweepGrid grid;
    for (const SweptName& swept : names)
        grid.names_.push_back(swept.name);
    // The last name varies fastest.
    for (long point = 0; !names.empty() && point < points; ++point) {
        // The point's number is read as digits, the last name being the lowest one. With sizes 2
        // and 3, point 4 gives 4 % 3 = 1 for the last name, leaves 4 / 3 = 1, and gives 1 % 2 = 1
        // for the first. Without names the loop makes no point, though the product is 1.
        PointValues values(names.size());
        long rest = point;
        for (std::size_t i = names.size(); i-- > 0;) {
            const long size = static_cast<long>(names[i].values.size());
            values[i] = names[i].values[static_cast<std::size_t>(rest % size)];
            rest /= size;
        }
        grid.points_.push_back(std::move(values));
    }
    return grid;
}

// Checks nothing: the caller must give each point one value per name, in the order of the names,
// and pointsGiven must be empty or hold one text per point.
SweepGrid SweepGrid::ofPoints(std::vector<std::string> names, std::vector<PointValues> points,
                              std::string namesGiven, std::vector<std::string> pointsGiven) {
    SweepGrid grid;
    grid.names_ = std::move(names);
    grid.points_ = std::move(points);
    grid.namesGiven_ = std::move(namesGiven);
    grid.pointsGiven_ = std::move(pointsGiven);
    return grid;
}

std::vector<SpeciesChange> SweepGrid::changesOf(int point) const {
    std::vector<SpeciesChange> changes;
    // `point` must lie between 1 and pointCount(); it is not checked.
    const PointValues& values = points_[static_cast<std::size_t>(point - 1)];
    for (std::size_t i = 0; i < names_.size(); ++i)
        changes.push_back({names_[i], values[i]});
    return changes;
}

// Tells where a point was given, for messages: its own place if the points have one, or else that
// of the names. The reference is valid as long as the grid is.
const std::string& SweepGrid::pointGiven(int point) const {
    return pointsGiven_.empty() ? namesGiven_ : pointsGiven_[static_cast<std::size_t>(point - 1)];
}

std::string SweepGrid::table() const {
    // readDesign leaves aside columns of just these two names, so they must match for the table to
    // be read back as a design.
    std::string table = "point,folder";
    for (const std::string& name : names_)
        table += "," + name;
    table += "\n";
    for (int point = 1; point <= pointCount(); ++point) {
        table += std::to_string(point) + "," + pointFolder(point);
        for (const std::string& value : points_[static_cast<std::size_t>(point - 1)])
            table += "," + value;
        table += "\n";
    }
    return table;
}

std::optional<std::vector<SweptName>> readSettings(const std::vector<std::string>& settings,
                                                   std::string& problem) {
    std::vector<SweptName> names;
    for (const std::string& setting : settings) {
        std::optional<SweptName> swept = parseSetting(setting, problem);
        if (!swept) {
            problem = "--set " + problem;
            return std::nullopt;
        }
        // Checked here as well as in SweepGrid::of, because the sampled designs use these names
        // without passing through it.
        for (const SweptName& before : names)
            if (before.name == swept->name) {
                problem = "--set: " + swept->name + " is given twice";
                return std::nullopt;
            }
        names.push_back(std::move(*swept));
    }
    return names;
}

std::optional<SweepGrid> readGrid(const std::vector<std::string>& settings, std::string& problem) {
    std::optional<std::vector<SweptName>> names = readSettings(settings, problem);
    if (!names)
        return std::nullopt;
    std::optional<SweepGrid> grid = SweepGrid::of(std::move(*names), problem);
    if (!grid)
        problem = "--set: " + problem;
    return grid;
}

bool readChanges(const std::vector<std::string>& settings, std::vector<SpeciesChange>& changes,
                 std::string& problem) {
    // Without settings `changes` is left as it was and the call succeeds; readGrid would give a
    // grid without points, which has no point 1 to ask for.
    if (settings.empty())
        return true;
    const std::optional<SweepGrid> grid = readGrid(settings, problem);
    if (!grid)
        return false;
    // Each name has at least one value, so a single point means exactly one value per name.
    if (grid->pointCount() > 1) {
        problem = "--set on run takes one value per name; a list or a range makes a sweep "
                  "(volmi-batch sweep)";
        return false;
    }
    changes = grid->changesOf(1);
    return true;
}

std::string pointFolder(int point) {
    std::string folder = "p";
    return folder += IntToPChar(point, 3);
}

} // namespace volmi::batch
