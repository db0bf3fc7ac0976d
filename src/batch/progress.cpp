#include "batch/progress.h"

#include <cstdio>

namespace volmi::batch {

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

} // namespace

Progress::Progress(bool quiet, int runs, long cyclesPerRun)
    : quiet_(quiet), runs_(runs), cyclesPerRun_(cyclesPerRun), start_(Clock::now()),
      lastReport_(start_) {}

void Progress::startRun(int run) { run_ = run; }

void Progress::cycle(long cycle) {
    ++cyclesDone_;
    if ((cycle & 255) == 0) report(cycle, false);
}

void Progress::runDone() {
    ++done_;
    report(-1, true);
}

void Progress::report(long cycle, bool force) {
    if (quiet_) return;
    if (!force && secondsSince(lastReport_) < 0.5) return;
    lastReport_ = Clock::now();
    const double elapsed = secondsSince(start_);
    const double rate = elapsed > 0 ? cyclesDone_ / elapsed : 0;
    std::fprintf(stderr, "\rruns done %d/%d", done_, runs_);
    if (cycle >= 0) std::fprintf(stderr, "  run %d cycle %ld", run_, cycle);
    std::fprintf(stderr, "  %.0f cycles/s", rate);
    if (cyclesPerRun_ > 0 && rate > 0) {
        const double left = static_cast<double>(cyclesPerRun_) * runs_ - cyclesDone_;
        std::fprintf(stderr, "  about %.0f s left", left > 0 ? left / rate : 0.0);
    }
    std::fprintf(stderr, "   ");
    std::fflush(stderr);
}

void Progress::finish() {
    if (!quiet_) std::fprintf(stderr, "\n");
}

} // namespace volmi::batch
