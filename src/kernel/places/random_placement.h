#pragma once
// The place of one agent placed "Randomly", as the desktop program and the
// batch tool's experiments made without a window both draw it.
#include "field/place.h"

namespace volmi {

// (1, 1), redrawn over all but the last column and row while it is a wall;
// (0, 0), outside the nest, when that range holds no open place.
point randomPlacementPlace();

} // namespace volmi
