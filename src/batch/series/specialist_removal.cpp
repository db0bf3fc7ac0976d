/*
 * Tallies which task each worker does, cycle by cycle, and at a set cycle takes out of the nest
 * the workers given most to one task. The text form of a removal is read and written here too, and
 * its task checked against the loaded species. afterCycle() drives the run-time part: it adds to a
 * table indexed by worker and by task number, then ranks the workers from that table. A skipped
 * call loses that cycle's tally, and skipping the removal cycle loses the removal itself, since
 * the cycle is compared for equality.
 */
#include "batch/series/specialist_removal.h"

#include "colony/moving_agent.h"
#include "colony/species/species.h"
#include "foundations/text_utils.h"
#include "kernel/places/agents_place.h"
#include "kernel/global_time.h"
#include "kernel/scheduler.h"
#include "kernel/tasks/task.h"

#include <algorithm>

namespace volmi::batch {
namespace {

const std::string idleTask = "default";
const std::string workerType = "ant";

// The worker agents of the run, in the scheduler's order.
std::vector<TMovingAgent*> workers() {
    std::vector<TMovingAgent*> found;
    // Only indices above 0 pass, because count() uses the index as a row number and a negative one
    // cast to size_t would ask for a huge table.
    for (Agent* agent : The_Scheduler->activeAgents)
        if (agent->myType() == workerType && agent->myIndex() > 0)
            if (auto* worker = dynamic_cast<TMovingAgent*>(agent))
                found.push_back(worker);
    return found;
}

// Takes a worker out of the nest as a death does, so that the scheduler
// destroys it at the start of the next cycle; what it carries is put down
// on its place first, so that the brood and food stay in the nest.
void takeOut(TMovingAgent& worker) {
    int mark = 0;
    worker.primReplace(TKey(), mark, 1, 0);
    reportDeath(worker, DeathCause::removed, worker.place);
    if (worker.place)
        worker.place->removeAgent(&worker);
    worker.isDead = true;
    The_Scheduler->unMount(&worker);
}

} // namespace

std::optional<SpecialistRemoval> parseSpecialistRemoval(const std::string& text,
                                                        std::string& problem) {
    // Set before the checks so that each early return already carries its reason; only a
    // successful parse clears it.
    problem = "a removal reads like food@625000, food@625000:5 or food@625000:20% "
              "(TASK@CYCLE[:COUNT or :PERCENT%]), not " +
              text;
    const std::size_t at = text.find('@');
    if (at == std::string::npos || at == 0)
        return std::nullopt;
    // Searched from the @ on, so a colon inside the task name stays in the name. In
    // food@625000:20% the @ is at 4 and the colon at 11, so the cycle is the 6 characters from 5.
    const std::size_t colon = text.find(':', at);
    SpecialistRemoval removal;
    removal.task = text.substr(0, at);
    const std::string cycle =
        text.substr(at + 1, colon == std::string::npos ? colon : colon - at - 1);
    if (!parseWhole(cycle, removal.cycle) || removal.cycle < 1)
        return std::nullopt;
    std::string count = colon == std::string::npos ? std::string() : text.substr(colon + 1);
    const bool percent = !count.empty() && count.back() == '%';
    if (percent)
        count.pop_back();
    // Only one field is filled and the other stays 0, which is how the later code tells a count
    // from a percentage. Hence a given number must be at least 1.
    int& number = percent ? removal.percent : removal.count;
    if (colon != std::string::npos &&
        (!parseWhole(count, number) || number < 1 || (percent && number > 100)))
        return std::nullopt;
    problem.clear();
    return removal;
}

std::string removalText(const SpecialistRemoval& removal) {
    std::string text = removal.task;
    text += '@';
    text += std::to_string(removal.cycle);
    if (removal.count > 0)
        text.append(":").append(std::to_string(removal.count));
    if (removal.percent > 0)
        text.append(":").append(std::to_string(removal.percent)).append("%");
    return text;
}

bool workersHaveTask(const SpecialistRemoval& removal, std::string& problem) {
    const auto* tasks =
        the_Species ? the_Species->classTasks.atKey(the_Species->antClass) : nullptr;
    // The idle task is refused even if the class lists it: count() skips it, so no worker could
    // ever be its specialist. Without a loaded species the answer is also false.
    if (removal.task != idleTask && tasks && tasks->atKey(removal.task))
        return true;
    problem =
        "--remove-specialists: the workers of the species have no work task named " + removal.task;
    return false;
}

void SpecialistRemover::afterCycle() {
    if (globalTime > removal_.cycle)
        return;
    // Counting comes before the removal, so the removal cycle itself weighs in the ranking.
    count();
    if (globalTime == removal_.cycle)
        removeSpecialists();
}

// Numbers follow the order in which tasks are first met and are not reassigned, so they stay valid
// as columns of cycles_.
std::size_t SpecialistRemover::taskNumber(const std::string& name) {
    const auto known = std::find(taskNames_.begin(), taskNames_.end(), name);
    if (known != taskNames_.end())
        return static_cast<std::size_t>(known - taskNames_.begin());
    taskNames_.push_back(name);
    return taskNames_.size() - 1;
}

void SpecialistRemover::count() {
    for (TMovingAgent* worker : workers()) {
        if (!worker->currentTask || worker->currentTask->name.str() == idleTask)
            continue;
        const std::size_t task = taskNumber(worker->currentTask->name);
        const auto index = static_cast<std::size_t>(worker->myIndex());
        // Rows and columns grow on demand, so rows differ in length: a row reaches only to the
        // highest task number its worker has done.
        if (cycles_.size() <= index)
            cycles_.resize(index + 1);
        if (cycles_[index].size() <= task)
            cycles_[index].resize(task + 1);
        ++cycles_[index][task];
    }
}

void SpecialistRemover::removeSpecialists() {
    // If no worker has done the task, it gets a new number here, beyond the end of every row, and
    // nobody is chosen.
    const std::size_t target = taskNumber(removal_.task);
    struct Specialist {
        TMovingAgent* worker;
        double share;
    };
    std::vector<Specialist> specialists;
    for (TMovingAgent* worker : workers()) {
        const auto index = static_cast<std::size_t>(worker->myIndex());
        if (index >= cycles_.size() || cycles_[index].size() <= target)
            continue;
        // With tallies 30, 50 and 20 and target 1, the greatest is 50 of 100, so the worker is a
        // specialist with share 0.5.
        const std::vector<long>& tasks = cycles_[index];
        const long most = *std::max_element(tasks.begin(), tasks.end());
        long all = 0;
        for (long c : tasks)
            all += c;
        // The first task of greatest count is the worker's: ties go to the
        // task met first in the run.
        if (most > 0 && std::find(tasks.begin(), tasks.end(), most) - tasks.begin() ==
                            static_cast<std::ptrdiff_t>(target))
            specialists.push_back({worker, static_cast<double>(most) / all});
    }
    // Most specialised first; equal shares by index, so that the choice is
    // the same in every run that reaches the same state.
    std::stable_sort(specialists.begin(), specialists.end(),
                     [](const Specialist& a, const Specialist& b) { return a.share > b.share; });
    std::size_t kept =
        removal_.count > 0 ? static_cast<std::size_t>(removal_.count) : specialists.size();
    // Adding 50 before the division rounds to nearest, halves up: 20% of 7 gives 190 / 100 = 1,
    // and of 8 gives 210 / 100 = 2. A small group can thus round to none.
    if (removal_.percent > 0)
        kept = (specialists.size() * static_cast<std::size_t>(removal_.percent) + 50) / 100;
    // Only ever shrinks the list: growing it would append entries with a null worker, which the
    // loop below dereferences.
    if (specialists.size() > kept)
        specialists.resize(kept);
    for (const Specialist& s : specialists) {
        removed_.push_back(s.worker->myIndex());
        takeOut(*s.worker);
    }
}

} // namespace volmi::batch
