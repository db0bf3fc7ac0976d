#pragma once
// The end of a series or a sweep: the table printed, one line per run, and
// what stopped runs before their end.
#include "batch/series/run_series.h"

#include <ostream>
#include <string>
#include <vector>

namespace volmi::batch {

void printSummary(std::ostream& out, const std::vector<RunSummary>& summaries);
// The division-of-labour indices of each run that recorded task frequencies
// (over its last nine tenths), and of the runs pooled when there are several.
void printLabourReport(std::ostream& out, const std::vector<RunSummary>& summaries);

// A run that ended, as the end of the tool names it.
struct EndedRun {
    std::string experiment; // trial, or trial/p002
    std::string label;      // "3" in a series, "p002 run 3" in a sweep
    RunSummary summary;
};

// Says on the error stream which runs a write failure or a signal stopped,
// and how to go on with the `what` ("series", "sweep"); answers the exit
// status.
int reportStops(const std::vector<EndedRun>& runs, const std::string& what);

} // namespace volmi::batch
