/*
 * Puts agents of three classes on the nest's listed places, made by the species in hand and handed
 * to the current simulation.
 */
#include "experiments/environment_agents.h"

#include "colony/species.h"
#include "kernel/agent.h"
#include "kernel/nest_layout.h"
#include "kernel/simulation.h"

namespace volmi {

namespace {

void addOnEach(const PlaceList& places, const char* className) {
    for (int i = 1; i <= places.n; ++i) {
        const point at = places.p[i];
        // Lists and grid both count from 1. A position off the grid or without a place is skipped
        // before an agent is made for it.
        const bool onGrid = at.x >= 1 && at.x <= TPlace::maxSide && at.y >= 1 && at.y <= TPlace::maxSide;
        AgentsPlace* place = onGrid ? The_Simulation->placeAt(at.x, at.y) : nullptr;
        if (!place) continue;
        Agent* agent = the_Species->newAgentFromClass(className, 0);
        if (!agent) return;
        The_Simulation->addUnmountedAgentAt(agent, at.x, at.y);
        // A wall takes no agent, and a feeding place only one marker.
        if (!place->agents.contains(agent)) delete agent;
    }
}

} // namespace

void addEnvirAgents() {
    if (!The_Simulation) return;
    addOnEach(humidPlaces, "Humidity");
    addOnEach(lightPlaces, "Light");
    addOnEach(foodPlaces, "FoodLocation");
}

} // namespace volmi
