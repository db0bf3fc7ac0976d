#pragma once
// Progress of a series on the error stream. On a terminal, one line
// refreshed about once a second: runs ended, runs running, the cycles done
// over all runs, cycles per second and the time left. Otherwise one line per
// run that ends. Silent when quiet.
#include "batch/run_series.h"

#include <chrono>
#include <map>

namespace volmi::batch {

class Progress {
public:
    // Every run goes from `firstCycle` to `lastCycle` (0 when unknown: until
    // the queen's death).
    Progress(bool quiet, int runs, long firstCycle, long lastCycle);

    void runStarted(int run);
    // The cycle a running run has reached; refreshes the line at most once
    // a second.
    void runCycle(int run, long cycle);
    void runEnded(const RunSummary& summary);
    // Refreshes the line when a second has passed since the last time.
    void tick();
    void finish();

private:
    long cyclesDone() const;
    void report();

    bool quiet_;
    bool terminal_;
    int runs_;
    int ended_ = 0;
    long firstCycle_;
    long lastCycle_;
    long cyclesOfEndedRuns_ = 0;
    std::map<int, long> running_; // the cycle each running run has reached
    bool reported_ = false;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastReport_;
};

} // namespace volmi::batch
