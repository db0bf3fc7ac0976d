/*
 * Turns the options of a sweep into its points: the rows of a CSV design, a Latin hypercube, or a
 * base point with one name changed at a time; a full grid is left to readGrid. readSweepDesign
 * picks the way. A design goes line by line through readHeader and then readRow, while the sampled
 * ways start from the values readSettings parsed. Values travel as the text valueText or
 * readSettings made of them, so equal numbers have equal text and points are compared as strings.
 * A refusal comes back empty or false with the reason in `problem`.
 */
#include "batch/sweep/sweep_design.h"

#include "foundations/text_file.h"
#include "foundations/text_utils.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <numeric>
#include <sstream>

namespace volmi::batch {

namespace {

// A cell as spreadsheets, pandas and R write it: blanks and double quotes
// around it taken away.
std::string cellText(std::string cell) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!cell.empty() && blank(cell.back()))
        cell.pop_back();
    cell.erase(0, static_cast<std::size_t>(std::find_if_not(cell.begin(), cell.end(), blank) -
                                           cell.begin()));
    // The size test keeps a lone double quote as it stands, instead of taking it for both ends of
    // a pair. Blanks inside the quotes stay.
    if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"')
        cell = cell.substr(1, cell.size() - 2);
    return cell;
}

std::vector<std::string> cellsOf(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');)
        cells.push_back(cellText(cell));
    // getline yields nothing after a last comma, so "1,2," would count as two cells; the third,
    // empty one is added here to keep the count equal to the header's.
    if (!line.empty() && line.back() == ',')
        cells.emplace_back();
    return cells;
}

bool leftAside(const std::string& column) {
    return column == "point" || column == "folder";
}

// The names of the header, and which columns hold them; false, with
// `problem` saying why, when the header is not one of names.
bool readHeader(const std::string& line, const std::string& where, std::vector<std::string>& names,
                std::vector<std::size_t>& columns, std::string& problem) {
    const std::vector<std::string> cells = cellsOf(line);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (leftAside(cells[i]))
            continue;
        if (cells[i].empty()) {
            problem = where + ": column " + std::to_string(i + 1) + " has no name";
            return false;
        }
        if (std::find(names.begin(), names.end(), cells[i]) != names.end()) {
            problem = where + ": " + quoted(cells[i]) + " is given twice";
            return false;
        }
        names.push_back(cells[i]);
        columns.push_back(i);
    }
    if (names.empty())
        problem = where + ": the header names no species number (CLASS.VARIABLE or "
                          "CLASS:TASK.PARAMETER)";
    // A header of left-aside columns alone must fail, since readDesign takes empty names to mean
    // that the header is still to come.
    return !names.empty();
}

// The values of a row; none, with `problem` saying why, when it is not a
// point of the header's names.
std::optional<PointValues> readRow(const std::string& line, const std::string& where,
                                   std::size_t width, const std::vector<std::string>& names,
                                   const std::vector<std::size_t>& columns, std::string& problem) {
    const std::vector<std::string> cells = cellsOf(line);
    // This check comes first because the indices in `columns` were taken from the header and are
    // used on the row's cells unchecked.
    if (cells.size() != width) {
        problem = where + ": " + std::to_string(cells.size()) + " cells where the header has " +
                  std::to_string(width);
        return std::nullopt;
    }
    PointValues values;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const std::string& cell = cells[columns[i]];
        // valueText rewrites the number in its shortest form, so 0.10 and 1e-1 both become 0.1 and
        // readDesign can tell a repeated point by its text.
        const std::optional<std::string> value = valueText(cell);
        if (!value) {
            problem = where + ": " + names[i] + ": " +
                      (cell.empty() ? std::string("no value") : quoted(cell) + " is not a number");
            return std::nullopt;
        }
        values.push_back(*value);
    }
    return values;
}

// The numbers of a seed: splitmix64, the same on every machine, and whole
// numbers below a bound drawn without bias.
class Draws {
public:
    explicit Draws(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        // The state moves by a fixed step and wraps modulo 2^64; only the mixed copy z is given
        // out. A change to these constants or shifts changes the points of every seed.
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    std::size_t below(std::size_t bound) {
        // This is 2^64 modulo bound. Refusing the draws below it leaves a whole multiple of bound,
        // so each remainder is equally likely: for bound 10 the limit is 6, and 0 to 5 are drawn
        // again. The cast makes the negation 64 bits wide on any machine. bound must not be 0, and
        // a bound of 1 still uses up a draw.
        const std::uint64_t limit = -static_cast<std::uint64_t>(bound) % bound;
        std::uint64_t r;
        do
            r = next();
        while (r < limit);
        return static_cast<std::size_t>(r % bound);
    }

private:
    std::uint64_t state_;
};

std::vector<std::string> namesOf(const std::vector<SweptName>& names) {
    std::vector<std::string> plain;
    for (const SweptName& swept : names)
        plain.push_back(swept.name);
    return plain;
}

std::optional<SweepGrid> sampleOf(const DesignOptions& options, std::string& problem) {
    const std::optional<std::vector<SweptName>> names = readSettings(options.settings, problem);
    if (!names)
        return std::nullopt;
    // No draw is made for oat, so it is answered before a seed is asked for.
    if (options.sample == "oat")
        return oneAtATime(*names);
    const bool lhs = options.sample.rfind("lhs:", 0) == 0;
    const std::string count = lhs ? options.sample.substr(4) : "";
    // At most six digits reach stoi, which then can neither throw nor overflow. A count of 0 or
    // above the limit passes here and is refused by latinHypercube. Text without the lhs: prefix
    // leaves count empty and fails here too.
    const bool digits =
        !count.empty() && count.size() < 7 &&
        std::all_of(count.begin(), count.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) {
        problem = "--sample: lhs:N (a Latin hypercube of N points) or oat (one name at a time), "
                  "not " +
                  options.sample;
        return std::nullopt;
    }
    if (!options.sampleSeed) {
        problem = "--sample " + options.sample +
                  " draws its points: give the seed it draws "
                  "them from with --sample-seed S (or --seed S), so that they can be drawn again";
        return std::nullopt;
    }
    std::optional<SweepGrid> grid =
        latinHypercube(*names, std::stoi(count), *options.sampleSeed, problem);
    if (!grid)
        problem = "--sample " + options.sample + ": " + problem;
    return grid;
}

} // namespace

std::optional<SweepGrid> readDesign(std::istream& in, const std::string& fileName,
                                    std::string& problem) {
    LineReader reader(in);
    std::string line;
    std::vector<std::string> names;
    std::vector<std::size_t> columns;
    std::size_t width = 0;
    std::vector<PointValues> points;
    std::vector<std::string> lines;
    // Maps each point read to the place of its row, so that a repeat can name the first one.
    std::map<PointValues, std::string> seen;
    while (reader.readLine(line)) {
        if (reader.lineNumber() == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0)
            line.erase(0, 3);
        // The carriage return goes before the test for a blank line, because cellText takes away
        // only spaces and tabs.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (cellText(line).empty())
            continue;
        const std::string where = fileName + ":" + std::to_string(reader.lineNumber());
        if (names.empty()) {
            if (!readHeader(line, where, names, columns, problem))
                return std::nullopt;
            // The width counts the left-aside columns too, as the cells of a row do.
            width = cellsOf(line).size();
            continue;
        }
        std::optional<PointValues> values = readRow(line, where, width, names, columns, problem);
        if (!values)
            return std::nullopt;
        // emplace leaves an entry that is already there untouched, so before->second is still the
        // first row's place. The key is a copy, which lets the values be moved into points below.
        if (const auto [before, fresh] = seen.emplace(*values, where); !fresh) {
            problem = where + ": the point of " + before->second + " again";
            return std::nullopt;
        }
        // Tested before the row is added, so a design of exactly maxSweepPoints points passes.
        if (points.size() == static_cast<std::size_t>(maxSweepPoints)) {
            problem = fileName + ": more than " + std::to_string(maxSweepPoints) + " points";
            return std::nullopt;
        }
        points.push_back(std::move(*values));
        lines.push_back(where);
    }
    // The loop also ends at a line that is too long; without this test the rows before it would
    // pass for the whole design.
    if (reader.stoppedAtLongLine()) {
        problem =
            fileName + ":" + std::to_string(reader.lineNumber()) + ": " + reader.longLineProblem();
        return std::nullopt;
    }
    if (points.empty()) {
        problem = fileName + ": " + (names.empty() ? "empty" : "no point after the header") +
                  "; a design has a header of names and a row of values per point";
        return std::nullopt;
    }
    return SweepGrid::ofPoints(std::move(names), std::move(points), fileName + ":1",
                               std::move(lines));
}

std::optional<SweepGrid> readDesignFile(const std::filesystem::path& file, std::string& problem) {
    std::error_code ignored;
    std::ifstream in(file, std::ios::binary);
    // On some systems a directory opens as a stream and then yields nothing, which would be
    // reported as an empty design. The error_code form keeps is_directory from throwing.
    if (!in || std::filesystem::is_directory(file, ignored)) {
        problem = file.string() + ": cannot be read";
        return std::nullopt;
    }
    return readDesign(in, file.string(), problem);
}

std::optional<SweepGrid> latinHypercube(const std::vector<SweptName>& names, int count,
                                        std::uint64_t seed, std::string& problem) {
    if (count < 1 || count > maxSweepPoints) {
        problem = "the number of points is 1 to " + std::to_string(maxSweepPoints);
        return std::nullopt;
    }
    const std::size_t n = static_cast<std::size_t>(count);
    // With at least n values each stratum holds one or more; an empty stratum would call below(0),
    // a division by zero.
    for (const SweptName& swept : names)
        if (swept.values.size() < n) {
            problem = swept.name + " has " + std::to_string(swept.values.size()) +
                      " values, fewer than the " + std::to_string(n) +
                      " strata: give it more (a smaller step)";
            return std::nullopt;
        }
    // One generator serves all names in turn, so the order of the names and the number of draws
    // per name are part of what a seed reproduces.
    Draws draws(seed);
    std::vector<PointValues> points(n);
    for (const SweptName& swept : names) {
        std::vector<std::size_t> strata(n);
        std::iota(strata.begin(), strata.end(), std::size_t{0});
        // A Fisher-Yates shuffle: each order of the strata is equally likely, and each stratum
        // still goes to exactly one point.
        for (std::size_t i = n; i > 1; --i)
            std::swap(strata[i - 1], strata[draws.below(i)]);
        const std::size_t k = swept.values.size();
        for (std::size_t point = 0; point < n; ++point) {
            // Multiplying before dividing spreads the remainder over the strata and leaves no gap:
            // 10 values in 3 strata are cut at 0, 3, 6 and 10. `end` is one past the last value of
            // the stratum.
            const std::size_t first = strata[point] * k / n, end = (strata[point] + 1) * k / n;
            points[point].push_back(swept.values[first + draws.below(end - first)]);
        }
    }
    return SweepGrid::ofPoints(namesOf(names), std::move(points), "--set",
                               std::vector<std::string>(n, "--sample lhs"));
}

SweepGrid oneAtATime(const std::vector<SweptName>& names) {
    PointValues base;
    // Five values give index 2, four give index 1. The values must not be empty; parseValues sees
    // to that by giving at least one or failing.
    for (const SweptName& swept : names)
        base.push_back(swept.values[(swept.values.size() - 1) / 2]);
    std::vector<PointValues> points = {base};
    // The values of a name differ as text, so a name with m values adds m - 1 points: three names
    // of three values make 1 + 2 + 2 + 2 = 7 points.
    for (std::size_t i = 0; i < names.size(); ++i)
        for (const std::string& value : names[i].values)
            if (value != base[i]) {
                points.push_back(base);
                points.back()[i] = value;
            }
    // With no places given for the points, pointGiven answers --set for each of them.
    return SweepGrid::ofPoints(namesOf(names), std::move(points), "--set", {});
}

std::optional<SweepGrid> readSweepDesign(const DesignOptions& options, std::string& problem) {
    // Only settings and a sample clash with a design file. A sample seed does not, as it may come
    // from the general --seed.
    if (!options.designFile.empty()) {
        if (!options.settings.empty() || !options.sample.empty()) {
            problem = "--design gives the points of the sweep, --set (and --sample) make them: "
                      "give one or the other";
            return std::nullopt;
        }
        return readDesignFile(options.designFile, problem);
    }
    // This also catches --sample without --set, which would have no values to draw from.
    if (options.settings.empty()) {
        problem = "give the values of the sweep with --set NAME=VALUES, or its points with "
                  "--design FILE";
        return std::nullopt;
    }
    if (options.sample.empty())
        return readGrid(options.settings, problem);
    return sampleOf(options, problem);
}

} // namespace volmi::batch
