/*
 * Counts the cycles and ended runs of a series and shows them on stderr. A job enters running_
 * when it starts and leaves it when it ends, its cycles then moving to cyclesOfEndedRuns_, so that
 * cyclesDone() counts none twice. On a terminal, tick() limits how often report() rewrites the
 * line, and finish() closes it with a newline.
 */
#include "batch/series/progress.h"

#include <unistd.h>

#include <cstdio>
#include <utility>

namespace volmi::batch {

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

} // namespace

Progress::Progress(bool quiet, std::vector<std::string> names, long firstCycle, long lastCycle)
    : quiet_(quiet), terminal_(isatty(STDERR_FILENO) != 0), names_(std::move(names)),
      firstCycle_(firstCycle), lastCycle_(lastCycle), start_(Clock::now()), lastReport_(start_) {}

void Progress::runStarted(std::size_t job) {
    running_[job] = firstCycle_;
    tick();
}

void Progress::runCycle(std::size_t job, long cycle) {
    running_[job] = cycle;
    // Spares a look at the clock for most cycles of a run in this process.
    if ((cycle & 255) == 0)
        tick();
}

void Progress::runEnded(std::size_t job, const RunSummary& summary) {
    ++ended_;
    running_.erase(job);
    // Only cycles done in this series count: a run going from 1000 to 5000 adds 4000.
    cyclesOfEndedRuns_ += summary.cycles - firstCycle_;
    if (quiet_)
        return;
    if (terminal_) {
        report();
        return;
    }
    std::fprintf(stderr, "%s ended at cycle %ld (%s); %d of %zu runs ended\n", names_[job].c_str(),
                 summary.cycles, summary.reason.c_str(), ended_, names_.size());
    std::fflush(stderr);
}

void Progress::tick() {
    // The first call reports at once, without waiting for a second to pass.
    if (!quiet_ && terminal_ && (!reported_ || secondsSince(lastReport_) >= 1.0))
        report();
}

long Progress::cyclesDone() const {
    long done = cyclesOfEndedRuns_;
    for (const auto& [run, cycle] : running_)
        done += cycle - firstCycle_;
    return done;
}

void Progress::report() {
    reported_ = true;
    lastReport_ = Clock::now();
    const double elapsed = secondsSince(start_);
    const long done = cyclesDone();
    std::fprintf(stderr, "\rruns ended %d/%zu, running %zu, %ld cycles", ended_, names_.size(),
                 running_.size(), done);
    // The rate of the first instants, loading included, says nothing yet.
    const double rate = elapsed >= 1.0 ? done / elapsed : 0;
    if (rate > 0)
        std::fprintf(stderr, ", %.0f cycles/s", rate);
    if (lastCycle_ > 0 && rate > 0) {
        // Two runs from 0 to 1000 with 500 cycles done leave 1500; at 100 cycles/s that is 15 s.
        const double left =
            static_cast<double>(lastCycle_ - firstCycle_) * static_cast<double>(names_.size()) -
            done;
        std::fprintf(stderr, ", about %.0f s left", left > 0 ? left / rate : 0.0);
    }
    // The carriage return erases nothing, so the spaces cover the end of a slightly longer line
    // before.
    std::fprintf(stderr, "   ");
    std::fflush(stderr);
}

void Progress::finish() {
    if (!quiet_ && terminal_ && reported_)
        std::fprintf(stderr, "\n");
}

} // namespace volmi::batch
