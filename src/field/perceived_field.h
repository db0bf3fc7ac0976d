#pragma once
// The values of one stimulus name at every place of the nest, made once per
// change of the values its sources give, so that sensing reads a value
// instead of weighing the sources: at each place, the greatest rounded
// intensity of a source less the walking distance to it, when above 0.
#include "field/place.h"

#include <cstdint>
#include <optional>

namespace volmi {

struct SurfaceList;

class PerceivedField {
public:
    // Whether it holds the values of that value generation of a list.
    bool holds(std::uint64_t valueGeneration) const {
        return valueGeneration_ == valueGeneration && graph_ == TPlace::graphVersion();
    }
    // Makes the field of the list's values.
    void make(const SurfaceList& list);
    // About what making the field of the list's values costs, in the unit of
    // a place weighing one source.
    static std::size_t costOf(const SurfaceList& list);
    // The places whose values a source of that intensity may raise.
    static std::size_t placesCoveredBy(float intensity);
    // The value perceived at the place, from a field that holds the list's
    // values, when it gives it exactly; none when the place must weigh the
    // sources itself: a source it does not reach within its distance table
    // (behind closed walls, too far, or the place is a wall), a source too
    // strong for the table, or distances of the place older than the nest.
    std::optional<std::int64_t> valueAt(const TPlace& place) const {
        if (!place.distancesFollowTheNest() || !exact_[cellIndex(place.x(), place.y())])
            return std::nullopt;
        return values_[place.x()][place.y()];
    }

private:
    bool computable(const SurfaceList& list) const;
    void compute(const SurfaceList& list);
    // Whether the values already hold all that a source of that base there gives.
    bool outdone(const TPlace& origin, int base) const;
    // Raises the values to what the source gives.
    void add(const TPlace& origin, std::int16_t base, std::int16_t evenUp);

    std::uint64_t valueGeneration_ = 0;
    std::uint64_t graph_ = 0; // TPlace::graphVersion() when it was made
    CellTable<std::int16_t> values_{};
    // The places that every source reaches: there the value is exact.
    CellSet exact_;
};

} // namespace volmi
