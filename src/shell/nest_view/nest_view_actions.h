#pragma once
// What the nest view does with the user's clicks, free of any window
// toolkit: the place under a pixel, nest editing, and placing agents one at
// a time or many at once.
#include "field/place.h"
#include "shell/nest_view/nest_edit_history.h"

#include <functional>

namespace volmi {

// The place under a pixel of the view. The division truncates toward zero,
// so up to scale - 1 pixels left of or above the nest count as column or
// row 1.
point placeAtPixel(int px, int py);
bool insideNest(int x, int y);

class NestViewActions {
public:
    // One nest-editing click with the button of creationMethod; outside the
    // nest nothing happens.
    void processNestCreationAt(int x, int y);
    // One agent of the class of creationMethod's button; then the colony
    // changed (agentsChanged), also when no agent button was chosen.
    void processOneCreationAt(int x, int y);
    // creationNumber agents after the placement dialog ended with
    // placementResult: 402 on (x, y), 401 at random places, else nothing. A
    // second queen of a species that is not polygynous asks first.
    void processCreationAt(int x, int y, int placementResult);
    // Ends nest editing: an edited nest is turned into codes and offered for
    // saving, then the environment is computed. Answers false, with `error`
    // set, when the nest cannot be used.
    bool stopNestCreation(std::string* error);

    // The nest as it was before each edit, for undo and redo.
    NestEditHistory history;
    // Called when agents were added, so that the demography is redrawn.
    std::function<void()> agentsChanged;
    int creationNumber = 0;
    bool nestModified = false;

private:
    void addAgentOfClass(const std::string& className, int x, int y);
    bool queenPlacementAllowed();
};

} // namespace volmi
