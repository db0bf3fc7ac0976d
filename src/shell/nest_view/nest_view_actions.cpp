/*
 * Carries out clicks on the nest view, both for editing the nest and for placing agents in it. In
 * either case creationMethod, kept outside the class, holds the id of the chosen button and
 * selects the branch. Edits change the places of The_Simulation directly; codes are rebuilt from
 * them for the undo history and, if the nest was modified, when editing stops.
 */
#include "shell/nest_view/nest_view_actions.h"

#include "colony/species/species.h"
#include "experiments/manager/exp_manager.h"
#include "experiments/manager/platform.h"
#include "foundations/display.h"
#include "kernel/agent.h"
#include "kernel/places/random_placement.h"
#include "kernel/simulation.h"
#include "shell/simulation/app_state.h"
#include "shell/simulation/control_ids.h"
#include "shell/nest_view/nest_saving.h"

namespace volmi {

// Places count from 1: with scale 20 and sox 0, pixels 0 to 19 give column 1 and pixel 20 gives
// column 2.
point placeAtPixel(int px, int py) {
    return {(px - The_Display.sox) / The_Display.scale + 1,
            (py - The_Display.soy) / The_Display.scale + 1};
}

bool insideNest(int x, int y) {
    return x >= 1 && x <= The_Display.envirWidth && y >= 1 && y <= The_Display.envirHeight;
}

namespace {

bool editsTheNest(int tool) {
    return tool == id_Blank || tool == id_Obstacle || tool == id_Light || tool == id_Humidity ||
           tool == id_Food;
}

} // namespace

void NestViewActions::addAgentOfClass(const std::string& className, int x, int y) {
    Agent* agent = the_Species->newAgentFromClass(className, 0);
    // An agent the simulation does not accept is still owned here and must be deleted.
    if (agent && !The_Simulation->addAgentAt(agent, x, y))
        delete agent;
}

void NestViewActions::processNestCreationAt(int x, int y) {
    if (!insideNest(x, y))
        return;
    // This must come before the switch, since the history reads the nest from the places as they
    // stand. A click without an editing tool adds no undo step.
    if (editsTheNest(creationMethod))
        history.beforeEdit();
    Simulation& grid = *The_Simulation;
    switch (creationMethod) {
    case id_Blank:
        grid.putBlankAt(x, y);
        break;
    case id_Obstacle:
        grid.putObstacleAt(x, y);
        break;
    case id_Light:
    case id_Humidity:
        if (grid.obsValue(x, y))
            grid.putBlankAt(x, y);
        addAgentOfClass(creationMethod == id_Light ? "Light" : "Humidity", x, y);
        break;
    case id_Food:
        grid.putFoodAt(x, y);
        addAgentOfClass("FoodLocation", x, y);
        break;
    default:
        break;
    }
    nestModified = true;
}

void NestViewActions::processOneCreationAt(int x, int y) {
    if (!insideNest(x, y))
        return;
    const TSpecies& s = *the_Species;
    const TKey* className = nullptr;
    switch (creationMethod) {
    case id_Ants:
        className = &s.antClass;
        break;
    case id_Queens:
        className = &s.queenClass;
        break;
    case id_Eggs:
        className = &s.eggClass;
        break;
    case id_Larvae:
        className = &s.larvaClass;
        break;
    case id_Cocoons:
        className = &s.cocoonClass;
        break;
    default:
        break;
    }
    if (className)
        addAgentOfClass(className->str(), x, y);
    if (agentsChanged)
        agentsChanged();
}

bool NestViewActions::queenPlacementAllowed() {
    if (creationMethod != id_Queens || the_Species->polygyny)
        return true;
    // No question is needed for a single queen in a nest without one; a request for two asks even
    // when the nest has none.
    if (!The_Simulation->hasQueen() && creationNumber <= 1)
        return true;
    // The answer is stored in the species, so after a yes later queens are placed without asking.
    the_Species->polygyny = platform().askYesNo("", GetStr(1));
    return the_Species->polygyny;
}

void NestViewActions::processCreationAt(int x, int y, int placementResult) {
    if (!insideNest(x, y))
        return;
    // After a refusal neither loop below runs, and the zero stays in creationNumber until it is
    // set again.
    if (!queenPlacementAllowed())
        creationNumber = 0;
    if (placementResult == id_Here) {
        if (The_Simulation->obsValue(x, y))
            return;
        for (int i = 0; i < creationNumber; ++i)
            processOneCreationAt(x, y);
    } else if (placementResult == id_Random) {
        for (int i = 0; i < creationNumber; ++i) {
            const point p = randomPlacementPlace();
            processOneCreationAt(p.x, p.y);
        }
    }
}

// The edited places become codes before the environment is computed. Cancelling the save does not
// stop this, and editing ends even when initEnvironment fails, so the caller has to look at the
// answer.
bool NestViewActions::stopNestCreation(std::string* error) {
    if (nestModified)
        computeModifiedNest();
    nestModified = false;
    const bool computed = The_Manager->initEnvironment(error);
    nestCreation = false;
    return computed;
}

} // namespace volmi
