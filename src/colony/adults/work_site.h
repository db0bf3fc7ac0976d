#pragma once
// The work site of an adult that rests where it works: which primitive of a
// task begins its work, the walking distance to the site, and the step that
// brings an agent nearer to it.
#include "kernel/tasks/task.h"

#include <optional>

namespace volmi {

class AgentsPlace;
class TPlace;

// The task's first primitive after the follows that lead to its work, or
// null when it only follows.
const TPrimitive* firstWorkPrimitive(const Task& task);

// The walking distance between the two places, when the distances of
// `site` follow the nest and reach `from`.
std::optional<int> walkingDistance(const TPlace& site, const TPlace& from);

// The open neighbour of `from` nearest to `site` by walking, when it is
// nearer than `from`: straight ahead (`heading`) first among equals, then
// turning clockwise. Null when no neighbour is nearer or the distance is
// not known. It draws no random number.
AgentsPlace* stepTowards(const TPlace& from, const TPlace& site, int heading);

} // namespace volmi
