#pragma once
// The runs to run, of one experiment or of all the points of a sweep: one
// after the other in this process, or several at once, each in a process of
// its own.
#include "batch/series/progress.h"
#include "batch/series/run_series.h"

#include <optional>
#include <string>
#include <vector>

namespace volmi::batch {

// One run of one experiment's plan.
struct RunJob {
    const SeriesPlan* plan = nullptr;
    int run = 0;
};

// The runs of a plan, in its order.
std::vector<RunJob> jobsOf(const SeriesPlan& plan);

// What each job's run answered, by job; none for a job that a signal kept
// from starting.
using JobSummaries = std::vector<std::optional<RunSummary>>;

// Runs the jobs with runOne: in this process when `processes` is 1 or there
// is one job, else in at most `processes` child processes at a time, which
// tell the cycle they have reached as they go and end when this process
// dies. When a signal asks to stop (here or in a child), no run starts any
// more and the running ones are stopped. Answers the summaries, or the
// first error; `progress` follows the runs by their place in `jobs`.
std::optional<JobSummaries> runJobs(const std::vector<RunJob>& jobs, int processes,
                                    BatchError& error, Progress& progress);

} // namespace volmi::batch
