/*
 * Reads a sweep's sweep.csv and joins the tables of its points into tables for the whole sweep.
 * Reading, looking up a point, counting pending runs and writing tables all start from readSweep,
 * and nothing is remembered between calls: the state is in the folders. Writing goes in two steps
 * that cannot be swapped: each point's own tables are made first, which also collects its facts,
 * and the sweep's long tables are then filled from those files on disk. The run and series tables
 * come last, from the collected facts.
 */
#include "batch/sweep/sweep_tables.h"

#include "batch/experiment/manifest.h"
#include "batch/tables/csv_row.h"
#include "batch/tables/replicate_statistics.h"
#include "batch/tables/run_tables.h"
#include "batch/tables/tidy_tables.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>

namespace volmi::batch {

namespace {

namespace fs = std::filesystem;

// Takes one row of sweep.csv apart. With two swept names a row needs four fields, such as
// "3,p003,0.01,5". The number may have digits only and at most six of them, so std::stoi neither
// throws nor overflows. The folder has to be a single name below the sweep folder, hence no slash,
// "." or "..". On false, `point` may already be partly filled.
bool readPoint(const std::vector<std::string>& fields, std::size_t names, SweepPoint& point) {
    if (fields.size() != names + 2 || fields[1].empty() ||
        fields[0].find_first_not_of("0123456789") != std::string::npos || fields[0].empty() ||
        fields[0].size() > 6)
        return false;
    point.point = std::stoi(fields[0]);
    point.folder = fields[1];
    point.values.assign(fields.begin() + 2, fields.end());
    return point.folder.find('/') == std::string::npos && point.folder != "." &&
           point.folder != "..";
}

// The columns of a table of a point: the point's number and swept values
// first.
std::vector<std::string> pointColumns(const SeriesFacts& sample,
                                      const std::vector<std::string>& header) {
    // For a swept name "rate" and a header "run,cycle" this gives "point,rate,run,cycle". The
    // order has to stay that of the prefix built in writeLongTables, or values end up under the
    // wrong names.
    std::vector<std::string> columns = {"point"};
    if (sample.point)
        for (const auto& [name, value] : sample.point->values)
            columns.push_back(name);
    columns.insert(columns.end(), header.begin(), header.end());
    return columns;
}

// The sweep's demography.csv, tasks.csv, taskfreq.csv, daily.csv (and
// positions.csv when asked): the rows of its points' own, each after the
// point's number and swept values.
bool writeLongTables(const fs::path& sweepDir, const std::vector<SeriesFacts>& points,
                     bool positions, BatchError& error) {
    std::vector<std::pair<std::string, std::vector<std::string>>> kinds;
    for (const RunTable& table : runTables())
        if (table.name == "demography.csv" || table.name == "tasks.csv" ||
            table.name == "taskfreq.csv" || (positions && table.name == "positions.csv"))
            kinds.emplace_back(table.name, table.header);
    kinds.emplace_back("daily.csv", dailyColumns());
    std::error_code ignored;
    if (!positions)
        fs::remove(sweepDir / "positions.csv", ignored); // of an export that asked for it
    // The first point's names head the columns for all points, as one sweep.csv gives every row
    // the same names. With no points the tables get just "point" and their own columns.
    const SeriesFacts sample = points.empty() ? SeriesFacts{} : points.front();
    // All tables stay open until the rows of every kind are in, so a point's table that cannot be
    // read ends the function before any of them is committed.
    std::vector<std::unique_ptr<TableFile>> tables;
    std::string problem;
    for (const auto& [name, header] : kinds) {
        tables.push_back(
            std::make_unique<TableFile>(sweepDir / name, pointColumns(sample, header)));
        for (const SeriesFacts& point : points) {
            // Point 3 with the values 0.01 and 5 gets the prefix "3,0.01,5" before each of its
            // rows. The values pass through text(), which quotes those that need it.
            CsvRow prefix;
            prefix.number(static_cast<long>(point.point ? point.point->point : 0));
            if (point.point)
                for (const auto& [column, value] : point.point->values)
                    prefix.text(value);
            // Reads the point's table from its folder, so that table must have been made before.
            if (!tables.back()->addRowsOf(point.folder / name, prefix.fields(), problem)) {
                error = {exitUnreadable, problem};
                return false;
            }
        }
    }
    // Borrowed pointers: `tables` keeps the ownership and has to outlive the commit.
    std::vector<TableFile*> all;
    for (const auto& table : tables)
        all.push_back(table.get());
    if (commitTogether(all, problem))
        return true;
    error = {exitWriteError, problem};
    return false;
}

} // namespace

bool isSweepFolder(const fs::path& directory) {
    // With an error code the check does not throw: a missing folder or one that cannot be looked
    // at counts as no sweep.
    std::error_code ignored;
    return fs::is_regular_file(directory / "sweep.csv", ignored);
}

bool readSweep(const fs::path& sweepDirectory, Sweep& sweep, DataFileError& error) {
    // Drops what an earlier call left, since rows are appended below. After a failure `sweep` may
    // hold the rows read so far.
    sweep = {};
    const std::string headerRule = "the header reads \"point,folder,\" and the swept names";
    bool headed = false;
    const auto take = [&](int line, const std::vector<std::string>& fields) -> std::string {
        if (line == 1) {
            if (fields.size() < 2 || fields[0] != "point" || fields[1] != "folder")
                return headerRule;
            sweep.names.assign(fields.begin() + 2, fields.end());
            headed = true;
            return {};
        }
        if (!readPoint(fields, sweep.names.size(), sweep.points.emplace_back()))
            return "a row gives the point's number, its folder and a value per swept name";
        return {};
    };
    const fs::path file = sweepDirectory / "sweep.csv";
    if (!readTableFile(file, take, error))
        return false;
    // A file without any line never calls `take`, so no error has been set yet. A header with no
    // rows below is accepted as a sweep without points.
    if (!headed)
        error = {file, 1, headerRule};
    return headed;
}

bool sweepPointOf(const fs::path& experiment, std::optional<SweepPointValues>& point,
                  DataFileError& error) {
    point.reset();
    const fs::path parent = experiment.parent_path();
    // No sweep around the experiment is an answer, not a failure: true, with `point` left empty.
    if (!isSweepFolder(parent))
        return true;
    Sweep sweep;
    if (!readSweep(parent, sweep, error))
        return false;
    for (const SweepPoint& p : sweep.points) {
        if (p.folder != experiment.filename().string())
            continue;
        SweepPointValues values{p.point, {}};
        // The index fits both lists because readPoint refuses a row whose values do not match the
        // names in number.
        for (std::size_t i = 0; i < sweep.names.size(); ++i)
            values.values.emplace_back(sweep.names[i], p.values[i]);
        point = values;
    }
    return true;
}

bool readSweepFacts(const fs::path& sweepDir, std::vector<SeriesFacts>& points,
                    DataFileError& error) {
    Sweep sweep;
    if (!readSweep(sweepDir, sweep, error))
        return false;
    // Cleared only once sweep.csv has been read, so a damaged one leaves the caller's `points` as
    // they were.
    points.clear();
    for (const SweepPoint& p : sweep.points)
        if (!readSeriesFacts(sweepDir / p.folder, points.emplace_back(), error))
            return false;
    return true;
}

int runsPending(const fs::path& sweepDir, int runsPerPoint, DataFileError& error) {
    Sweep sweep;
    // -1 sets a failure apart from a count, which is 0 or more.
    if (!readSweep(sweepDir, sweep, error))
        return -1;
    int pending = 0;
    for (const SweepPoint& p : sweep.points) {
        const fs::path folder = sweepDir / p.folder;
        if (!isExperimentFolder(folder)) {
            // A point without its folder has all its runs ahead. With 4 runs per point, one such
            // point and another with rows for runs 1 and 2 give 4 + 2 = 6 pending.
            pending += std::max(runsPerPoint, 1);
            continue;
        }
        const auto rows = readManifest(folder);
        for (int run = 1; run <= runsPerPoint; ++run)
            pending += rows.count(run) == 0 ? 1 : 0;
    }
    return pending;
}

bool writeSweepTables(const fs::path& sweepDir, BatchError& error,
                      std::vector<DataFileError>* unread, const SweepTableOptions& options) {
    Sweep sweep;
    DataFileError damaged;
    // A damaged sweep.csv fails even when `unread` is given: without it there is no list of points
    // to go by.
    if (!readSweep(sweepDir, sweep, damaged)) {
        error = {exitUnreadable, damaged.message()};
        return false;
    }
    std::vector<SeriesFacts> points;
    for (const SweepPoint& p : sweep.points) {
        const fs::path folder = sweepDir / p.folder;
        if (!isExperimentFolder(folder)) {
            const DataFileError missing{folder, 0,
                                        "the sweep lists point " + std::to_string(p.point) +
                                            " here, but this is no experiment folder"};
            // A point skipped here adds nothing to `points`, so it has no rows in any of the
            // sweep's tables.
            if (unread) {
                unread->push_back(missing);
                continue;
            }
            error = {exitUnreadable, missing.message()};
            return false;
        }
        // The facts gathered while the point's tables are made go straight into `points`. A
        // failure here returns before the sweep folder's own tables are touched.
        if (!writeExperimentTables(folder, error, &points.emplace_back(), unread, options.use))
            return false;
    }
    return writeLongTables(sweepDir, points, options.positions, error) &&
           writeRunAndSeriesTables(sweepDir, points, error);
}

} // namespace volmi::batch
