/*
 * Prints how the runs of a series or sweep ended and works out the exit status. The tables on the
 * output stream come straight from the run summaries, while the labour report reads each run's
 * task frequency file again. reportStops() compares the summaries with the manifests on disk, so
 * it has to be called after the runs have added their rows.
 */
#include "batch/series/summary.h"

#include "batch/series/interruption.h"
#include "batch/tables/labour_division.h"
#include "batch/experiment/manifest.h"
#include "experiments/manager/exp_manager.h"
#include "foundations/text_utils.h"

#include <cstdio>
#include <iostream>
#include <map>

namespace volmi::batch {

namespace {

bool hasDominanceQueens(const std::vector<RunSummary>& summaries) {
    // A spread of 0 means no laying intervals, so such a run does not call for the second table;
    // once another run does, it still gets a line there.
    for (const RunSummary& s : summaries)
        if (s.intervalSpread > 0) return true;
    return false;
}

} // namespace

void printSummary(std::ostream& out, const std::vector<RunSummary>& summaries) {
    char line[160];
    // The column widths must match those of the row format below. The 11 characters for the ending
    // just fit "cycle limit", "interrupted" and "write error".
    std::snprintf(line, sizeof line, "%5s %10s %-11s %6s %7s %7s %6s %5s\n", "run", "cycles",
                  "ended", "queens", "workers", "cocoons", "larvae", "eggs");
    out << line;
    for (const RunSummary& s : summaries) {
        std::snprintf(line, sizeof line, "%5d %10ld %-11s %6d %7d %7d %6d %5d\n", s.run, s.cycles,
                      printable(s.reason).c_str(), s.queens, s.workers, s.cocoons, s.larvae, s.eggs);
        out << line;
    }
    if (!hasDominanceQueens(summaries)) return;
    out << "  run fecondated queens, laying intervals longest/shortest\n";
    for (const RunSummary& s : summaries) {
        std::snprintf(line, sizeof line, "%5d %10d %10.2f\n", s.run, s.fecondated, s.intervalSpread);
        out << line;
    }
}

void printLabourReport(std::ostream& out, const std::vector<RunSummary>& summaries) {
    LabourCounts series;
    int pooled = 0;
    for (const RunSummary& s : summaries) {
        if (s.taskFrequencyFile.empty())
            continue;
        // The first tenth of the run is given as the part to leave out: 625000 cycles give 62500.
        // A file that yields no counts is passed over and does not enter the pool.
        std::optional<LabourCounts> counts =
            readTaskFrequencies(s.taskFrequencyFile, s.cycles / 10, s.run);
        if (!counts)
            continue;
        printLabour(out, "run " + std::to_string(s.run), labourIndices(*counts));
        pool(series, *counts);
        ++pooled;
    }
    // The series indices come from the summed counts, not from averaging the runs' indices. With a
    // single run they would only repeat its own line.
    if (pooled > 1)
        printLabour(out, "series", labourIndices(series));
}

namespace {

// "2 (write error; no manifest row), 3 (write error)": the runs that did not
// end as asked, or whose end the manifest does not hold, so that --resume
// runs them again. Interrupted runs are said apart.
std::string runsNotMade(const std::vector<EndedRun>& runs) {
    std::map<std::string, std::map<int, ManifestRow>> manifests;
    std::string list;
    for (const EndedRun& run : runs) {
        const RunSummary& s = run.summary;
        // Runs of one experiment share a manifest, so it is read only when its name is first met.
        auto [manifest, fresh] = manifests.try_emplace(run.experiment);
        if (fresh)
            manifest->second = readManifest(TExpManager::expDir() / run.experiment);
        const auto row = manifest->second.find(s.run);
        // A row alone is not enough: one left by an earlier attempt with another ending does not
        // record this run.
        const bool recorded = row != manifest->second.end() && row->second.ended == s.reason;
        if (recorded && (hasEnded(s.reason) || s.reason == endedByInterruption))
            continue;
        // The list opens with a space because the caller puts it right after a colon; an empty
        // list means there is nothing to report.
        list += (list.empty() ? " " : ", ") + printable(run.label) + " (" + s.reason +
                (recorded ? ")" : "; no manifest row)");
    }
    return list;
}

} // namespace

int reportStops(const std::vector<EndedRun>& runs, const std::string& what) {
    int status = exitOk;
    std::string interrupted;
    for (const EndedRun& run : runs) {
        const RunSummary& s = run.summary;
        if (s.reason == endedByInterruption)
            interrupted += (interrupted.empty() ? " " : ", ") + run.label;
        if (s.failure.empty())
            continue;
        std::cerr << "volmi-batch: run " << s.run << " of " << printable(run.experiment)
                  << " stopped: " << printable(s.failure) << '\n';
        // One failed write is enough to set this status, and later runs that ended well do not
        // reset it.
        status = exitWriteError;
    }
    if (const std::string unmade = runsNotMade(runs); !unmade.empty())
        std::cerr << "volmi-batch: runs of the " << what << " not made:" << unmade
                  << "; the same command with --resume makes them\n";
    if (stopSignal() == 0)
        return status;
    std::cerr << "volmi-batch: interrupted by signal " << stopSignal()
              << "; runs stopped:" << (interrupted.empty() ? " none" : interrupted)
              << " (\"interrupted\" in the manifest); run the same command with --resume to "
                 "complete the "
              << what << '\n';
    // A signal takes precedence over a write error in the status, though both are reported: SIGINT
    // gives 128 + 2 = 130.
    return 128 + stopSignal();
}

} // namespace volmi::batch
