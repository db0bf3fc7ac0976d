#include "kernel/places/random_placement.h"

#include "foundations/display.h"
#include "foundations/random.h"
#include "kernel/simulation.h"

#include <algorithm>

namespace volmi {

namespace {

// Whether a random draw can find an open place at all; otherwise the draw
// would never end.
bool hasDrawablePlace() {
    for (int x = 1; x <= std::max(1, The_Display.envirWidth - 1); ++x)
        for (int y = 1; y <= std::max(1, The_Display.envirHeight - 1); ++y)
            if (!The_Simulation->obsValue(x, y))
                return true;
    return false;
}

} // namespace

point randomPlacementPlace() {
    point p{1, 1};
    if (The_Simulation->obsValue(p.x, p.y) && !hasDrawablePlace())
        return {0, 0};
    while (The_Simulation->obsValue(p.x, p.y))
        p = {1 + static_cast<int>(Random(The_Display.envirWidth - 1)),
             1 + static_cast<int>(Random(The_Display.envirHeight - 1))};
    return p;
}


} // namespace volmi
