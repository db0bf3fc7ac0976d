/*
 * Gives each agent type one slot, valid in both types_ and counts_, at first use.
 */
#include "kernel/place_occupancy.h"

namespace volmi {

std::size_t PlaceOccupancy::slotFor(const TKey& type) {
    for (std::size_t slot = 0; slot < types_.size(); ++slot)
        if (types_[slot] == type)
            return slot;
    types_.push_back(type);
    counts_.emplace_back();
    return types_.size() - 1;
}

} // namespace volmi
