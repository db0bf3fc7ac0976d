#pragma once
// One point of the demography window's charts: the time, the five counts and
// how the workers share out their current tasks.
#include "shell/watch/demography_bars.h"

#include <string>
#include <utility>
#include <vector>

namespace volmi {

class Scheduler;

// The share name of a worker that runs no task.
extern const std::string noTaskName;

struct ColonySample {
    long time;  // globalTime
    double day; // time in simulated days
    DemographyCounts counts;
    // (task name, share of the workers running it), by name; empty without
    // workers. The shares add up to 1.
    std::vector<std::pair<std::string, double>> taskShares;
};

ColonySample takeColonySample(const Scheduler& scheduler, long time);

// What a new sample does to the charts, after the last one taken (none
// before the first).
enum class SampleStep {
    startOver,   // the time went back: a new run
    append,      // a later time
    replaceLast, // the same time, another colony: agents placed or taken away
    skip,        // the same time and the same colony
};
SampleStep sampleStep(const ColonySample* last, const ColonySample& now);

} // namespace volmi
