/*
 * Lets an idle ant return to where it last worked. noteWorkSite records the place when a task's
 * real work begins, and walkToWorkSite later uses stepTowards to move one neighbour closer per
 * call, until the ant is within restAtWorkSite_ of the site.
 */
#include "colony/adults/work_site.h"

#include "colony/adults/ant_agent.h"
#include "kernel/places/agents_place.h"
#include "kernel/simulation.h"

namespace volmi {

namespace {

const TKey followName("follow");
const TKey idleTaskName("default");

} // namespace

const TPrimitive* firstWorkPrimitive(const Task& task) {
    for (const TPrimitive& primitive : task.primitives())
        if (primitive.name != followName)
            return &primitive;
    return nullptr;
}

std::optional<int> walkingDistance(const TPlace& site, const TPlace& from) {
    if (!site.distancesFollowTheNest() || !site.reached[cellIndex(from.x(), from.y())])
        return std::nullopt;
    return site.distanceTo(from.x(), from.y());
}

AgentsPlace* stepTowards(const TPlace& from, const TPlace& site, int heading) {
    std::optional<int> best = walkingDistance(site, from);
    if (!best)
        return nullptr;
    TPlace* step = nullptr;
    for (int turn = 0; turn < 8; ++turn) {
        // The modulo wraps the turn: heading 6 tries 6, 7, 0, 1 and so on. Since a later neighbour
        // must be strictly nearer to replace the step, the earliest direction wins a tie.
        TPlace* next = from.nonObstacleNeighbours[static_cast<std::size_t>((heading + turn) % 8)];
        const std::optional<int> distance = next ? walkingDistance(site, *next) : std::nullopt;
        if (distance && *distance < *best) {
            best = distance;
            step = next;
        }
    }
    return static_cast<AgentsPlace*>(step);
}

// The primitive is compared by address, so a later one of the same name in the task does not move
// the site.
void AntAgent::noteWorkSite(const TPrimitive& prim) {
    if (place && currentTask && currentTask->weightIncrement > 0 &&
        &prim == firstWorkPrimitive(*currentTask))
        workSite = point{place->x(), place->y()};
}

bool AntAgent::walkToWorkSite(int& execMark, int cont) {
    // Returning false leaves execMark untouched, so the caller can do something else instead.
    if (!workSite || !place || !currentTask || currentTask->name != idleTaskName || !The_Simulation)
        return false;
    const AgentsPlace* site = The_Simulation->placeAt(workSite->x, workSite->y);
    const std::optional<int> distance = site ? walkingDistance(*site, *place) : std::nullopt;
    if (!distance || *distance <= restAtWorkSite_)
        return false;
    AgentsPlace* step = stepTowards(*place, *site, angle);
    if (!step)
        return false;
    primMoveTo(step, execMark, 0, cont);
    return true;
}

} // namespace volmi
