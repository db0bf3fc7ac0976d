/*
 * Reads the simulation's places back into environ and the three place lists, and asks for a name
 * under which to write a nest file. Saving does not read the places itself, so computeModifiedNest
 * rebuilds the codes first.
 */
#include "shell/nest_view/nest_saving.h"

#include "experiments/manager/exp_manager.h"
#include "experiments/situation/nest_file.h"
#include "experiments/manager/platform.h"
#include "foundations/display.h"
#include "kernel/places/nest_layout.h"
#include "kernel/simulation.h"

namespace volmi {

namespace {

constexpr std::size_t nestNameLength = 8;

// Appends (x, y) unless the list is full: a nest file holds 20 places a kind.
void append(PlaceList& list, int x, int y) {
    // n is raised before it indexes p, so entries start at 1 and the last one is p[maxPlaces].
    if (list.n < PlaceList::maxPlaces)
        list.p[++list.n] = point{x, y};
}

// A wall hides whatever agents stand on it. Otherwise the last matching check decides the code,
// while each kind found gets its list entry: a place with food and light is appended to both lists
// and coded lightCode.
int codeOf(const AgentsPlace& place, int x, int y) {
    if (place.isObstacle())
        return wallCode;
    int code = openCode;
    if (place.hasAgentType("locFood")) {
        append(foodPlaces, x, y);
        code = foodCode;
    }
    if (place.hasAgentType("light")) {
        append(lightPlaces, x, y);
        code = lightCode;
    }
    if (place.hasAgentType("humidity")) {
        append(humidPlaces, x, y);
        code = humidityCode;
    }
    return code;
}

} // namespace

void readNestFromPlaces() {
    // codeOf appends to these lists, so without the reset a second reading would add the same
    // places again.
    foodPlaces.n = lightPlaces.n = humidPlaces.n = 0;
    for (int x = 1; x <= The_Display.envirWidth; ++x)
        for (int y = 1; y <= The_Display.envirHeight; ++y)
            environ[x][y] = codeOf(*The_Simulation->placeAt(x, y), x, y);
}

void computeModifiedNest() {
    readNestFromPlaces();
    saveModifiedNest();
}

bool saveModifiedNest() {
    std::string name = "myNest";
    // A failed write also comes back here, so the user can try another name or cancel.
    while (platform().enterText("", GetStr(5), name, nestNameLength)) {
        if (!isSafeName(name)) {
            platform().showError("Nest", "\"" + name +
                                             "\" cannot be a file name: use 1 to 8 letters or "
                                             "digits, without \"/\".");
            continue;
        }
        const auto path = TExpManager::nestsDir() / (name + ".nst");
        if (fileExists(path) && !platform().askYesNo("", GetStr(6)))
            continue;
        if (saveNestFile(path))
            return true;
        platform().showError("Nest", path.string() + ": the nest could not be written.");
    }
    return false;
}

} // namespace volmi
