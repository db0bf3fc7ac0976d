/*
 * Turns the scheduler's present state into one chart point and decides what that point does to the
 * charts. The workers are tallied by task name and divided by their total, while the class counts
 * come from demographyCounts. A new sample is compared with the last by time first and by contents
 * only when the times are equal.
 */
#include "shell/watch/colony_sample.h"

#include "colony/species/species.h"
#include "kernel/agent.h"
#include "kernel/scheduler.h"
#include "shell/simulation/time_texts.h"

#include <map>

namespace volmi {

const std::string noTaskName = "no task";

namespace {

// Workers by current task name, over the agents countActiveAgents counts.
std::map<std::string, int> workersByTask(const Scheduler& scheduler) {
    // The map keeps the names sorted, so the shares of two samples can be compared entry by entry.
    std::map<std::string, int> workers;
    if (!the_Species)
        return workers;
    const std::string& workerClass = the_Species->antClass.str();
    for (const TNewCollection<Agent>* list : {&scheduler.addedAgents, &scheduler.activeAgents})
        for (const Agent* agent : *list) {
            if (agent->myClass() != workerClass)
                continue;
            const auto* kernel = dynamic_cast<const TKernelAgent*>(agent);
            const Task* task = kernel ? kernel->currentTask : nullptr;
            ++workers[task ? task->name.str() : noTaskName];
        }
    return workers;
}

} // namespace

ColonySample takeColonySample(const Scheduler& scheduler, long time) {
    ColonySample sample{
        time, static_cast<double>(time) / cyclesPerDay, demographyCounts(scheduler), {}};
    const std::map<std::string, int> workers = workersByTask(scheduler);
    int total = 0;
    for (const auto& [task, count] : workers)
        total += count;
    // Without workers the map is empty, so the loop never divides by a total of 0. Three workers
    // on one task and one on another give 0.75 and 0.25.
    for (const auto& [task, count] : workers)
        sample.taskShares.emplace_back(task, static_cast<double>(count) / total);
    return sample;
}

SampleStep sampleStep(const ColonySample* last, const ColonySample& now) {
    if (!last || now.time > last->time)
        return SampleStep::append;
    if (now.time < last->time)
        return SampleStep::startOver;
    // Exact comparison of the shares works because equal tallies give equal quotients.
    const bool same = now.counts == last->counts && now.taskShares == last->taskShares;
    return same ? SampleStep::skip : SampleStep::replaceLast;
}

} // namespace volmi
