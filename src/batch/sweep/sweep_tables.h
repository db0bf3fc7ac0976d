#pragma once
// Sweeps: a folder exp/NAME/ holding sweep.csv (header
// "point,folder,<one column per swept name>", a row per point) and one
// experiment folder per point (exp/NAME/p001/, ...). The tables of a point
// carry its number and swept values; the sweep folder gets runs.csv (every
// run of every point) and series.csv (a row per point).
#include "batch/tables/data_file_readers.h"
#include "batch/series/run_series.h"
#include "batch/tables/series_tables.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace volmi::batch {

struct SweepPoint {
    int point = 0;
    std::string folder; // the point's experiment folder, in the sweep folder
    std::vector<std::string> values;
};

struct Sweep {
    std::vector<std::string> names; // the swept names, as sweep.csv gives them
    std::vector<SweepPoint> points;
};

bool isSweepFolder(const std::filesystem::path& directory);

// Reads `sweepDirectory`/sweep.csv.
bool readSweep(const std::filesystem::path& sweepDirectory, Sweep& sweep, DataFileError& error);

// A swept name as a column name that pandas and R's read.csv keep as it is:
// letters, digits, "." and "_" stay, any other character becomes "."
// ("AntAgent.hungryLarva:weight" -> "AntAgent.hungryLarva.weight"), and a
// name that does not begin with a letter gets an "X" before it.
std::string sweptColumnName(const std::string& name);

// The point that `experiment` is, when its parent folder is a sweep that
// lists it; none for a plain experiment. False when sweep.csv is damaged.
bool sweepPointOf(const std::filesystem::path& experiment, std::optional<SweepPointValues>& point,
                  DataFileError& error);

// Makes the tables of every point of the sweep, then the sweep folder's
// runs.csv and series.csv. With `unread` given, they hold what can be read
// (see writeExperimentTables).
bool writeSweepTables(const std::filesystem::path& sweepDir, BatchError& error,
                      std::vector<DataFileError>* unread = nullptr);

// How many runs of the sweep have no manifest row yet, each point having
// `runsPerPoint` runs (0: as many as its manifest lists; then only a point
// with no folder yet counts, as one run). A job array's tasks end in any
// order: the sweep's tables wait until this is 0.
int runsPending(const std::filesystem::path& sweepDir, int runsPerPoint, DataFileError& error);

// The facts of every point of the sweep, in the order of sweep.csv.
bool readSweepFacts(const std::filesystem::path& sweepDir, std::vector<SeriesFacts>& points,
                    DataFileError& error);

} // namespace volmi::batch
