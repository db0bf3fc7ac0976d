/*
 * Swaps the whole simulation in and out of the globals, so that a load can run on empty ones and
 * be undone. setAside must come before the load; afterwards restore brings the former state back,
 * or the destructor frees it when the load is kept.
 */
#include "experiments/situation/situation_state.h"

#include "colony/adults/dino_queen_agent.h"
#include "colony/species/species.h"
#include "kernel/global_time.h"
#include "kernel/simulation.h"

#include <utility>

namespace volmi {

void destroySimulation() {
    // The simulation frees the registry after its places.
    delete std::exchange(The_Simulation, nullptr);
    destroyEnvironment();
}

SituationState::~SituationState() {
    if (!held_)
        return;
    swapOwned();
    destroySimulation();
    swapOwned();
}

void SituationState::swapOwned() {
    Simulation* installed = The_Simulation;
    The_Simulation = simulation_.release();
    simulation_.reset(installed);
    std::swap(scheduler_, The_Scheduler);
    std::swap(environment_, The_Environment);
    std::swap(species_, the_Species);
}

template <class Copy> void SituationState::pairValues(Copy copy) {
    copy(settings_, manager_);
    copy(environ_, environ);
    copy(lightPlaces_, lightPlaces);
    copy(foodPlaces_, foodPlaces);
    copy(humidPlaces_, humidPlaces);
    // The whole record: nothing but the loading changes it meanwhile.
    copy(display_, The_Display);
    copy(globalTime_, globalTime);
    copy(fecondationTime_, fecondationTime);
}

void SituationState::setAside() {
    pairValues([](auto& held, const auto& installed) { held = installed; });
    // The swap hands this empty species to the_Species. The other held pointers are still null, so
    // their globals become null.
    species_ = std::make_unique<TSpecies>();
    swapOwned();
    held_ = true;
}

void SituationState::restore() {
    if (!held_)
        return;
    // Must precede the swap, or the simulation of the failed load would move into simulation_
    // instead of being freed.
    destroySimulation();
    swapOwned();
    species_.reset();
    held_ = false;
    pairValues([](const auto& held, auto& installed) { installed = held; });
}

} // namespace volmi
