#pragma once
// Several runs of a series at once, each in a process of its own.
#include "batch/progress.h"
#include "batch/run_series.h"

#include <optional>
#include <vector>

namespace volmi::batch {

// Runs `plan.runs` in at most `jobs` child processes at a time; each child
// runs one run with runOne and tells the cycle it has reached as it goes.
// Children end when this process dies. When a signal asks to stop (here or
// in a child), no run starts any more and the running ones are stopped.
// Answers the summaries in run order, or the first error; `progress` (may be
// null) follows the runs.
std::optional<std::vector<RunSummary>> runInProcesses(const SeriesPlan& plan, int jobs,
                                                      BatchError& error, Progress* progress);

} // namespace volmi::batch
