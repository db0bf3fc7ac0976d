#pragma once
// A record of a replay drawn with the pictures the nest view uses: the floor,
// the walls joined to their neighbours, the light, humidity and feeding
// places, and each moving agent on its place, turned its way.
#include "foundations/display.h"
#include "replay/replay_run.h"

namespace volmi {

// Draws every place of the run's nest and the agents of `frame` (none when
// null) on `surface`, in the pixels the model draws the nest in: place
// (x, y) at (placePixelX(x), placePixelY(y)), The_Display.scale wide.
void drawReplayFrame(DrawingSurface& surface, const ReplayRun& run, const ReplayFrame* frame);

} // namespace volmi
