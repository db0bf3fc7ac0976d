#pragma once
// Several runs of a series at once, each in a process of its own.
#include "batch/run_series.h"

#include <functional>
#include <optional>
#include <vector>

namespace volmi::batch {

// Runs `plan.runs` in at most `jobs` child processes at a time; each child
// runs one run with runOne. Answers the summaries in run order, or the first
// error. `onRunDone` is called in the parent as each run ends.
std::optional<std::vector<RunSummary>> runInProcesses(
    const SeriesPlan& plan, int jobs, BatchError& error,
    const std::function<void(const RunSummary&)>& onRunDone);

} // namespace volmi::batch
