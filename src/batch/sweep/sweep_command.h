#pragma once
// volmi-batch sweep: the series of a seed or predefined file at every point
// of a grid of species values, of a design file or of a sample. Point i is an experiment of its own,
// exp/NAME/pNNN/, with its seed (the file's, its species changed), its runs'
// files and its manifest; exp/NAME/sweep.csv records the grid. The runs of
// all points share one pool of processes. Replicate r of every point runs
// with the seed of run r of the series seed, as `run` of that point would:
// points are compared on common random numbers.
#include "batch/series/run_series.h"
#include "batch/sweep/sweep_design.h"

#include <string>
#include <vector>

namespace volmi::batch {

struct SweepOptions {
    SeriesOptions series;              // as for run; onlyRun counts over all points
    DesignOptions design; // --set, --design, --sample
    int jobs = 1;
    bool quiet = false;
    std::vector<std::string> commandLine; // kept in the sweep's commands.txt
};

// Runs the sweep; the program is started (trace, series seed in
// options.series.seed) and the signals are caught. Answers the exit status.
int runSweep(const SweepOptions& options);

} // namespace volmi::batch
