/*
 * Holds the state the windows share and derives the mode from the two flags; nest editing wins
 * when both are set.
 */
#include "shell/simulation/app_state.h"

#include "shell/simulation/control_ids.h"

namespace volmi {

bool creation = false;
bool nestCreation = false;
int creationMethod = 0;
int helpContextId = help_Simulation;

InterfaceMode interfaceMode() {
    if (nestCreation)
        return InterfaceMode::nestEditing;
    return creation ? InterfaceMode::agentCreation : InterfaceMode::simulation;
}

} // namespace volmi
