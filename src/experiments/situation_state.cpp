/*
 * Keeps the running simulation and its settings while a load replaces them. Owned objects trade
 * places with the globals, while plain values are copied and stay installed. held_ tells whether
 * there is still something to restore or free.
 */
#include "experiments/situation_state.h"

#include "colony/species.h"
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
    if (!held_) return;
    swapOwned();
    destroySimulation();
    swapOwned();
}

void SituationState::swapOwned() {
    // The global is a raw pointer and simulation_ an owner, hence release and reset. A second call
    // reverses the first, which the destructor relies on.
    Simulation* installed = The_Simulation;
    The_Simulation = simulation_.release();
    simulation_.reset(installed);
    std::swap(scheduler_, The_Scheduler);
    std::swap(environment_, The_Environment);
    std::swap(species_, the_Species);
}

void SituationState::setAside() {
    settings_ = manager_;
    environ_ = environ;
    lightPlaces_ = lightPlaces;
    foodPlaces_ = foodPlaces;
    humidPlaces_ = humidPlaces;
    // The whole record: nothing but the loading changes it meanwhile.
    display_ = The_Display;
    globalTime_ = globalTime;
    species_ = std::make_unique<TSpecies>();
    swapOwned();
    held_ = true;
}

void SituationState::restore() {
    if (!held_) return;
    destroySimulation();
    swapOwned();
    // After the swap species_ holds the species of the failed load, which is freed here.
    species_.reset();
    held_ = false;
    manager_ = settings_;
    environ = environ_;
    lightPlaces = lightPlaces_;
    foodPlaces = foodPlaces_;
    humidPlaces = humidPlaces_;
    The_Display = display_;
    globalTime = globalTime_;
}

} // namespace volmi
