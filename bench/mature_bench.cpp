// Cost of whole cycles of the mature colony (bench/mature/: the bundled
// private/mature.exp as it was when its figures were first taken, kept apart
// so that a redesign of the bundled colony does not change what is timed),
// headless, from the start of its run with seed 5: the time per cycle of its
// first cycles and of the whole stretch, the median of the rounds. Only the
// core's long-standing interface is used, so that scripts/bench-compare.sh
// can build it against an older commit.
//
//   mature_bench [--rounds N] [--start S] [--cycles C]
#include "colony/species/species.h"
#include "experiments/manager/environment_agents.h"
#include "experiments/manager/exp_manager.h"
#include "foundations/display.h"
#include "foundations/random.h"
#include "foundations/trace.h"
#include "kernel/global_time.h"
#include "kernel/simulation.h"
#include "kernel/tasks/stimulus.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace volmi::bench {
namespace {

const std::filesystem::path matureFile = VOLMI_BENCH_MATURE;

struct Run {
    double startSeconds = 0; // per cycle, over the first cycles
    double wholeSeconds = 0; // per cycle, over the whole stretch
};

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

Run timeRun(long start, long cycles) {
    setRandomSeed(5);
    globalTime = 0;
    The_Display = TDisplay{};
    the_Species = std::make_unique<TSpecies>();
    The_Manager = std::make_unique<TExpManager>();
    if (!The_Manager->initialPredefinedFile(matureFile)) {
        std::fprintf(stderr, "cannot load %s\n", matureFile.c_str());
        std::exit(1);
    }
    addEnvirAgents();
    Run run;
    const auto begin = std::chrono::steady_clock::now();
    for (long i = 0; i < cycles; ++i) {
        The_Simulation->run();
        if (i + 1 == start)
            run.startSeconds = secondsSince(begin) / static_cast<double>(start);
    }
    run.wholeSeconds = secondsSince(begin) / static_cast<double>(cycles);
    delete The_Simulation;
    The_Simulation = nullptr;
    The_Manager.reset();
    return run;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

long option(int argc, char** argv, const char* name, long fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return std::atol(argv[i + 1]);
    return fallback;
}

} // namespace
} // namespace volmi::bench

int main(int argc, char** argv) {
    using namespace volmi::bench;
    const long rounds = option(argc, argv, "--rounds", 3);
    const long cycles = option(argc, argv, "--cycles", 200000);
    const long start = std::min(option(argc, argv, "--start", 20000), cycles);
    // The trace goes to a folder of its own, removed at the end.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("volmi-mature-bench." + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    volmi::startTrace(dir);
    volmi::initDefaultStimulus();
    std::vector<double> first, whole;
    for (long round = 0; round < rounds; ++round) {
        const Run run = timeRun(start, cycles);
        first.push_back(run.startSeconds);
        whole.push_back(run.wholeSeconds);
    }
    std::printf("mature colony, seed 5, median of %ld rounds\n", rounds);
    std::printf("mature_start %.3f us/cycle (cycles 1 to %ld)\n", median(first) * 1e6, start);
    std::printf("mature_run %.3f us/cycle (cycles 1 to %ld)\n", median(whole) * 1e6, cycles);
    std::filesystem::remove_all(dir);
}
