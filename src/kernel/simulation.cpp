#include "kernel/simulation.h"

#include "colony/species.h"
#include "field/environment.h"
#include "foundations/display.h"
#include "kernel/agent.h"

namespace volmi {

Simulation* The_Simulation = nullptr;

template <class Visit> void Simulation::forEachPlace(Visit visit) const {
    for (int x = 1; x <= The_Display.envirWidth; ++x)
        for (int y = 1; y <= The_Display.envirHeight; ++y)
            if (AgentsPlace* place = world[x][y].get()) visit(*place);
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
        for (auto& place : column) place.reset();
    if (The_Scheduler == scheduler_.get()) The_Scheduler = nullptr;
    scheduler_.reset();
    destroyEnvironment();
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
}

void Simulation::initEnvironment(const Tenvir& LogicalMap) {
    for (int x = 1; x <= The_Display.envirWidth; ++x)
        for (int y = 1; y <= The_Display.envirHeight; ++y) buildAt(x, y, LogicalMap[x][y]);
}

bool Simulation::computeEnvironment(std::string* error) {
    environmentComputed = true;
    auto lookup = [this](int x, int y) -> TPlace* { return world[x][y].get(); };
    forEachPlace([&](AgentsPlace& place) { place.computeNeighbours(lookup); });
    bool withinReach = true;
    forEachPlace([&](AgentsPlace& place) {
        // Walls take the walk too, from their open neighbours; only the
        // distances between open places decide whether the nest is usable.
        if (!place.computeTPlacePropagatingNeighbours() && !place.isObstacle()) withinReach = false;
    });
    if (!withinReach) {
        if (error)
            *error = "some places of the nest are more than " +
                     std::to_string(TPlace::maxDistance) + " steps apart";
        return false;
    }
    forEachPlace([](AgentsPlace& place) {
        for (Agent* agent : place.agents) agent->propagateStimuli();
    });
    return true;
}

template <class Place> void Simulation::rebuildAt(int x, int y) {
    world[x][y].reset();
    world[x][y] = std::make_unique<Place>(x, y);
    reDisplayAround(x, y);
}

void Simulation::putObstacleAt(int x, int y) { rebuildAt<Obstacle>(x, y); }
void Simulation::putBlankAt(int x, int y) { rebuildAt<AgentsPlace>(x, y); }
void Simulation::putFoodAt(int x, int y) { rebuildAt<FoodPlace>(x, y); }

bool Simulation::obsValue(int x, int y) const {
    if (x < 1 || x > The_Display.envirWidth || y < 1 || y > The_Display.envirHeight) return false;
    return world[x][y] && world[x][y]->isObstacle();
}

void Simulation::reDisplayAround(int x, int y) {
    if (world[x][y]) world[x][y]->Display();
    const point sides[] = {{x, y - 1}, {x - 1, y}, {x, y + 1}, {x + 1, y}};
    for (const point& side : sides) {
        if (!obsValue(side.x, side.y)) continue;
        world[side.x][side.y]->isChanged();
        world[side.x][side.y]->Display();
    }
}

void Simulation::addAgentAt(Agent* an_agent_Ptr, int x, int y) {
    an_agent_Ptr->setPlace(world[x][y].get());
    if (environmentComputed) scheduler_->mount(an_agent_Ptr);
}

void Simulation::addUnmountedAgentAt(Agent* an_agent_Ptr, int x, int y) {
    an_agent_Ptr->setPlace(world[x][y].get());
}

bool Simulation::hasQueen() const {
    return the_Species && scheduler_->countAgentsFromClass(the_Species->queenClass) > 0;
}

void Simulation::cleanUpEnvironment() {
    scheduler_->disposeOfKilledAgents();
    forEachPlace([](AgentsPlace& place) { place.cleanUp(); });
    scheduler_->reInit();
}

} // namespace volmi
