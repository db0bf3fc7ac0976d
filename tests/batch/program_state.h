#pragma once
// Runs and loads made in the test process change the program's global
// state: the simulation, the manager, the species, the display and the
// program directory. A ProgramState member of a fixture puts them back as
// they were when the test ends, so that the next test starts afresh.
#include "colony/species/species.h"
#include "experiments/manager/exp_manager.h"
#include "foundations/display.h"
#include "foundations/trace.h"
#include "kernel/simulation.h"

#include <memory>

namespace volmi::batch::testing {

class ProgramState {
public:
    ProgramState() : savedDisplay_(The_Display) {}
    ~ProgramState() {
        destroySimulation();
        The_Manager = std::make_unique<TExpManager>();
        the_Species = std::make_unique<TSpecies>();
        The_Display = savedDisplay_;
        volmiDir = ".";
    }
    ProgramState(const ProgramState&) = delete;
    ProgramState& operator=(const ProgramState&) = delete;

private:
    TDisplay savedDisplay_;
};

} // namespace volmi::batch::testing
