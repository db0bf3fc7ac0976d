/*
 * Checks changes to single numbers of the species and makes them. The form of the name decides the
 * path everywhere: CLASS:TASK.PARAMETER is resolved by taskNumberOf and set directly in the
 * species' tasks and in the tasks that agents hold, while another name is a class variable and
 * goes through the species' own text interface. checkChange has to come before applyChange, which
 * reports no bad name or value; applyChanges keeps that order for a whole list. The last two
 * functions work out which queens' values have to accompany new worker variables, and change no
 * species themselves.
 */
#include "batch/experiment/species_change.h"

#include "batch/sweep/sweep_grid.h"
#include "colony/species/species.h"
#include "foundations/number_format.h"
#include "foundations/text_utils.h"
#include "kernel/agent.h"
#include "kernel/scheduler.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

namespace volmi::batch {

namespace {

// What a task parameter's name points at.
struct TaskNumber {
    TKey cls;
    TKey task;
    const TaskNumberLine* parameter = nullptr; // a parameter of the record
};

// Only for a name that changeableNames gives: CLASS:TASK.PARAMETER.
std::optional<TaskNumber> taskNumberOf(const std::string& name) {
    // "AntAgent:hungryLarva.weight" has its colon at 8 and its last point at 20, so the task is
    // the 11 characters between them. "AntAgent.voracity" has no colon and gives nothing, which
    // callers take to mean a class variable.
    const std::size_t colon = name.find(':');
    const std::size_t point = name.rfind('.');
    if (colon == std::string::npos || point == std::string::npos || point < colon)
        return std::nullopt;
    const std::string parameter = name.substr(point + 1);
    for (const TaskNumberLine& p : taskNumberLines())
        if (p.parameter && parameter == p.keyword)
            return TaskNumber{TKey(name.substr(0, colon)),
                              TKey(name.substr(colon + 1, point - colon - 1)), &p};
    return std::nullopt;
}

// The value as a situation file writes it: the text it reads back.
std::string writtenForm(const SpeciesChange& change) {
    const double value = rvalue(change.value);
    return taskNumberOf(change.name) ? fixed53(value) : propertyValue(value);
}

// Sets `field` to `value`; answers whether it changed.
bool set(float& field, float value) {
    const bool changed = field != value;
    field = value;
    return changed;
}

// The threshold a task starts with goes with its threshold.
bool setInTask(Task& task, const TaskNumberLine& parameter, float value) {
    // set stands before || here and in the loops below, so that a change already found never skips
    // the next assignment.
    bool changed = set(task.*parameter.field, value);
    if (parameter.field == &Task::threshold)
        changed = set(task.initialThreshold, value) || changed;
    return changed;
}

// Agents hold tasks of their own, so setting the species' task does not reach them. Agents of
// another class, or that are no TKernelAgent, are passed over.
bool setInAgents(const TaskNumber& number, float value) {
    bool changed = false;
    for (const TNewCollection<Agent>* list :
         {&The_Scheduler->activeAgents, &The_Scheduler->passiveAgents, &The_Scheduler->addedAgents})
        for (Agent* agent : *list) {
            auto* kernel = dynamic_cast<TKernelAgent*>(agent);
            if (!kernel || TKey(kernel->myClass()) != number.cls)
                continue;
            Task* idle = kernel->tasks ? kernel->tasks->atKey(number.task) : nullptr;
            if (idle)
                changed = setInTask(*idle, *number.parameter, value) || changed;
            // The task in progress is matched by name and set as well as the one in the agent's
            // list. Were both the same object, the second set would find the value in place and
            // report no change.
            if (kernel->currentTask && kernel->currentTask->name == number.task)
                changed = setInTask(*kernel->currentTask, *number.parameter, value) || changed;
        }
    return changed;
}

// Why the species, or a situation file, would not keep the value as given;
// empty when they do. The species holds single-precision numbers (a value
// beyond them reads as 0), and a file writes them in a form of its own.
std::string storageProblem(const SpeciesChange& change) {
    // The range comes first, as the cast to float below is only defined for a value within it.
    const std::optional<double> given = realValue(change.value);
    if (!given || std::fabs(*given) > std::numeric_limits<float>::max())
        return "beyond what a number of the species holds (at most " +
               shortestText(std::numeric_limits<float>::max()) + " either way)";
    const float held = static_cast<float>(*given);
    // Either an equal shortest text or exact equality is enough: 0.5 is held exactly, while
    // 16777217 would become 16777216 and is refused.
    if (shortestText(held) != shortestText(*given) && static_cast<double>(held) != *given)
        return (std::fabs(*given) < std::numeric_limits<float>::min()
                    ? "too near 0 for a number of the species (the nearest it holds is " +
                          shortestText(std::numeric_limits<float>::denorm_min()) + ")"
                    : std::string("more digits than a number of the species holds (about "
                                  "seven significant ones)")) +
               "; it would hold " + shortestText(held);
    // Goes through the written form and back, as saving and loading would. A task's 0.1234 comes
    // back as 0.123 and is refused. Both sides are floats, so the rounding to single precision is
    // not counted as a loss.
    const float kept = rvalue(lastWord(writtenForm(change)));
    if (kept != held)
        return std::string("a situation file keeps ") +
               (taskNumberOf(change.name) ? "a task's numbers with three decimals"
                                          : "a class variable with two significant digits") +
               ", and would read it back as " + shortestText(kept);
    return {};
}

// Gives all class variables as one text, which applyChange compares before and after.
std::string classVariables(const TSpecies& species) {
    std::ostringstream out;
    species.fileOutClassVars(out);
    return out.str();
}

} // namespace

// Only lines marked as parameters are listed, the same test that taskNumberOf makes, so each task
// name given here can be resolved there.
std::vector<std::string> changeableNames(const TSpecies& species) {
    std::vector<std::string> names = knownPropertyNames(species);
    for (const auto& cls : species.classTasks)
        for (const auto& task : *cls.value)
            for (const TaskNumberLine& line : taskNumberLines())
                if (line.parameter)
                    names.push_back(cls.key.str() + ":" + task.key.str() + "." + line.keyword);
    return names;
}

// The name is checked first because taskNumberOf answers nothing for an unknown parameter, which
// would then pass for a class variable.
std::string checkChange(const TSpecies& species, const SpeciesChange& change) {
    const std::vector<std::string> names = changeableNames(species);
    if (std::find(names.begin(), names.end(), change.name) == names.end()) {
        std::string what = quoted(change.name) + " is not a class variable (CLASS.VARIABLE) or "
                                                 "a task parameter (CLASS:TASK.PARAMETER) of "
                                                 "this species";
        const std::string closest = closestOf(names, change.name);
        return closest.empty() ? what : what + "; the closest known name is " + quoted(closest);
    }
    if (!taskNumberOf(change.name)) {
        // The checker takes the "name = value" line that applyChange later hands to addClassVar.
        // Task parameters have no such line and go straight to the storage check.
        const PropertyCheck check =
            PropertyChecker(species).check(change.name + " = " + change.value);
        if (check.error)
            return *check.error;
    }
    if (const std::string problem = storageProblem(change); !problem.empty())
        return change.name + "=" + change.value + ": " + problem;
    return {};
}

bool applyChange(const SpeciesChange& change) {
    if (const std::optional<TaskNumber> number = taskNumberOf(change.name)) {
        const float value = rvalue(change.value);
        auto* tasks = the_Species->classTasks.atKey(number->cls);
        Task* task = tasks ? tasks->atKey(number->task) : nullptr;
        const bool inSpecies = task && setInTask(*task, *number->parameter, value);
        // The agents come first in the expression; the other way round, a change in the species
        // would leave them unvisited.
        return setInAgents(*number, value) || inSpecies;
    }
    // Comparing the whole text also notices a variable that moved along with the one named.
    const std::string before = classVariables(*the_Species);
    the_Species->addClassVar(change.name + " = " + change.value);
    return classVariables(*the_Species) != before;
}

// Two passes, so that a refusal at the last change still leaves the species and agents untouched.
// `changed` is then not written either.
bool applyChanges(const std::vector<SpeciesChange>& changes, bool& changed, std::string& problem) {
    for (const SpeciesChange& change : changes) {
        problem = checkChange(*the_Species, change);
        if (!problem.empty())
            return false;
    }
    changed = false;
    for (const SpeciesChange& change : changes)
        changed = applyChange(change) || changed;
    return true;
}

namespace {

// The point belongs to the prefix: it keeps out task names, which go on with a colon after the
// class.
const std::string workersPrefix = "AntAgent.";
const std::string queensPrefix = "QueenAgent.";

} // namespace

// Has to be asked before the changes are made, since afterwards the species holds the variables
// and none is new.
std::set<std::string> variablesNewToWorkers(const TSpecies& species,
                                            const std::vector<SpeciesChange>& changes) {
    std::set<std::string> names;
    for (const SpeciesChange& change : changes)
        if (change.name.rfind(workersPrefix, 0) == 0 &&
            species.giveValFor("AntAgent", change.name.substr(workersPrefix.size())) ==
                TStringDictionary::missing)
            names.insert(change.name);
    return names;
}

std::vector<SpeciesChange> withQueensInheriting(std::vector<SpeciesChange> changes,
                                                const std::set<std::string>& newToWorkers) {
    const auto sets = [&](const std::string& name) {
        return std::any_of(changes.begin(), changes.end(),
                           [&](const SpeciesChange& change) { return change.name == name; });
    };
    // The loop runs over a copy because push_back on `changes` may move its elements. With
    // AntAgent.voracity=2 new to the workers, QueenAgent.voracity=2 is added at the end.
    const std::vector<SpeciesChange> given = changes;
    for (const SpeciesChange& change : given) {
        if (!newToWorkers.count(change.name))
            continue;
        const std::string queens = queensPrefix + change.name.substr(workersPrefix.size());
        if (!sets(queens))
            changes.push_back({queens, change.value});
    }
    return changes;
}

} // namespace volmi::batch
