#pragma once
// The simulation: the grid of places built from the nest's codes (it owns
// them and, through them, every agent lying on them), its scheduler and the
// stimulus registry; the environment computation; the cell rebuilds of nest
// editing; the placing of agents.
#include "kernel/places/agents_place.h"
#include "kernel/places/nest_layout.h"
#include "kernel/scheduler.h"

#include <array>
#include <memory>
#include <string>

namespace volmi {

class Agent;

class Simulation {
public:
    explicit Simulation(const Tenvir& LogicalMap);
    ~Simulation();
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    void initEnvironment(const Tenvir& LogicalMap);
    // Neighbours, distance tables, then the stimuli of the agents already
    // placed. Answers false, with `error` set and the environment left
    // uncomputed, for a nest whose walking distances exceed what the
    // distance counter holds.
    bool computeEnvironment(std::string* error = nullptr);
    // Rebuild the cell (destroying its agents) and redraw it and the walls
    // beside it. Outside the nest nothing happens.
    void putObstacleAt(int x, int y);
    void putBlankAt(int x, int y);
    void putFoodAt(int x, int y);
    bool obsValue(int x, int y) const;
    void reDisplayAround(int x, int y);
    // Puts the agent on (x, y) and, once the environment is computed, hands
    // it to the scheduler, unless the place turned it away (a wall, a second
    // feeding mark): the place then keeps it unscheduled. Answers false, the
    // caller keeping the agent, when (x, y) holds no place.
    bool addAgentAt(Agent* an_agent_Ptr, int x, int y);
    // The same without the scheduler: for the nest's fixed sources.
    bool addUnmountedAgentAt(Agent* an_agent_Ptr, int x, int y);
    bool hasQueen() const;
    // Empties every place and restarts the scheduler, between runs.
    void cleanUpEnvironment();
    void run() { scheduler_->startUp(); }

    AgentsPlace* placeAt(int x, int y) const { return world[x][y].get(); }

    // The places' count of their agents by type; declared before them, which
    // use it until they are destroyed.
    PlaceOccupancy occupancy;
    // Indexed [x][y] from 1; only the nest's size is used.
    std::array<std::array<std::unique_ptr<AgentsPlace>, TPlace::maxSide + 1>, TPlace::maxSide + 1>
        world;
    bool environmentComputed = false;
    // Whether agents put on places spread their stimuli there (once the
    // environment is computed). Off while a situation is built only to be
    // written, which holds no stimulus field: the run that loads it spreads
    // them.
    bool spreadsStimuli = true;

private:
    template <class Place> void rebuildAt(int x, int y);
    void buildAt(int x, int y, int code);
    bool computeDistances();
    // The place at (x, y) when it lies inside the nest and is built.
    AgentsPlace* builtPlaceAt(int x, int y) const;
    template <class Visit> void forEachPlace(Visit visit) const;

    std::unique_ptr<Scheduler> scheduler_;
};

extern Simulation* The_Simulation;

} // namespace volmi
