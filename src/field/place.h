#pragma once
// One cell of the nest grid: its coordinates and name, its eight neighbours,
// and the walking distances from it to every other place through open places.
// The stimulus operations of a place read and write the registry.
#include "foundations/collections.h"
#include "foundations/tkey.h"
#include "kernel/stimulus.h"

#include <array>
#include <cstdint>
#include <functional>

namespace volmi {

struct point {
    int x = 0;
    int y = 0;
};

// Direction k (0 up, then clockwise) moves by offsets[k].
extern const std::array<point, 8> offsets;

class TPlace {
public:
    static constexpr int maxSide = 30;
    // Distances are counted by an 8-bit ring counter.
    static constexpr int maxDistance = 255;

    using DistanceTable = std::array<std::array<std::uint16_t, maxSide + 1>, maxSide + 1>;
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

    void propagateStimulus(Stimulus& a_Stimulus);
    void dePropagateStimulus(Stimulus& a_Stimulus);
    void unstoreAllStimuli();
    // The registry's own list of that name at this place, or null.
    TNewSortedCollection<Stimulus>* stimuliAtKey(const TKey& aKey);
    // What an agent standing here perceives: one new record per name.
    StimulusList allStimuli();
    float intensityOf(const TKey& a_Symbol);
    // The registry's records of that name that reach this place (not owned).
    TNewCollection<Stimulus> allStimuliNamed(const TKey& aKey);

    int x() const { return position.x; }
    int y() const { return position.y; }
    std::uint16_t distanceTo(int x, int y) const { return dist[x][y]; }

    std::array<TPlace*, 8> neighbours{};
    std::array<TPlace*, 8> nonObstacleNeighbours{};
    TNewCollection<TPlace> lNonObstacleNeighbours{8};
    DistanceTable dist{};
    point position;
    TKey name;
};

} // namespace volmi
