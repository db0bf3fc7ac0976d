#pragma once
// Sweeps: a folder exp/NAME/ holding sweep.csv (header
// "point,folder,<one column per swept name>", a row per point) and one
// experiment folder per point (exp/NAME/p001/, ...). The tables of a point
// carry its number and swept values; the sweep folder gets runs.csv (every
// run of every point), series.csv (a row per point), and the long tables of
// its points' rows, each after the point's number and swept values. A swept
// name is written as --set takes it, in every table.
#include "batch/series/run_series.h"
#include "batch/tables/series_tables.h"
#include "batch/tables/tidy_tables.h"
#include "experiments/records/data_file_readers.h"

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

// The point that `experiment` is, when its parent folder is a sweep that
// lists it; none for a plain experiment. False when sweep.csv is damaged.
bool sweepPointOf(const std::filesystem::path& experiment, std::optional<SweepPointValues>& point,
                  DataFileError& error);

struct SweepTableOptions {
    bool positions = false; // the sweep folder's positions.csv too
    RunTablesUse use = RunTablesUse::remade;
};

// Makes the tables of every point of the sweep, then the sweep folder's
// demography.csv, tasks.csv, taskfreq.csv, daily.csv (positions.csv when
// asked), runs.csv and series.csv. With `unread` given, they hold what can
// be read (see writeExperimentTables).
bool writeSweepTables(const std::filesystem::path& sweepDir, BatchError& error,
                      std::vector<DataFileError>* unread = nullptr,
                      const SweepTableOptions& options = {});

// How many runs of the sweep have no manifest row yet, each point having
// `runsPerPoint` runs (0: as many as its manifest lists; then only a point
// with no folder yet counts, as one run). A job array's tasks end in any
// order: the sweep's tables wait until this is 0.
int runsPending(const std::filesystem::path& sweepDir, int runsPerPoint, DataFileError& error);

// The facts of every point of the sweep, in the order of sweep.csv.
bool readSweepFacts(const std::filesystem::path& sweepDir, std::vector<SeriesFacts>& points,
                    DataFileError& error);

} // namespace volmi::batch
