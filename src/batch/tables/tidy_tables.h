#pragma once
// The tidy tables of an experiment folder, made from the data files of the
// runs its manifest lists (a run in hand has no row until it ends, so its
// files, still growing, are left out): demography.csv, positions.csv, tasks.csv,
// taskfreq.csv, history.csv, hierarchy.csv, scans.csv, deaths.csv, runs.csv and series.csv (one
// observation per row; docs/data-files.md gives their columns). The tables
// are written whole, all or none: each into a temporary file, renamed over
// its target once every table could be made.
#include "batch/series/run_series.h"
#include "batch/tables/series_tables.h"

#include <filesystem>

namespace volmi::batch {

// Whether `directory` holds an experiment: its seed or its manifest.
bool isExperimentFolder(const std::filesystem::path& directory);

// Makes the tables of `directory` from the data files its manifest names. A
// data file that is missing, damaged or not the one its run wrote gives
// exitUnreadable and a table that cannot be written exitWriteError, the
// message naming the file (and the line). `facts`, when given, receives the
// series' facts. With `unread` given, the tables hold what can be read and
// the files that could not be read are listed there instead.
bool writeExperimentTables(const std::filesystem::path& directory, BatchError& error,
                           SeriesFacts* facts = nullptr,
                           std::vector<DataFileError>* unread = nullptr);

// Writes runs.csv and series.csv of the series into `directory`.
bool writeRunAndSeriesTables(const std::filesystem::path& directory,
                             const std::vector<SeriesFacts>& series, BatchError& error);

} // namespace volmi::batch
