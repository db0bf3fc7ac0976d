#pragma once
// The tables of one run, in the folder tables.NNN/ beside its data files:
// the run's rows of every tidy table of its experiment (demography.csv,
// positions.csv, ..., deaths.csv, with the experiment's headers), its values
// of each day (days.csv) and the manifest row they were made from
// (made-from.csv: the tool's version, the row, the size and checksum of
// each sample file). A process that ends a run makes its run's tables alone,
// so that the cost of a job array's task does not grow with the runs of its
// series; the experiment's tables are then put together from them
// (tidy_tables.h).
#include "batch/series/run_series.h"
#include "batch/tables/series_tables.h"

#include <filesystem>
#include <string>
#include <vector>

namespace volmi::batch {

// A table that a run's folder and its experiment's folder both hold.
struct RunTable {
    std::string name; // demography.csv
    std::vector<std::string> header;
};

// Those tables, in the order they are made.
const std::vector<RunTable>& runTables();

// `directory`/tables.NNN
std::filesystem::path runTablesFolder(const std::filesystem::path& directory, int run);

// Whether the run's tables were made, whole and by this version of the
// tool, from the run its manifest row now describes, and every file they
// were made from (the data files the row names, the sample files) is as it
// was then: its size and checksum are those made-from.csv gives.
bool runTablesCurrent(const std::filesystem::path& directory, const RunFacts& run);

// Makes the run's tables from the data files its manifest row names (see
// writeExperimentTables for the errors). With `unread` given, the tables
// hold what can be read, the files that cannot be read are listed there,
// and the tables are not taken for current when some were.
bool writeRunTables(const std::filesystem::path& directory, const RunFacts& run, BatchError& error,
                    std::vector<DataFileError>* unread = nullptr);

// One value of a run on one day: the colony at the day's last demography
// record (kind "demography", name "workers", ...), or the share of a task
// label among the workers' counts of the task-frequency periods that end
// in the day (kind "task_share", name the label).
struct DayValue {
    long day = 0; // the whole day: cycle div 12500
    std::string kind, name;
    double value = 0;
};

// The values of days.csv of the run's tables, in their order.
bool readDayValues(const std::filesystem::path& directory, int run, std::vector<DayValue>& values,
                   DataFileError& error);

} // namespace volmi::batch
