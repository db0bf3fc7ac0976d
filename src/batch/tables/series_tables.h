#pragma once
// What runs.csv and series.csv say of a series, made from its folder's files
// alone (the manifest, the task-frequency and hierarchy files), so that a
// series spread over many processes is summed up as one: a row per run, and
// a row for the series, with the division-of-labour indices with and without
// the idle task and the state of the dominance hierarchy.
#include "batch/experiment/run_files.h"
#include "batch/series/run_series.h"
#include "batch/tables/labour_division.h"
#include "batch/tables/table_file.h"
#include "experiments/records/data_file_readers.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace volmi::batch {

// The point of a sweep that an experiment folder is: its number and its
// swept values, as (column name, value).
struct SweepPointValues {
    int point = 0;
    std::vector<std::pair<std::string, std::string>> values;
};

struct RunFacts {
    int run = 0;
    std::map<std::string, std::string> manifest; // the run's manifest row
    int manifestLine = 0;                        // its line in manifest.csv
    // From the task-frequency records whose period starts at or after a
    // tenth of the run's cycles; none without a task-frequency file.
    std::optional<LabourCounts> labour;
    // At the hierarchy file's last saving; none without hierarchy records.
    std::optional<int> fecondated;
    std::optional<double> intervalSpread; // longest over shortest laying interval
};

struct SeriesFacts {
    std::filesystem::path folder; // the experiment folder
    std::string experiment;       // the folder's name; a sweep's name for its points
    std::optional<SweepPointValues> point;
    // Of a plain experiment: the values its seed was given (run --set), as
    // (column name, value).
    std::vector<std::pair<std::string, std::string>> settings;
    std::vector<RunFacts> runs; // the runs of the manifest, in run order
};

// Reads the facts of the runs of `directory`, an experiment folder. With
// `unread` given, a file that cannot be read is listed there and its facts
// are left out, instead of failing.
bool readSeriesFacts(const std::filesystem::path& directory, SeriesFacts& facts,
                     DataFileError& error, std::vector<DataFileError>* unread = nullptr);

// The data files of the run, as its manifest row names them.
RunFiles runFilesOf(const SeriesFacts& series, const RunFacts& run);

// The columns of runs.csv and series.csv; the swept columns are those of
// `sample` (all series of a table are points of one sweep, or one series).
std::vector<std::string> runColumns(const SeriesFacts& sample);
std::vector<std::string> seriesColumns(const SeriesFacts& sample);
void writeRunRows(TableFile& table, const SeriesFacts& facts);
void writeSeriesRow(TableFile& table, const SeriesFacts& facts);

// The run's line of the summary table, from its facts.
RunSummary summaryOf(const RunFacts& run);
// The workers of all runs of the series, each run's apart.
LabourCounts pooledLabour(const SeriesFacts& facts);

} // namespace volmi::batch
