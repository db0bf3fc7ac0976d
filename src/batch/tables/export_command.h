#pragma once
// `volmi-batch export EXPDIR` and `volmi-batch summary EXPDIR`: the tidy
// tables, and the summary of a series, made from an experiment folder's (or
// a sweep folder's) files alone, as job arrays need, where no process saw
// the whole series. Each answers the tool's exit status.
#include <filesystem>
#include <ostream>
#include <vector>

namespace volmi::batch {

// Makes every table of the folder (of every point, for a sweep folder): a
// run's tables again from its data files unless they are current, then the
// folder's put together from them. With `partial`, every run's are made
// again, of what can be read, and the files that could not be read are
// listed on `err`; with `positions`, a sweep folder gets its positions.csv
// too.
int exportTables(const std::filesystem::path& programDir, const std::filesystem::path& folder,
                 bool partial, bool positions, std::ostream& out, std::ostream& err);

// Prints the run summary table and the division-of-labour indices per run
// and for the series (per point, for a sweep folder), and puts the folder's
// tables together again from the tables of its runs, making those that
// are missing or not current.
int summarizeSeries(const std::filesystem::path& programDir, const std::filesystem::path& folder,
                    std::ostream& out, std::ostream& err);

// An experiment, and the runs of it that this process ended.
struct EndedRuns {
    std::filesystem::path directory;
    std::vector<int> runs;
};

// At the end of `run` or `sweep`: makes the tables of the runs that ended,
// then those of their experiments, each of `runsPerSeries` runs (0: as many
// as its manifest lists), put together from their runs' tables. A task of
// a job array (`arrayTask`, --run K) puts together only what its run
// completes: its experiment once every run of it has ended, and the whole
// sweep once every run of every point has; until then `out` says that they
// are pending. Answers `status`, or the tables' failure when all else went
// well.
int makeTablesAfterRun(const std::vector<EndedRuns>& experiments, int runsPerSeries, bool arrayTask,
                       int status, std::ostream& out, std::ostream& err);

} // namespace volmi::batch
