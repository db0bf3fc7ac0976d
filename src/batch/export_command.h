#pragma once
// `volmi-batch export EXPDIR` and `volmi-batch summary EXPDIR`: the tidy
// tables, and the summary of a series, made from an experiment folder's (or
// a sweep folder's) files alone, as job arrays need, where no process saw
// the whole series. Each answers the tool's exit status.
#include <filesystem>
#include <ostream>

namespace volmi::batch {

// Makes every table of the folder (of every point, for a sweep folder).
int exportTables(const std::filesystem::path& programDir, const std::filesystem::path& folder,
                 std::ostream& out, std::ostream& err);

// Prints the run summary table and the division-of-labour indices per run
// and for the series (per point, for a sweep folder), and writes runs.csv
// and series.csv again.
int summarizeSeries(const std::filesystem::path& programDir, const std::filesystem::path& folder,
                    std::ostream& out, std::ostream& err);

// At the end of `run` or `sweep`: makes the tables of the experiment or
// sweep folder (of the whole sweep, for one of its points), and answers
// `status`, or the tables' failure when all else went well.
int makeTablesAfterRun(const std::filesystem::path& folder, int status, std::ostream& err);

} // namespace volmi::batch
