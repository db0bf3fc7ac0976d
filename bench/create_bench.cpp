// Cost of making an experiment's seed with volmi-batch create, per worker
// placed, for colonies of 10 000, 20 000 and 40 000 workers at random places
// of the reference nest (the food supply adds three items per adult): a
// making that grows linearly with the colony keeps the same cost per worker.
// The median of the rounds is printed.
//
//   create_bench [--rounds N] [--only WORKERS]
#include "reference_colony.h"

#include "batch/experiment/create_experiment.h"
#include "experiments/situation/situation_state.h"
#include "foundations/temp_dir.h"
#include "foundations/trace.h"
#include "kernel/tasks/stimulus.h"

#include <cstdio>

namespace volmi::bench {
namespace {

namespace fs = std::filesystem;

// Seconds to make the seed of a colony of that many workers.
double timeCreate(int workers) {
    test::TempDir dir;
    fs::create_directories(dir.path() / "exp");
    volmiDir = dir.path();
    batch::CreateOptions options;
    options.programDir = dir.path();
    options.species = fs::path(referenceDir) / "colony.spc";
    options.nest = fs::path(referenceDir) / "colony.nst";
    options.name = "big";
    options.seed = 5;
    for (int left = workers; left > 0; left -= batch::maxPlacementCount) {
        batch::Placement placement;
        batch::parsePlacement("worker*" + std::to_string(std::min(left, batch::maxPlacementCount)),
                              placement);
        options.placements.push_back(placement);
    }
    batch::BatchError error;
    const auto start = std::chrono::steady_clock::now();
    const bool made = batch::createExperiment(options, error).has_value();
    const double seconds = secondsSince(start);
    destroySimulation();
    if (!made)
        std::fprintf(stderr, "create_bench: %s\n", error.message.c_str());
    return seconds;
}

} // namespace
} // namespace volmi::bench

int main(int argc, char** argv) {
    using namespace volmi::bench;
    const long rounds = option(argc, argv, "--rounds", 3);
    volmi::initDefaultStimulus();
    std::printf("median of %ld rounds\n", rounds);
    if (const long only = option(argc, argv, "--only", 0)) {
        std::printf("create_%ld %.3f s\n", only, timeCreate(static_cast<int>(only)));
        return 0;
    }
    for (int workers : {10000, 20000, 40000}) {
        std::vector<double> times;
        for (long round = 0; round < rounds; ++round)
            times.push_back(timeCreate(workers));
        std::printf("create_%d %.3f s, %.1f us/worker\n", workers, median(times),
                    median(times) / workers * 1e6);
    }
    return 0;
}
