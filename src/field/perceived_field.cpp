#include "field/perceived_field.h"

#include "field/environment.h"
#include "foundations/text_utils.h"

#include <algorithm>
#include <cmath>

namespace volmi {

namespace {

// The greatest rounded intensity the field holds: with distances up to 255
// every value fits in 16 bits.
constexpr double greatestIntensity = 16000;

// An intensity whose rounded value less a whole distance is the rounded
// value of the intensity less that distance: no half, and not too great.
bool roundsByShifting(float intensity) {
    const double x = intensity;
    return std::fabs(x) < greatestIntensity && x - std::floor(x) != 0.5;
}

} // namespace

void PerceivedField::make(const SurfaceList& list) {
    valueGeneration_ = list.valueGeneration;
    graph_ = TPlace::graphVersion();
    exact_.reset();
    if (computable(list))
        compute(list);
}

// Every source must round by shifting, and lie on an open place whose
// distances follow the present nest.
bool PerceivedField::computable(const SurfaceList& list) const {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const TPlace* origin = list.records[i].origin;
        if (!roundsByShifting(list.intensities[i]) || !origin || origin->isObstacle() ||
            !origin->distancesFollowTheNest())
            return false;
    }
    return true;
}

// Each source's rounded intensity less its distance table, the greatest at
// every place. Walking distances between open places are the same both ways,
// so where every source reaches, a source's table holds the distance that the
// place's own table holds to it. A walk of n steps goes n places across at
// most, so a source gives nothing beyond its intensity in either direction.
void PerceivedField::compute(const SurfaceList& list) {
    exact_.set();
    for (auto& column : values_)
        column.fill(0);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const TPlace& origin = *list.records[i].origin;
        exact_ &= origin.reached;
        const auto rounded = static_cast<std::int16_t>(roundHalfEven(list.intensities[i]));
        const int reach = rounded - 1;
        auto first = [reach](int at) { return std::max(1, at - reach); };
        auto last = [reach](int at) { return std::min(cellsPerSide - 1, at + reach); };
        const int top = first(origin.y()), bottom = last(origin.y());
        for (int x = first(origin.x()); x <= last(origin.x()); ++x) {
            std::int16_t* values = values_[x].data();
            const std::uint16_t* distances = origin.dist[x].data();
            for (int y = top; y <= bottom; ++y)
                values[y] = std::max(values[y], static_cast<std::int16_t>(rounded - distances[y]));
        }
    }
}

} // namespace volmi
