#pragma once
// Progress of a series on the error stream: runs done, the cycle of the run
// in hand, cycles per second and the time left; silent when quiet.
#include <chrono>
#include <string>

namespace volmi::batch {

class Progress {
public:
    Progress(bool quiet, int runs, long cyclesPerRun);

    void startRun(int run);
    // After each cycle; writes at most a few lines per second.
    void cycle(long cycle);
    void runDone();
    void finish();

private:
    void report(long cycle, bool force);

    bool quiet_;
    int runs_;
    int done_ = 0;
    int run_ = 0;
    long cyclesPerRun_; // 0 when unknown (until the queen's death)
    long cyclesDone_ = 0;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastReport_;
};

} // namespace volmi::batch
