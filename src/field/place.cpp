#include "field/place.h"

#include "field/environment.h"
#include "foundations/display.h"
#include "foundations/text_utils.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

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
    ++graphVersion_;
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
// the places it takes from the queue. The places reached are kept in the
// order taken, nearest first, and counted by ring: the count of a ring is the
// number taken when its last place is, and rings beyond the last keep it.
// What was perceived here is forgotten: it was measured with the old distances.
bool TPlace::computeTPlacePropagatingNeighbours() {
    dist = {};
    perceptions_.clear();
    walkedGraph_ = graphVersion();
    reached.reset();
    reached[cellIndex(x(), y())] = true;
    reachedWithin = {};
    constexpr int cells = (maxSide + 1) * (maxSide + 1);
    std::array<TPlace*, cells> queue;
    // Kept apart from the vector while the walk runs: byte stores into it
    // would oblige the compiler to reload everything after each of them.
    std::array<PlaceCell, cells> order;
    int head = 0, tail = 0;
    bool withinReach = true;
    auto reachFrom = [&](TPlace& p, int ring) {
        for (int k = 0; k < 8; ++k) {
            TPlace* q = p.nonObstacleNeighbours[k];
            if (!q)
                continue;
            const int qx = p.x() + offsets[k].x, qy = p.y() + offsets[k].y;
            std::uint16_t& entry = dist[qx][qy];
            if (entry != 0 || q == this)
                continue;
            if (ring > maxDistance) {
                withinReach = false;
                continue;
            }
            entry = static_cast<std::uint16_t>(ring);
            order[tail] = {static_cast<std::uint8_t>(qx), static_cast<std::uint8_t>(qy)};
            queue[tail++] = q;
            reached[cellIndex(qx, qy)] = true;
            reachedWithin[ring] = static_cast<std::uint16_t>(tail);
        }
    };
    reachFrom(*this, 1);
    while (head < tail) {
        TPlace& p = *queue[head++];
        reachFrom(p, dist[p.x()][p.y()] + 1);
    }
    reachedInOrder.assign(order.begin(), order.begin() + tail);
    for (int d = 2; d <= maxDistance; ++d)
        reachedWithin[d] = std::max(reachedWithin[d], reachedWithin[d - 1]);
    return withinReach;
}

namespace {

// Not a number and infinity are not filed either: they cannot be sensed.
bool fileable(float intensity) {
    return The_Environment && intensity >= 1.0f && std::isfinite(intensity);
}

} // namespace

void TPlace::propagateStimulus(Stimulus& a_Stimulus) {
    const float intensity = a_Stimulus.intensity();
    if (!fileable(intensity))
        return;
    a_Stimulus.setOrigin(this);
    The_Environment->fileStimulus(a_Stimulus, intensity, *this);
}

void TPlace::propagateStimulus(const Stimulus& a_Stimulus, float intensity) {
    if (fileable(intensity))
        The_Environment->fileStimulus(a_Stimulus, intensity, *this);
}

// The intensities are all taken before any is filed: filing changes no
// intensity, the field being frozen for the cycle.
std::vector<std::pair<const Stimulus*, float>>
TPlace::filingsOf(std::span<Stimulus* const> stimuli) {
    std::vector<std::pair<const Stimulus*, float>> filings;
    for (Stimulus* stimulus : stimuli) {
        const float intensity = stimulus->intensity();
        if (!fileable(intensity))
            continue;
        stimulus->setOrigin(this);
        filings.emplace_back(stimulus, intensity);
    }
    return filings;
}

void TPlace::propagateStimuli(std::span<Stimulus* const> stimuli) {
    const auto filings = filingsOf(stimuli);
    if (The_Environment)
        The_Environment->fileStimuli(filings, *this);
}

void TPlace::rePropagateStimuli(std::span<Stimulus* const> stimuli) {
    if (The_Environment)
        The_Environment->refileStimuli(stimuli, *this);
}

void TPlace::dePropagateStimuli(std::span<Stimulus* const> stimuli) {
    if (The_Environment)
        The_Environment->destroyStimuliFromPlace(stimuli, *this);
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
    return The_Environment ? The_Environment->stimuliNamedFrom(nameIdOf(aKey), *this) : nullptr;
}

namespace {

// The value perceived from a source of that intensity at that distance.
std::int64_t perceivedValue(float intensity, int distance) {
    return roundHalfEven(double(intensity) - distance);
}

// The strongest value of one name perceived at a place: the greatest stored
// intensity less walking distance, rounded, when above 0; and the source
// first in registry order that reaches it.
class Strongest {
public:
    explicit Strongest(const SurfaceList& list) : list_(list) {
        best_.generation = list.generation;
    }

    // Whether an unrounded value could round to the best found or above it.
    bool mayCount(double value) const { return value >= least_; }
    void consider(std::size_t i, int distance) {
        const std::int64_t value = perceivedValue(list_.intensities[i], distance);
        const bool first =
            best_.found && value == best_.value && list_.ranks[i] < list_.ranks[best_.source];
        if (value > best_.value || first) {
            best_.value = value;
            best_.source = i;
            best_.cell = list_.cells[i];
            best_.found = true;
            least_ = double(value) - 0.5;
        }
    }
    const TPlace::Perception& perception() const { return best_; }

private:
    const SurfaceList& list_;
    TPlace::Perception best_;
    double least_ = 0.5; // nothing below rounds to the best or to 1
};

// Every source, strongest first, until the intensity alone cannot reach the
// best value found.
TPlace::Perception strongestByScan(const SurfaceList& list, const TPlace::DistanceTable& dist) {
    Strongest best(list);
    const float* intensities = list.intensities.data();
    const PlaceCell* cells = list.cells.data();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const double intensity = intensities[i];
        if (!best.mayCount(intensity))
            break;
        const int distance = dist[cells[i].x][cells[i].y];
        if (best.mayCount(intensity - distance))
            best.consider(i, distance);
    }
    return best.perception();
}

// The places outwards from here, ring by ring of walking distance, until no
// source further away could count.
TPlace::Perception strongestByWalk(const SurfaceList& list, const TPlace& here) {
    Strongest best(list);
    if (std::uint16_t at = list.at[here.x()][here.y()])
        best.consider(at - 1u, 0);
    for (PlaceCell cell : here.reachedInOrder) {
        const int distance = here.dist[cell.x][cell.y];
        if (!best.mayCount(double(list.strongest) - distance))
            break;
        if (std::uint16_t at = list.at[cell.x][cell.y])
            best.consider(at - 1u, distance);
    }
    return best.perception();
}

// The number of places that the walk from here reads at most when it goes as
// far as a source of that intensity can be felt.
std::size_t placesWithinReach(const TPlace& here, float intensity) {
    const int reach =
        intensity < TPlace::maxDistance ? static_cast<int>(intensity) : TPlace::maxDistance;
    return here.reachedWithin[std::max(reach, 0)];
}

// What was perceived from an earlier generation of the list, brought up to
// date from the sources that came or changed since: the others give what they
// gave, and none of them more than the source that gave the best. Nothing
// when that source has gone, or has changed and gives no more than before.
std::optional<TPlace::Perception>
strongestAfterChange(const SurfaceList& list, const TPlace& here, const TPlace::Perception& before,
                     std::span<const SurfaceList::Change> since) {
    auto distanceTo = [&](std::size_t i) { return here.dist[list.cells[i].x][list.cells[i].y]; };
    Strongest best(list);
    if (before.found) {
        const std::uint16_t at = list.at[before.cell.x][before.cell.y];
        if (at == 0)
            return std::nullopt;
        const std::size_t i = at - 1u;
        const bool changed = std::any_of(since.begin(), since.end(), [&](const auto& change) {
            return change.cell.x == before.cell.x && change.cell.y == before.cell.y;
        });
        if (changed && perceivedValue(list.intensities[i], distanceTo(i)) <= before.value)
            return std::nullopt;
        best.consider(i, distanceTo(i));
    }
    for (const SurfaceList::Change& change : since)
        if (const std::uint16_t at = list.at[change.cell.x][change.cell.y]) {
            const int distance = distanceTo(at - 1u);
            if (best.mayCount(double(list.intensities[at - 1u]) - distance))
                best.consider(at - 1u, distance);
        }
    return best.perception();
}

// Below this many sources the scan costs less than choosing.
constexpr std::size_t fewSources = 16;

// The walk finds every source only when each lies here or at a place whose
// distance from here the table holds (not behind closed walls, not on a
// wall); it is taken when it reads fewer places than the scan reads sources.
TPlace::Perception strongestAt(const SurfaceList& list, const TPlace& here) {
    const bool walkable = list.size() > fewSources &&
                          placesWithinReach(here, list.strongest) < list.size() &&
                          (list.occupied & ~here.reached).none();
    return walkable ? strongestByWalk(list, here) : strongestByScan(list, here.dist);
}

} // namespace

// The sources weighed are counted at most (the changed ones, or all of
// them); a reading of them all costs as much as weighing a few more.
constexpr std::size_t readingCost = 6;

const TPlace::Perception& TPlace::perceive(const SurfaceList& list, std::size_t* weighed) {
    if (perceptions_.size() <= static_cast<std::size_t>(list.id))
        perceptions_.resize(list.id + 1);
    Perception& kept = perceptions_[list.id];
    if (kept.generation == list.generation)
        return kept;
    std::optional<Perception> updated;
    std::size_t work = 0;
    // Reading the changes pays while they are a quarter of the sources.
    const auto since =
        kept.generation != 0 ? list.changesAfter(kept.generation, list.size() / 4) : std::nullopt;
    if (since) {
        updated = strongestAfterChange(list, *this, kept, *since);
        work = since->size() + 1;
    }
    if (!updated)
        work += readingCost + list.size();
    kept = updated ? *updated : strongestAt(list, *this);
    if (weighed)
        *weighed = work;
    return kept;
}

// Most reads find the field of the current values: that path stays short,
// without the registers that weighing the sources needs.
inline std::int64_t TPlace::valueOf(const SurfaceList& list) {
    if (const PerceivedField* field = list.fieldWorthReading())
        if (std::optional<std::int64_t> value = field->valueAt(*this))
            return *value;
    return weigh(list);
}

[[gnu::noinline]] std::int64_t TPlace::weigh(const SurfaceList& list) {
    std::size_t weighed = 0;
    const std::int64_t value = perceive(list, &weighed).value;
    list.weighedByAPlace(weighed);
    return value;
}

StimulusList TPlace::allStimuli() {
    StimulusList perceived;
    allStimuli(perceived);
    return perceived;
}

void TPlace::allStimuli(StimulusList& perceived) {
    std::size_t count = 0;
    std::span<const SurfaceList* const> surface;
    if (The_Environment)
        surface = The_Environment->allSurfaceStimuli();
    perceived.reserve(surface.size());
    for (const SurfaceList* list : surface) {
        const Perception& best = perceive(*list);
        if (!best.found)
            continue;
        if (count < perceived.size())
            list->perceivedAs(best.source, float(best.value), *perceived[count]);
        else
            perceived.push_back(list->perceivedAs(best.source, float(best.value)));
        ++count;
    }
    perceived.erase(perceived.begin() + static_cast<std::ptrdiff_t>(count), perceived.end());
}

void TPlace::perceiveNamed(std::span<const NameId> names, std::vector<Perceived>& perceived) {
    perceived.clear();
    if (!The_Environment)
        return;
    TEnvironment& registry = *The_Environment;
    registry.allSurfaceStimuli();
    for (NameId id : names) {
        const SurfaceList* list = registry.surfaceNamed(id);
        // A value is perceived when it is above 0.
        if (const std::int64_t value = list ? valueOf(*list) : 0; value > 0)
            perceived.push_back({id, float(value)});
    }
}

float TPlace::intensityOf(NameId id) {
    const SurfaceList* list =
        The_Environment ? The_Environment->allSurfaceStimuliNamed(id) : nullptr;
    return list ? float(valueOf(*list)) : 0.0f;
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
