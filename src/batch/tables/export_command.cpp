/*
 * Makes the tables of an experiment or a sweep on request, prints the summary of its runs, and
 * brings the tables up to date after runs have ended. These paths meet in writeExperimentTables
 * and writeSweepTables, the second being chosen where the folder holds a sweep.csv. After a run,
 * the manifest rows on disk decide whether shared tables can be made yet or must wait for other
 * processes. Failures travel up in a BatchError, and the entry functions report it and turn it
 * into the exit status.
 */
#include "batch/tables/export_command.h"

#include "batch/experiment/manifest.h"
#include "batch/series/run_series.h"
#include "batch/series/summary.h"
#include "batch/sweep/sweep_tables.h"
#include "batch/tables/tidy_tables.h"
#include "foundations/text_utils.h"

#include <algorithm>
#include <set>

namespace volmi::batch {

namespace {

namespace fs = std::filesystem;

// The folder named on the command line, taken in the program directory when
// relative; an error unless it is an experiment or a sweep folder.
bool folderOf(const fs::path& programDir, const fs::path& given, fs::path& folder,
              BatchError& error) {
    folder = given.is_absolute() ? given : programDir / given;
    if (isExperimentFolder(folder) || isSweepFolder(folder))
        return true;
    error = {exitUsage, folder.string() + " is not an experiment folder (it holds no seed.exp "
                                          "nor manifest.csv) nor a sweep folder (no sweep.csv)"};
    return false;
}

void printSeries(std::ostream& out, const SeriesFacts& facts) {
    // The summary covers all runs together and comes first; the labour figures follow run by run.
    std::vector<RunSummary> summaries;
    for (const RunFacts& run : facts.runs)
        summaries.push_back(summaryOf(run));
    printSummary(out, summaries);
    for (const RunFacts& run : facts.runs) {
        if (!run.labour)
            continue;
        const std::string title = "run " + std::to_string(run.run);
        // The indices are given twice, over all tasks and with the idle task taken out.
        printLabour(out, title, labourIndices(*run.labour));
        printLabour(out, title + " without " + idleTask,
                    labourIndices(withoutTask(*run.labour, idleTask)));
    }
    // With no workers in any run's counts there is nothing to pool, and the series lines are left
    // out.
    const LabourCounts pooled = pooledLabour(facts);
    if (pooled.workers.empty())
        return;
    printLabour(out, "series", labourIndices(pooled));
    printLabour(out, "series without " + idleTask, labourIndices(withoutTask(pooled, idleTask)));
}

void printPointTitle(std::ostream& out, const SeriesFacts& facts) {
    // Gives a line such as "point 3 (p003) rate=0.01". Facts without a point are shown with the
    // default point number and no values.
    out << "point " << facts.point.value_or(SweepPointValues{}).point << " ("
        << printable(facts.folder.filename().string()) << ")";
    if (facts.point)
        for (const auto& [name, value] : facts.point->values)
            out << ' ' << printable(name) << '=' << printable(value);
    out << '\n';
}

bool writeTables(const fs::path& folder, BatchError& error, std::vector<DataFileError>* unread,
                 const SweepTableOptions& options) {
    // The test for a sweep comes first, so a folder that also looks like an experiment is handled
    // as a sweep.
    return isSweepFolder(folder)
               ? writeSweepTables(folder, error, unread, options)
               : writeExperimentTables(folder, error, nullptr, unread, options.use);
}

// How many of the runs 1 to `runs` of the experiment have no manifest row.
int runsMissing(const fs::path& experiment, int runs) {
    // Only the numbers 1 to `runs` are looked up: with 3 runs and rows for 1, 3 and 7, one is
    // missing.
    const auto rows = readManifest(experiment);
    int missing = 0;
    for (int run = 1; run <= runs; ++run)
        missing += rows.count(run) == 0 ? 1 : 0;
    return missing;
}

void sayPending(std::ostream& out, const std::string& what, const fs::path& folder, int pending) {
    out << "the tables of the " << what << ' ' << printable(folder.filename().string())
        << " wait for " << countOf(pending, "run")
        << "; the process that ends the last of them makes them\n";
}

// The sweep that the experiment is a point of, whether the sweep ran it or
// `run` went on with the point alone; none for a plain experiment.
std::optional<fs::path> sweepOf(const fs::path& experiment) {
    // A sweep.csv that cannot be read gives none too, and the experiment is then handled as a
    // series of its own.
    std::optional<SweepPointValues> point;
    DataFileError damaged;
    if (sweepPointOf(experiment, point, damaged) && point)
        return experiment.parent_path();
    return std::nullopt;
}

// The tables of the points that ran, and of their sweep once no run of it
// is pending.
bool writeTablesOfPoints(const fs::path& sweep, const std::vector<EndedRuns>& points,
                         int runsPerPoint, bool arrayTask, BatchError& error, std::ostream& out) {
    DataFileError damaged;
    const int pending = runsPending(sweep, runsPerPoint, damaged);
    // A negative count is how runsPending reports that sweep.csv could not be read.
    if (pending < 0) {
        error = {exitUnreadable, damaged.message()};
        return false;
    }
    // This makes the tables of the points as well, so the loop below is needed only while runs are
    // pending.
    if (pending == 0)
        return writeSweepTables(sweep, error, nullptr, {false, RunTablesUse::keptWhenCurrent});
    // An array task makes a point's tables only when all runs of that point have their rows, as
    // other tasks may still be working on it. With two points of 4 runs, the first complete and
    // the second with one row, the first point's tables are made and the sweep waits for 3 runs.
    // Outside a job array the points' tables are made at once.
    for (const EndedRuns& point : points)
        if ((!arrayTask || runsMissing(point.directory, runsPerPoint) == 0) &&
            !writeExperimentTables(point.directory, error, nullptr, nullptr,
                                   RunTablesUse::keptWhenCurrent))
            return false;
    sayPending(out, "sweep", sweep, pending);
    return true;
}

// The tables of a series of `runs` runs that is no point of a sweep.
bool writeTablesOfSeries(const EndedRuns& series, int runs, bool arrayTask, BatchError& error,
                         std::ostream& out) {
    // Only an array task shares its series with other processes; otherwise the manifest is not
    // consulted and the tables are made directly.
    const int pending = arrayTask ? runsMissing(series.directory, runs) : 0;
    if (pending == 0)
        return writeExperimentTables(series.directory, error, nullptr, nullptr,
                                     RunTablesUse::keptWhenCurrent);
    sayPending(out, "series", series.directory, pending);
    return true;
}

} // namespace

int exportTables(const fs::path& programDir, const fs::path& given, bool partial, bool positions,
                 std::ostream& out, std::ostream& err) {
    BatchError error;
    fs::path folder;
    if (!folderOf(programDir, given, folder, error))
        return reportFailure(error, err);
    std::vector<DataFileError> unread;
    // A partial export hands over `unread`, which collects the files that cannot be read instead
    // of failing at the first, and has the run tables remade rather than kept.
    if (!writeTables(folder, error, partial ? &unread : nullptr,
                     {positions, partial ? RunTablesUse::remade : RunTablesUse::keptWhenCurrent}))
        return reportFailure(error, err);
    out << "tables written in " << printable(folder.string()) << '\n';
    // The same file may be reported more than once, so each message is printed once. The set has
    // size 1 just after its first insertion, which puts the heading before the first message only.
    std::set<std::string> listed;
    for (const DataFileError& file : unread)
        if (listed.insert(file.message()).second)
            err << (listed.size() == 1 ? "volmi-batch: left out of the tables:\n" : "") << "  "
                << printable(file.message()) << '\n';
    // Files left out of a partial export do not change the status.
    return exitOk;
}

int summarizeSeries(const fs::path& programDir, const fs::path& given, std::ostream& out,
                    std::ostream& err) {
    BatchError error;
    fs::path folder;
    if (!folderOf(programDir, given, folder, error))
        return reportFailure(error, err);
    DataFileError damaged;
    // One entry for a plain experiment to be read into; readSweepFacts clears the vector and fills
    // in one per point.
    std::vector<SeriesFacts> series(1);
    const bool sweep = isSweepFolder(folder);
    // All facts are read before anything is printed, so a damaged file gives an error and not half
    // a summary.
    if (!(sweep ? readSweepFacts(folder, series, damaged)
                : readSeriesFacts(folder, series.front(), damaged)))
        return reportFailure({exitUnreadable, damaged.message()}, err);
    out << "experiment " << printable(folder.string()) << '\n';
    for (const SeriesFacts& facts : series) {
        if (sweep)
            printPointTitle(out, facts);
        printSeries(out, facts);
    }
    // Comes after the printing: when the tables fail, the summary has been shown and the status
    // still tells of the failure.
    if (!writeTables(folder, error, nullptr, {false, RunTablesUse::keptWhenCurrent}))
        return reportFailure(error, err);
    return exitOk;
}

int makeTablesAfterRun(const std::vector<EndedRuns>& experiments, int runsPerSeries, bool arrayTask,
                       int status, std::ostream& out, std::ostream& err) {
    BatchError error;
    // The tables of the runs themselves come first and do not wait for other processes. all_of
    // stops at the first failure, so `error` keeps that one; an empty list counts as written.
    bool written = std::all_of(experiments.begin(), experiments.end(), [&](const EndedRuns& e) {
        return writeTablesOfRuns(e.directory, e.runs, error);
    });
    // The first experiment stands for all: those of one call have to be points of the same sweep,
    // or belong to none.
    const std::optional<fs::path> sweep =
        experiments.empty() ? std::nullopt : sweepOf(experiments.front().directory);
    if (written && sweep)
        written = writeTablesOfPoints(*sweep, experiments, runsPerSeries, arrayTask, error, out);
    else if (written)
        written = std::all_of(experiments.begin(), experiments.end(), [&](const EndedRuns& e) {
            return writeTablesOfSeries(e, runsPerSeries, arrayTask, error, out);
        });
    // A status that already tells of a failed run is kept. A failure of the tables is reported in
    // any case but replaces the status only when that was exitOk.
    if (written)
        return status;
    reportFailure(error, err);
    return status == exitOk ? error.status : status;
}

} // namespace volmi::batch
