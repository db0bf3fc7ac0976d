/*
 * Finds a type's slot or appends one, growing both vectors together so their indices match.
 */
#include "kernel/places/place_occupancy.h"

namespace volmi {

std::size_t PlaceOccupancy::slotFor(const TKey& type) {
    const std::size_t slot = slotOf(type);
    if (slot == types_.size()) {
        types_.push_back(type);
        counts_.emplace_back();
    }
    return slot;
}

} // namespace volmi
