#include "experiments/manager/environment_agents.h"

#include "colony/species/species.h"
#include "field/environment.h"
#include "kernel/agent.h"
#include "kernel/places/nest_layout.h"
#include "kernel/simulation.h"

namespace volmi {

namespace {

void addOnEach(const PlaceList& places, const char* className) {
    for (int i = 1; i <= places.n; ++i) {
        Agent* agent = the_Species->newAgentFromClass(className, 0);
        if (!agent)
            return;
        // A place keeps even an agent it turns away; outside the nest there
        // is no place to keep it.
        if (!The_Simulation->addUnmountedAgentAt(agent, places.p[i].x, places.p[i].y))
            delete agent;
    }
}

} // namespace

void addEnvirAgents() {
    if (!The_Simulation)
        return;
    addOnEach(humidPlaces, "Humidity");
    addOnEach(lightPlaces, "Light");
    addOnEach(foodPlaces, "FoodLocation");
    // Their stimuli were filed after the surface of this cycle may have been
    // built (a load reads the field): it is built again at the next reading,
    // so that the field drawn before the first cycle holds them.
    if (The_Environment)
        The_Environment->lastComputeTime = -1;
}

} // namespace volmi
