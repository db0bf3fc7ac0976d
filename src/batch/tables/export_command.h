#pragma once
// `volmi-batch export EXPDIR` and `volmi-batch summary EXPDIR`: the tidy
// tables, and the summary of a series, made from an experiment folder's (or
// a sweep folder's) files alone, as job arrays need, where no process saw
// the whole series. Each answers the tool's exit status.
#include <filesystem>
#include <ostream>
#include <vector>

namespace volmi::batch {

// Makes every table of the folder (of every point, for a sweep folder).
// With `partial`, the tables hold what can be read, and the files that
// could not be read are listed on `err`.
int exportTables(const std::filesystem::path& programDir, const std::filesystem::path& folder,
                 bool partial, std::ostream& out, std::ostream& err);

// Prints the run summary table and the division-of-labour indices per run
// and for the series (per point, for a sweep folder), and writes runs.csv
// and series.csv again.
int summarizeSeries(const std::filesystem::path& programDir, const std::filesystem::path& folder,
                    std::ostream& out, std::ostream& err);

// At the end of `run` or `sweep`: makes the tables of the experiments that
// ran. When they are points of a sweep, of `runsPerPoint` runs each (0: as
// many as their manifests list), the whole sweep's tables are made by the
// process that finds every run of every point ended; until then, `out`
// says that they are pending. Answers `status`, or the tables' failure when
// all else went well.
int makeTablesAfterRun(const std::vector<std::filesystem::path>& experiments, int runsPerPoint,
                       int status, std::ostream& out, std::ostream& err);

} // namespace volmi::batch
