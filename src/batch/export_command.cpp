/*
 * Makes tables and printed summaries from the files of an experiment or sweep folder. The two
 * commands resolve their folder through folderOf, which also rejects other folders, and then
 * branch on isSweepFolder: a sweep is handled as a list of series, an experiment as a single one.
 * makeTablesAfterRun skips that check and may step up from a point to its sweep. Errors travel as
 * a BatchError to reportFailure, whose result is the commands' exit status.
 */
#include "batch/export_command.h"

#include "batch/run_series.h"
#include "batch/summary.h"
#include "batch/sweep_tables.h"
#include "batch/tidy_tables.h"
#include "foundations/text_utils.h"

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

// Labour indices are printed twice for each run, with all tasks and without idleTask, then
// likewise for the pooled runs. Runs without labour counts still appear in the summary table.
void printSeries(std::ostream& out, const SeriesFacts& facts) {
    std::vector<RunSummary> summaries;
    for (const RunFacts& run : facts.runs)
        summaries.push_back(summaryOf(run));
    printSummary(out, summaries);
    for (const RunFacts& run : facts.runs) {
        if (!run.labour)
            continue;
        const std::string title = "run " + std::to_string(run.run);
        printLabour(out, title, labourIndices(*run.labour));
        printLabour(out, title + " without " + idleTask,
                    labourIndices(withoutTask(*run.labour, idleTask)));
    }
    const LabourCounts pooled = pooledLabour(facts);
    // With no worker in any run there is nothing to divide, and the series lines are left out.
    if (pooled.workers.empty())
        return;
    printLabour(out, "series", labourIndices(pooled));
    printLabour(out, "series without " + idleTask, labourIndices(withoutTask(pooled, idleTask)));
}

void printPointTitle(std::ostream& out, const SeriesFacts& facts) {
    // A series without point values gets the default number of SweepPointValues, and no name=value
    // pairs follow.
    out << "point " << facts.point.value_or(SweepPointValues{}).point << " ("
        << printable(facts.folder.filename().string()) << ")";
    if (facts.point)
        for (const auto& [name, value] : facts.point->values)
            out << ' ' << printable(name) << '=' << printable(value);
    out << '\n';
}

bool writeTables(const fs::path& folder, BatchError& error) {
    return isSweepFolder(folder) ? writeSweepTables(folder, error)
                                 : writeExperimentTables(folder, error);
}

// The folder whose tables a run changes: its experiment's, or the whole
// sweep's when the experiment is one of its points, whether the sweep ran
// it or `run` went on with the point alone.
fs::path tabledFolder(const fs::path& experiment) {
    std::optional<SweepPointValues> point;
    DataFileError damaged;
    // A failed reading counts as "not a point": the experiment's own tables are made and `damaged`
    // is dropped.
    const bool isPoint = sweepPointOf(experiment, point, damaged) && point;
    return isPoint ? experiment.parent_path() : experiment;
}

} // namespace

int exportTables(const fs::path& programDir, const fs::path& given, std::ostream& out,
                 std::ostream& err) {
    BatchError error;
    fs::path folder;
    if (!folderOf(programDir, given, folder, error))
        return reportFailure(error, err);
    if (!writeTables(folder, error))
        return reportFailure(error, err);
    out << "tables written in " << printable(folder.string()) << '\n';
    return exitOk;
}

int summarizeSeries(const fs::path& programDir, const fs::path& given, std::ostream& out,
                    std::ostream& err) {
    BatchError error;
    fs::path folder;
    if (!folderOf(programDir, given, folder, error))
        return reportFailure(error, err);
    DataFileError damaged;
    // Starts with one element so that series.front() exists for a plain experiment.
    std::vector<SeriesFacts> series(1);
    const bool sweep = isSweepFolder(folder);
    // Everything is read before the first line is printed, so an unreadable folder leaves `out`
    // empty.
    if (!(sweep ? readSweepFacts(folder, series, damaged)
                : readSeriesFacts(folder, series.front(), damaged)))
        return reportFailure({exitUnreadable, damaged.message()}, err);
    out << "experiment " << printable(folder.string()) << '\n';
    for (const SeriesFacts& facts : series) {
        if (sweep)
            printPointTitle(out, facts);
        printSeries(out, facts);
        // In a sweep, each point's tables are written into its own folder right after it is
        // printed, and the sweep's own follow the loop. A failed write ends the command, with the
        // earlier points already printed and written.
        if (sweep && !writeRunAndSeriesTables(facts.folder, {facts}, error))
            return reportFailure(error, err);
    }
    if (!writeRunAndSeriesTables(folder, series, error))
        return reportFailure(error, err);
    return exitOk;
}

// The tables are attempted whatever `status` is, and their failure is always reported. It becomes
// the exit status only over exitOk, so a failed run keeps its own status.
int makeTablesAfterRun(const fs::path& folder, int status, std::ostream& err) {
    BatchError error;
    if (writeTables(tabledFolder(folder), error))
        return status;
    reportFailure(error, err);
    return status == exitOk ? error.status : status;
}

} // namespace volmi::batch
