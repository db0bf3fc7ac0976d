#include "kernel/simulation.h"

#include "colony/species/species.h"
#include "field/environment.h"
#include "foundations/display.h"
#include "foundations/trace.h"
#include "kernel/agent.h"

namespace volmi {

Simulation* The_Simulation = nullptr;

namespace {

bool insideNest(int x, int y) {
    return x >= 1 && x <= The_Display.envirWidth && y >= 1 && y <= The_Display.envirHeight;
}

std::string tooLongToWalk() {
    return "some places of the nest are more than " + std::to_string(TPlace::maxDistance) +
           " steps apart";
}

} // namespace

template <class Visit> void Simulation::forEachPlace(Visit visit) const {
    for (int x = 1; x <= The_Display.envirWidth; ++x)
        for (int y = 1; y <= The_Display.envirHeight; ++y)
            if (AgentsPlace* place = world[x][y].get())
                visit(*place);
}

Simulation::Simulation(const Tenvir& LogicalMap) {
    environmentComputed = false;
    initEnvironment(LogicalMap);
    The_Display.displayFlag = true;
    scheduler_ = std::make_unique<Scheduler>();
    The_Scheduler = scheduler_.get();
}

Simulation::~Simulation() {
    scheduler_->disposeOfKilledAgents();
    // Places destroy their agents, which may still reach the scheduler.
    for (auto& column : world)
        for (auto& place : column)
            place.reset();
    if (The_Scheduler == scheduler_.get())
        The_Scheduler = nullptr;
    scheduler_.reset();
    destroyEnvironment();
    if (The_Simulation == this)
        The_Simulation = nullptr;
}

void Simulation::buildAt(int x, int y, int code) {
    switch (code) {
    case openCode:
    case lightCode:
    case humidityCode:
        world[x][y] = std::make_unique<AgentsPlace>(x, y);
        break;
    case wallCode:
        world[x][y] = std::make_unique<Obstacle>(x, y);
        break;
    case foodCode:
        world[x][y] = std::make_unique<FoodPlace>(x, y);
        break;
    default:
        break; // an unknown code leaves the cell as it was
    }
    if (world[x][y])
        world[x][y]->countIn(&occupancy);
}

void Simulation::initEnvironment(const Tenvir& LogicalMap) {
    for (int x = 1; x <= The_Display.envirWidth; ++x)
        for (int y = 1; y <= The_Display.envirHeight; ++y)
            buildAt(x, y, LogicalMap[x][y]);
}

bool Simulation::computeDistances() {
    auto lookup = [this](int x, int y) -> TPlace* { return world[x][y].get(); };
    forEachPlace([&](AgentsPlace& place) { place.computeNeighbours(lookup); });
    bool withinReach = true;
    forEachPlace([&](AgentsPlace& place) {
        // Walls take the walk too, from their open neighbours; only the
        // distances between open places decide whether the nest is usable.
        if (!place.computeTPlacePropagatingNeighbours() && !place.isObstacle())
            withinReach = false;
    });
    return withinReach;
}

bool Simulation::computeEnvironment(std::string* error) {
    if (!computeDistances()) {
        // The agents already placed stay silent, as before the computation.
        environmentComputed = false;
        if (error)
            *error = tooLongToWalk();
        return false;
    }
    environmentComputed = true;
    forEachPlace([](AgentsPlace& place) {
        for (Agent* agent : place.agents)
            agent->propagateStimuli();
    });
    return true;
}

template <class Place> void Simulation::rebuildAt(int x, int y) {
    if (!insideNest(x, y))
        return;
    // Nest editing comes before any agent is scheduled; should a cell be
    // rebuilt later, its agents leave the scheduler before they are destroyed.
    if (world[x][y])
        for (Agent* agent : world[x][y]->agents)
            scheduler_->forget(agent);
    world[x][y].reset();
    world[x][y] = std::make_unique<Place>(x, y);
    world[x][y]->countIn(&occupancy);
    // Once distances exist, every neighbourhood must name the new cell.
    if (environmentComputed && !computeDistances())
        debug("Edited nest: " + tooLongToWalk());
    reDisplayAround(x, y);
}

void Simulation::putObstacleAt(int x, int y) {
    rebuildAt<Obstacle>(x, y);
}
void Simulation::putBlankAt(int x, int y) {
    rebuildAt<AgentsPlace>(x, y);
}
void Simulation::putFoodAt(int x, int y) {
    rebuildAt<FoodPlace>(x, y);
}

AgentsPlace* Simulation::builtPlaceAt(int x, int y) const {
    return insideNest(x, y) ? world[x][y].get() : nullptr;
}

bool Simulation::obsValue(int x, int y) const {
    const AgentsPlace* place = builtPlaceAt(x, y);
    return place && place->isObstacle();
}

void Simulation::reDisplayAround(int x, int y) {
    if (AgentsPlace* place = builtPlaceAt(x, y))
        place->Display();
    const point sides[] = {{x, y - 1}, {x - 1, y}, {x, y + 1}, {x + 1, y}};
    for (const point& side : sides) {
        if (!obsValue(side.x, side.y))
            continue;
        world[side.x][side.y]->isChanged();
        world[side.x][side.y]->Display();
    }
}

bool Simulation::addAgentAt(Agent* an_agent_Ptr, int x, int y) {
    if (!addUnmountedAgentAt(an_agent_Ptr, x, y))
        return false;
    // An agent that its place turned away never acts.
    const bool lying = world[x][y]->agents.contains(an_agent_Ptr);
    if (environmentComputed && lying)
        scheduler_->mount(an_agent_Ptr);
    return true;
}

bool Simulation::addUnmountedAgentAt(Agent* an_agent_Ptr, int x, int y) {
    AgentsPlace* place = builtPlaceAt(x, y);
    if (!place)
        return false;
    an_agent_Ptr->setPlace(place);
    return true;
}

bool Simulation::hasQueen() const {
    return the_Species && scheduler_->countAgentsFromClass(the_Species->queenClass) > 0;
}

void Simulation::cleanUpEnvironment() {
    scheduler_->disposeOfKilledAgents();
    forEachPlace([](AgentsPlace& place) { place.cleanUp(); });
    scheduler_->reInit();
    // The clock starts again from 0: a surface frozen under a cycle number
    // of the run before must not pass for the surface of the same number now.
    if (The_Environment)
        The_Environment->lastComputeTime = -1;
}

} // namespace volmi
