#include "shell/nest_view/nest_edit_history.h"

#include "experiments/manager/environment_agents.h"
#include "experiments/manager/exp_manager.h"
#include "shell/nest_view/nest_saving.h"

namespace volmi {

NestEditHistory::Nest NestEditHistory::current() {
    readNestFromPlaces();
    return {environ, lightPlaces, foodPlaces, humidPlaces};
}

void NestEditHistory::install(const Nest& nest) {
    environ = nest.codes;
    lightPlaces = nest.light;
    foodPlaces = nest.food;
    humidPlaces = nest.humid;
    // Nest editing comes before any agent is placed: the simulation holds
    // nothing but the nest, and is made again from it.
    The_Manager->initSimulation();
    addEnvirAgents();
}

void NestEditHistory::beforeEdit() {
    undone_.push_back(current());
    redone_.clear();
}

bool NestEditHistory::moveBetween(std::vector<Nest>& from, std::vector<Nest>& to) {
    if (from.empty())
        return false;
    to.push_back(current());
    install(from.back());
    from.pop_back();
    return true;
}

bool NestEditHistory::undo() {
    return moveBetween(undone_, redone_);
}

bool NestEditHistory::redo() {
    return moveBetween(redone_, undone_);
}

void NestEditHistory::clear() {
    undone_.clear();
    redone_.clear();
}

} // namespace volmi
