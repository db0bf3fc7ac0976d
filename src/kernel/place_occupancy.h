#pragma once
// How many agents of each type lie on each place of one grid. Asking whether
// a place holds an agent of some type then reads one small table instead of
// the place's list and its agents, which a crowded colony seldom has in cache
// (an ant asks it of up to eight neighbours whenever it steps).
#include "field/place.h"
#include "foundations/tkey.h"

#include <cstdint>
#include <vector>

namespace volmi {

class PlaceOccupancy {
public:
    void add(const TKey& type, int x, int y) { ++counts_[slotFor(type)][x][y]; }
    void remove(const TKey& type, int x, int y) { --counts_[slotFor(type)][x][y]; }
    bool holds(const TKey& type, int x, int y) const {
        for (std::size_t slot = 0; slot < types_.size(); ++slot)
            if (types_[slot] == type)
                return counts_[slot][x][y] > 0;
        return false;
    }

private:
    std::size_t slotFor(const TKey& type);

    // The types that ever lay on the grid, and by the same slot their counts.
    std::vector<TKey> types_;
    std::vector<CellTable<std::uint16_t>> counts_;
};

} // namespace volmi
