#pragma once
// Which controls of the simulation window each mode shows: entering a mode
// hides and disables the other modes' groups, then shows and enables its own.
#include "shell/simulation/app_state.h"

#include <vector>

namespace volmi {

struct ModeControls {
    std::vector<int> hidden; // hidden and disabled first
    std::vector<int> shown;  // then shown and enabled
};

// The groups of the simulation window. The stop picture (56) belongs to no
// group: only Start shows it.
const std::vector<int>& simulationGroup();
const std::vector<int>& nestGroup();
const std::vector<int>& creationGroup();

ModeControls controlsOf(InterfaceMode mode);

// The cursor of a creation button: "QUEENS", "ANTS", ...; empty for any
// other control, which gives the arrow.
const char* creationCursorOf(int controlId);

} // namespace volmi
