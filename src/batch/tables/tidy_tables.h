#pragma once
// The tidy tables of an experiment folder, put together from the tables of
// each run (tables.NNN/), which are made from the data files of the runs
// its manifest lists (a run in hand has no row until it ends, so its
// files, still growing, are left out): demography.csv, positions.csv, tasks.csv,
// taskfreq.csv, history.csv, hierarchy.csv, scans.csv, deaths.csv, daily.csv, runs.csv and
// series.csv (one
// observation per row; docs/data-files.md gives their columns). The tables
// are written whole, all or none: each into a temporary file, renamed over
// its target once every table could be made.
#include "batch/series/run_series.h"
#include "batch/tables/series_tables.h"

#include <filesystem>

namespace volmi::batch {

// Whether `directory` holds an experiment: its seed or its manifest.
bool isExperimentFolder(const std::filesystem::path& directory);

// How the tables of each run (run_tables.h) are taken when those of its
// experiment are made from them: made again from the data files, or kept
// when they are current.
enum class RunTablesUse { remade, keptWhenCurrent };

// Makes the tables of `directory` from the data files its manifest names,
// through the tables of each run, and daily.csv from the runs' values of
// each day. A data file that is missing, damaged or not the one its run
// wrote gives exitUnreadable and a table that cannot be written
// exitWriteError, the message naming the file (and the line). `facts`, when
// given, receives the series' facts. With `unread` given, the tables hold
// what can be read and the files that could not be read are listed there
// instead.
bool writeExperimentTables(const std::filesystem::path& directory, BatchError& error,
                           SeriesFacts* facts = nullptr,
                           std::vector<DataFileError>* unread = nullptr,
                           RunTablesUse use = RunTablesUse::remade);

// Makes the tables of these runs of `directory` alone, from their manifest
// rows: what a process does for the runs it ended.
bool writeTablesOfRuns(const std::filesystem::path& directory, const std::vector<int>& runs,
                       BatchError& error);

// Writes runs.csv and series.csv of the series into `directory`.
bool writeRunAndSeriesTables(const std::filesystem::path& directory,
                             const std::vector<SeriesFacts>& series, BatchError& error);

} // namespace volmi::batch
