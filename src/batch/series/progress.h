#pragma once
// Progress of a series on the error stream. On a terminal, one line
// refreshed about once a second: runs ended, runs running, the cycles done
// over all runs, cycles per second and the time left. Otherwise one line per
// run that ends. Silent when quiet. Runs are known by their number in the
// list of runs to run (a sweep's list holds the runs of all its points).
#include "batch/series/run_series.h"

#include <chrono>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace volmi::batch {

class Progress {
public:
    // `names` name the runs to run ("run 3", "p002 run 3"); every run goes
    // from `firstCycle` to `lastCycle` (0 when unknown: until the queen's
    // death).
    Progress(bool quiet, std::vector<std::string> names, long firstCycle, long lastCycle);

    void runStarted(std::size_t job);
    // The cycle a running run has reached; refreshes the line at most once
    // a second.
    void runCycle(std::size_t job, long cycle);
    void runEnded(std::size_t job, const RunSummary& summary);
    // Refreshes the line when a second has passed since the last time.
    void tick();
    void finish();

private:
    long cyclesDone() const;
    void report();

    bool quiet_;
    bool terminal_;
    std::vector<std::string> names_;
    int ended_ = 0;
    long firstCycle_;
    long lastCycle_;
    long cyclesOfEndedRuns_ = 0;
    std::map<std::size_t, long> running_; // the cycle each running run has reached
    bool reported_ = false;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastReport_;
};

} // namespace volmi::batch
