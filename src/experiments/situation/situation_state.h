#pragma once
// Everything that loading a situation replaces, held aside so that a load
// that fails leaves the program with the simulation it had: the simulation
// (its places and agents, its scheduler), the stimulus registry, the species,
// the nest codes and place lists, the display record with the nest size, the
// clock, the dominance queens' fecondation count, and the manager's settings.
#include "experiments/manager/exp_manager.h"
#include "field/environment.h"
#include "foundations/display.h"
#include "kernel/places/nest_layout.h"

#include <memory>

namespace volmi {

class Scheduler;
class Simulation;
class TSpecies;

// Destroys The_Simulation with its places, agents, scheduler and registry.
void destroySimulation();

class SituationState {
public:
    explicit SituationState(TExpManager& manager) : manager_(manager) {}
    // A state still held aside is destroyed with its own globals installed,
    // since places and agents reach the registry and the scheduler as they go.
    ~SituationState();
    SituationState(const SituationState&) = delete;
    SituationState& operator=(const SituationState&) = delete;

    // Takes the installed simulation, registry and species aside and leaves
    // none installed but an empty species; copies the other values, which
    // stay installed so that what a file does not mention keeps its value.
    void setAside();
    // Destroys what was installed meanwhile and installs the held state again.
    void restore();

private:
    void swapOwned();
    // Calls copy(held, installed) for every value that is copied, not moved.
    template <class Copy> void pairValues(Copy copy);

    TExpManager& manager_;
    bool held_ = false;

    std::unique_ptr<Simulation> simulation_;
    Scheduler* scheduler_ = nullptr;
    std::unique_ptr<TEnvironment> environment_;
    std::unique_ptr<TSpecies> species_;

    TExpManager settings_;
    Tenvir environ_{};
    PlaceList lightPlaces_, foodPlaces_, humidPlaces_;
    TDisplay display_;
    long globalTime_ = 0;
    long fecondationTime_ = 0;
};

} // namespace volmi
