#pragma once
// How many agents of each type lie on each place of one grid. Asking whether
// a place holds an agent of some type then reads one small table instead of
// the place's list and its agents, which a crowded colony seldom has in cache
// (an ant asks it of up to eight neighbours whenever it steps).
#include "field/place.h"
#include "foundations/tkey.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace volmi {

class PlaceOccupancy {
public:
    void add(const TKey& type, int x, int y) { ++counts_[slotFor(type)][x][y]; }
    void remove(const TKey& type, int x, int y) { --counts_[slotFor(type)][x][y]; }
    bool holds(const TKey& type, int x, int y) const {
        const std::size_t slot = slotOf(type);
        return slot < types_.size() && counts_[slot][x][y] > 0;
    }

private:
    // The slot of the type; the count of types when it never lay on the grid.
    std::size_t slotOf(const TKey& type) const {
        return static_cast<std::size_t>(std::find(types_.begin(), types_.end(), type) -
                                        types_.begin());
    }
    // The slot of the type, made when it is new.
    std::size_t slotFor(const TKey& type);

    // The types that ever lay on the grid, and by the same slot their counts.
    std::vector<TKey> types_;
    std::vector<CellTable<std::uint16_t>> counts_;
};

} // namespace volmi
