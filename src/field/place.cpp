#include "field/place.h"

#include "field/environment.h"
#include "foundations/display.h"
#include "foundations/text_utils.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace volmi {

const std::array<point, 8> offsets{
    {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};

TPlace::TPlace(int x, int y) : position{x, y}, name(Si(x) + "@" + Si(y)) {
    createEnvironment();
}

// The registry may already be gone when the grid is torn down.
TPlace::~TPlace() {
    unstoreAllStimuli();
}

void TPlace::computeNeighbours(const PlaceLookup& placeAt) {
    for (int i = 0; i < 8; ++i) {
        const int nx = position.x + offsets[i].x, ny = position.y + offsets[i].y;
        const bool inside =
            nx >= 1 && nx <= The_Display.envirWidth && ny >= 1 && ny <= The_Display.envirHeight;
        TPlace* p = inside ? placeAt(nx, ny) : nullptr;
        neighbours[i] = p;
        nonObstacleNeighbours[i] = p && !p->isObstacle() ? p : nullptr;
    }
    // The cached list follows the new arrays at its next request, so that a
    // nest edited after its distances were computed can be computed again.
    lNonObstacleNeighbours.DeleteAll();
}

const TNewCollection<TPlace>& TPlace::myNonObstacleNeighbours() {
    if (lNonObstacleNeighbours.empty())
        for (TPlace* p : nonObstacleNeighbours)
            if (p)
                lNonObstacleNeighbours.Insert(p);
    return lNonObstacleNeighbours;
}

// Breadth-first walk through open places. A queue and the table itself (an
// entry still 0 means not reached yet) give the same distances as walking
// ring by ring with a frontier list, without searching the frontier. A
// neighbour's coordinates come from its direction, so that the walk reads only
// the places it takes from the queue.
bool TPlace::computeTPlacePropagatingNeighbours() {
    dist = {};
    std::array<TPlace*, (maxSide + 1) * (maxSide + 1)> queue;
    int head = 0, tail = 0;
    bool withinReach = true;
    auto reachFrom = [&](TPlace& p, int ring) {
        for (int k = 0; k < 8; ++k) {
            TPlace* q = p.nonObstacleNeighbours[k];
            if (!q)
                continue;
            std::uint16_t& entry = dist[p.x() + offsets[k].x][p.y() + offsets[k].y];
            if (entry != 0 || q == this)
                continue;
            if (ring > maxDistance) {
                withinReach = false;
                continue;
            }
            entry = static_cast<std::uint16_t>(ring);
            queue[tail++] = q;
        }
    };
    reachFrom(*this, 1);
    while (head < tail) {
        TPlace& p = *queue[head++];
        reachFrom(p, dist[p.x()][p.y()] + 1);
    }
    return withinReach;
}

void TPlace::propagateStimulus(Stimulus& a_Stimulus) {
    // Not a number and infinity are not filed either: they cannot be sensed.
    const float intensity = a_Stimulus.intensity();
    if (!The_Environment || !(intensity >= 1.0f && std::isfinite(intensity)))
        return;
    a_Stimulus.setOrigin(this);
    The_Environment->addStimulus(a_Stimulus);
}

void TPlace::dePropagateStimulus(Stimulus& a_Stimulus) {
    if (The_Environment)
        The_Environment->destroyStimulusfromPlace(a_Stimulus, *this);
}

void TPlace::unstoreAllStimuli() {
    if (The_Environment)
        The_Environment->destroyStimuliFromPlace(*this);
}

TNewSortedCollection<Stimulus>* TPlace::stimuliAtKey(const TKey& aKey) {
    return The_Environment ? The_Environment->stimuliNamedFrom(aKey, *this) : nullptr;
}

namespace {

struct Perceived {
    std::int64_t value = 0;
    const SurfaceSource* source = nullptr;
};

// The strongest value of one name perceived at a place: stored intensity less
// walking distance, rounded; the first source that reaches it.
Perceived strongestAt(const SurfaceList& list, const TPlace::DistanceTable& dist) {
    Perceived best;
    for (const SurfaceSource& source : list.sources) {
        const double value = double(source.intensity) - dist[source.x][source.y];
        // Below best + 0.5 the value cannot round above the best: skip the rounding.
        if (value < best.value + 0.5)
            continue;
        const std::int64_t rounded = roundHalfEven(value);
        if (rounded > best.value)
            best = {rounded, &source};
    }
    return best;
}

} // namespace

StimulusList TPlace::allStimuli() {
    StimulusList perceived;
    if (!The_Environment)
        return perceived;
    std::span<const SurfaceList> surface = The_Environment->allSurfaceStimuli();
    perceived.reserve(surface.size());
    for (const SurfaceList& list : surface) {
        Perceived best = strongestAt(list, dist);
        if (best.source)
            perceived.push_back(best.source->perceivedAs(list.name, float(best.value)));
    }
    return perceived;
}

float TPlace::intensityOf(const TKey& a_Symbol) {
    const SurfaceList* list =
        The_Environment ? The_Environment->allSurfaceStimuliNamed(a_Symbol) : nullptr;
    return list ? float(strongestAt(*list, dist).value) : 0.0f;
}

TNewCollection<Stimulus> TPlace::allStimuliNamed(const TKey& aKey) {
    TNewCollection<Stimulus> reaching;
    if (!The_Environment)
        return reaching;
    for (Stimulus* record : The_Environment->allStimuliNamed(aKey))
        if (dist[record->origin->x()][record->origin->y()] < record->intensity())
            reaching.Insert(record);
    return reaching;
}

namespace {

// The colour of a tracked value i on a scale from the weakest value that the
// scale distinguishes (mini) to the strongest stored (maxi): strong is dark.
Colour trackedValueColour(std::int64_t i) {
    const std::int64_t maxi =
        roundHalfEven(The_Environment->maxValueOf(The_Display.trackedStimulus));
    const std::int64_t mini =
        std::max<std::int64_t>(0, maxi - (The_Display.envirWidth + The_Display.envirHeight));
    // A scale wider than 255 values takes one unit per value; so does a scale
    // without width (a nest of no size), which would otherwise divide by zero.
    const std::int64_t range = maxi - mini;
    const std::int64_t divisor = range > 0 && range <= 255 ? 255 / range : 1;
    const auto c = static_cast<std::uint8_t>(std::llabs(255 - (i - mini) * divisor) % 256);
    switch (The_Display.stimColor) {
    case 104:
        return {c, 0, 0};
    case 106:
        return {0, 0, c};
    default: // 105, and any other channel a settings file may hold: green.
        return {0, c, 0};
    }
}

// Draws the tracked value i (above 0) on the place whose corner is at (left, top).
void displayIntensity(DrawingSurface& surface, int left, int top, std::int64_t i) {
    if (The_Display.showColor) {
        const int centre = The_Display.scale / 2;
        surface.fillSquare(left + centre, top + centre, 9, trackedValueColour(i));
    }
    if (The_Display.showIntensity)
        surface.writeText(std::to_string(i), left, top, The_Display.stimSize, 800, Colour{});
}

} // namespace

void TPlace::Display() {
    DrawingSurface* surface = The_Display.HWind;
    if (!surface)
        return;
    const int left = placePixelX(position.x), top = placePixelY(position.y);
    surface->drawPicture(HPlaceBMP, left, top, The_Display.scale, false);
    if (The_Display.trackedStimulus == TKey("-none-"))
        return;
    const std::int64_t i = roundHalfEven(intensityOf(The_Display.trackedStimulus));
    if (i > 0)
        displayIntensity(*surface, left, top, i);
}

} // namespace volmi
