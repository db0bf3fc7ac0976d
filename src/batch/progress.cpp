/*
 * Turns the cycle numbers that runs report into a count of work done, a speed and an estimate of
 * the time left. runCycle and runEnded feed the counts; report reads them and writes the line,
 * either through tick, which spaces the refreshes out, or at once when a run ends. finish comes
 * last and closes the line.
 */
#include "batch/progress.h"

#include <unistd.h>

#include <cstdio>

namespace volmi::batch {

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

} // namespace

Progress::Progress(bool quiet, int runs, long cyclesPerRun)
    : quiet_(quiet), terminal_(isatty(STDERR_FILENO) != 0), runs_(runs),
      cyclesPerRun_(cyclesPerRun), start_(Clock::now()), lastReport_(start_) {}

void Progress::runCycle(int run, long cycle) {
    // try_emplace leaves an existing stretch alone, so `first` stays the first cycle told: 1000,
    // then 1255, count as 256 cycles.
    auto [at, added] = running_.try_emplace(run, Stretch{cycle, cycle});
    at->second.last = cycle;
    if (added || (cycle & 255) == 0)
        tick();
}

void Progress::runEnded(const RunSummary& summary) {
    ++ended_;
    const auto at = running_.find(summary.run);
    if (at != running_.end()) {
        // The cycles move from the map to the total, so cyclesDone counts them once.
        cyclesOfEndedRuns_ += at->second.last - at->second.first + 1;
        running_.erase(at);
    }
    if (quiet_)
        return;
    if (terminal_) {
        report();
        return;
    }
    std::fprintf(stderr, "run %d ended at cycle %ld (%s); %d of %d runs ended\n", summary.run,
                 summary.cycles, summary.reason.c_str(), ended_, runs_);
    std::fflush(stderr);
}

void Progress::tick() {
    if (!quiet_ && terminal_ && (!reported_ || secondsSince(lastReport_) >= 1.0))
        report();
}

long Progress::cyclesDone() const {
    long done = cyclesOfEndedRuns_;
    for (const auto& [run, stretch] : running_)
        done += stretch.last - stretch.first + 1;
    return done;
}

void Progress::report() {
    reported_ = true;
    lastReport_ = Clock::now();
    const double elapsed = secondsSince(start_);
    const long done = cyclesDone();
    const double rate = elapsed > 0 ? done / elapsed : 0;
    std::fprintf(stderr, "\rruns ended %d/%d, running %zu, %ld cycles, %.0f cycles/s", ended_,
                 runs_, running_.size(), done, rate);
    if (cyclesPerRun_ > 0 && rate > 0) {
        // With 4 runs of 1000 cycles, 1000 done at 500 a second, 3000 / 500 gives 6 s.
        const double left = static_cast<double>(cyclesPerRun_) * runs_ - done;
        std::fprintf(stderr, ", about %.0f s left", left > 0 ? left / rate : 0.0);
    }
    // The blanks cover the end of a slightly longer line written before.
    std::fprintf(stderr, "   ");
    std::fflush(stderr);
}

void Progress::finish() {
    if (!quiet_ && terminal_ && reported_)
        std::fprintf(stderr, "\n");
}

} // namespace volmi::batch
