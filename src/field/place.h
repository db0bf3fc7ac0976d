#pragma once
// One cell of the nest grid: its coordinates and name, its eight neighbours,
// and the walking distances from it to every other place through open places.
// The stimulus operations of a place read and write the registry.
#include "foundations/collections.h"
#include "foundations/tkey.h"
#include "kernel/tasks/stimulus.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace volmi {

struct point {
    int x = 0;
    int y = 0;
};

// A place of the grid as indices into the 31 x 31 tables indexed [x][y].
struct PlaceCell {
    std::uint8_t x;
    std::uint8_t y;
};

// Coordinates run from 1 to 30; tables keep the unused index 0.
inline constexpr int cellsPerSide = 31;

// A table with one entry for every place of the largest grid, indexed [x][y].
template <class T> using CellTable = std::array<std::array<T, cellsPerSide>, cellsPerSide>;

// A set of places of the grid, by cellIndex.
using CellSet = std::bitset<cellsPerSide * cellsPerSide>;
inline std::size_t cellIndex(int x, int y) {
    return static_cast<std::size_t>(x * cellsPerSide + y);
}

// Direction k (0 up, then clockwise) moves by offsets[k].
extern const std::array<point, 8> offsets;

struct SurfaceList;

class TPlace {
public:
    static constexpr int maxSide = 30;
    // Distances are counted by an 8-bit ring counter.
    static constexpr int maxDistance = 255;

    using DistanceTable = CellTable<std::uint16_t>;
    // Answers the place of the grid at (x, y), for 1 <= x, y <= 30.
    using PlaceLookup = std::function<TPlace*(int x, int y)>;

    TPlace(int x, int y);
    virtual ~TPlace();
    TPlace(const TPlace&) = delete;
    TPlace& operator=(const TPlace&) = delete;

    virtual bool isObstacle() const { return false; }
    virtual void isChanged() {}
    // Draws the place on the current drawing surface, if there is one.
    virtual void Display();

    // Fills both neighbour arrays from the grid (nest size from The_Display).
    void computeNeighbours(const PlaceLookup& placeAt);
    // The non-wall neighbours in direction order; owned by the place.
    const TNewCollection<TPlace>& myNonObstacleNeighbours();
    // Fills `dist` by the ring-by-ring walk. Answers false, leaving the table
    // cut at 255, when some open place lies more than 255 steps away.
    bool computeTPlacePropagatingNeighbours();
    // A number that changes whenever some place takes its neighbours anew.
    static std::uint64_t graphVersion() { return graphVersion_; }
    // Whether the distances were computed since the last such change.
    bool distancesFollowTheNest() const { return walkedGraph_ == graphVersion(); }

    // Files the stimulus here with its intensity, and makes this place its origin.
    void propagateStimulus(Stimulus& a_Stimulus);
    // Files the stimulus here with that intensity, leaving it as it is.
    void propagateStimulus(const Stimulus& a_Stimulus, float intensity);
    void dePropagateStimulus(Stimulus& a_Stimulus);
    // The same for stimuli of one name from different propagators, at once,
    // leaving the records as one call after the other would.
    void propagateStimuli(std::span<Stimulus* const> stimuli);
    void dePropagateStimuli(std::span<Stimulus* const> stimuli);
    // The two at once, except that the name keeps its position among the
    // names even when this was its only place.
    void rePropagateStimuli(std::span<Stimulus* const> stimuli);
    // The stimuli's intensities as filed here, taken now, those that can be
    // filed; the stimuli take this place as their origin.
    std::vector<std::pair<const Stimulus*, float>> filingsOf(std::span<Stimulus* const> stimuli);
    void unstoreAllStimuli();
    // The registry's own list of that name at this place, or null.
    TNewSortedCollection<Stimulus>* stimuliAtKey(const TKey& aKey);
    // What an agent standing here perceives: one new record per name.
    StimulusList allStimuli();
    // The same into that list, whose records are rewritten rather than
    // replaced: a new one only when the list is too short.
    void allStimuli(StimulusList& perceived);
    // What an agent standing here perceives of these names, for those that
    // reach the place, in the order given.
    void perceiveNamed(std::span<const NameId> names, std::vector<Perceived>& perceived);
    float intensityOf(const TKey& a_Symbol) { return intensityOf(nameIdOf(a_Symbol)); }
    float intensityOf(NameId id);
    // The registry's records of that name that reach this place (not owned).
    TNewCollection<Stimulus> allStimuliNamed(const TKey& aKey);

    int x() const { return position.x; }
    int y() const { return position.y; }
    std::uint16_t distanceTo(int x, int y) const { return dist[x][y]; }

    std::array<TPlace*, 8> neighbours{};
    std::array<TPlace*, 8> nonObstacleNeighbours{};
    TNewCollection<TPlace> lNonObstacleNeighbours{8};
    // Written by computeTPlacePropagatingNeighbours only: what was perceived
    // here is kept until it runs again.
    DistanceTable dist{};
    // The places that the walk reached, nearest first, and the same places as
    // a set with this place itself: every place whose distance `dist` holds.
    // Sensing walks them outwards to find the sources nearest to it.
    std::vector<PlaceCell> reachedInOrder;
    CellSet reached;
    // reachedWithin[d]: how many places of reachedInOrder lie at most d steps away.
    std::array<std::uint16_t, maxDistance + 1> reachedWithin{};
    point position;
    TKey name;

    // The strongest value of one name perceived here, and the position of the
    // source that gives it in the name's surface list.
    struct Perception {
        std::uint64_t generation = 0; // of the surface list it was taken from
        std::int64_t value = 0;
        std::size_t source = 0;
        PlaceCell cell{}; // where that source is stored
        bool found = false;
    };

private:
    // `weighed`, when given, receives the number of sources weighed anew.
    const Perception& perceive(const SurfaceList& list, std::size_t* weighed = nullptr);
    // The strongest value of the list perceived here (0 when none).
    std::int64_t valueOf(const SurfaceList& list);
    // The same, the place weighing the sources itself.
    std::int64_t weigh(const SurfaceList& list);

    // By the name's number in the registry: what was perceived here, valid
    // while the name's surface keeps its generation and the distances stay.
    std::vector<Perception> perceptions_;
    // graphVersion() when the distances were computed.
    std::uint64_t walkedGraph_ = 0;
    static inline std::uint64_t graphVersion_ = 1;
};

} // namespace volmi
