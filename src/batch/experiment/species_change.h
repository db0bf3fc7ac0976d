#pragma once
// A change of one number of the species, as --set gives it: a class variable
// ("AntAgent.voracity") or a parameter of a class's task
// ("AntAgent:hungryLarva.weight"), checked against the species of a situation
// and made to it and to the agents that situation holds.
#include <set>
#include <string>
#include <vector>

namespace volmi {
class TSpecies;
}

namespace volmi::batch {

struct SpeciesChange {
    std::string name;  // as given: CLASS.VARIABLE or CLASS:TASK.PARAMETER
    std::string value; // a number, as its shortest text

    bool operator==(const SpeciesChange&) const = default;
};

// Every name a change of `species` may take: its class variables, then
// CLASS:TASK.PARAMETER for each task of each class and each parameter.
std::vector<std::string> changeableNames(const TSpecies& species);

// Empty when the change can be made to `species`; otherwise why not: a name
// the species does not have (with the closest one it has), a value beyond
// what the number holds, or one that a situation file would not keep as it
// is (class variables are written with two significant digits, task
// parameters with three decimals).
std::string checkChange(const TSpecies& species, const SpeciesChange& change);

// Makes a checked change to the_Species and to the tasks of that name of the
// agents of that class in the scheduler (agents carry copies of their
// class's tasks). Answers whether a number changed.
bool applyChange(const SpeciesChange& change);

// Checks then makes every change; answers false, with `problem` saying what
// was refused, before making any when one is refused. `changed` tells
// whether a number changed.
bool applyChanges(const std::vector<SpeciesChange>& changes, bool& changed, std::string& problem);

// The workers' class variables ("AntAgent.V") among `changes` that
// `species` does not hold.
std::set<std::string> variablesNewToWorkers(const TSpecies& species,
                                            const std::vector<SpeciesChange>& changes);

// `changes` with, for each of them that sets a variable of `newToWorkers`,
// the queens' value set alike, unless `changes` set the queens' own. A
// species' queens inherit a worker variable they do not hold when it is
// first given (as a species file giving the workers' line alone does), so
// that each point of a sweep gives its queens its own value, not the value
// of the first point made.
std::vector<SpeciesChange> withQueensInheriting(std::vector<SpeciesChange> changes,
                                                const std::set<std::string>& newToWorkers);

} // namespace volmi::batch
