#pragma once
// A record of a replay drawn with the pictures the nest view uses: the floor,
// the walls joined to their neighbours, the light, humidity and feeding
// places, and each moving agent on its place, turned its way.
#include "foundations/display.h"
#include "replay/replay_run.h"

namespace volmi {

// Draws every place of the run's nest and the agents of `frame` (none when
// null) on `surface`, place (x, y) at ((x - 1) * scale, (y - 1) * scale);
// `scale` is 20 or 40, the sizes the pictures are made at.
void drawReplayFrame(DrawingSurface& surface, const ReplayRun& run, const ReplayFrame* frame,
                     int scale);

} // namespace volmi
