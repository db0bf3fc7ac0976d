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

// What a source gives at distance d: its base less d, made even when it has
// half a unit. Round-half-even of a whole number and a half less d is the
// even one of the two whole numbers around it; of any other intensity less d,
// the rounded intensity less d.
struct Contribution {
    explicit Contribution(float intensity) {
        const double whole = std::floor(double(intensity));
        const bool half = double(intensity) - whole == 0.5;
        base = static_cast<std::int16_t>(half ? whole : double(roundHalfEven(intensity)));
        evenUp = half ? 1 : 0;
    }
    std::int16_t base;
    std::int16_t evenUp;
};

} // namespace

void PerceivedField::make(const SurfaceList& list) {
    valueGeneration_ = list.valueGeneration;
    graph_ = TPlace::graphVersion();
    exact_.reset();
    if (computable(list))
        compute(list);
}

// The places that each source's values cover, against a place weighing one
// source: raising a value by a source costs a small part of that.
std::size_t PerceivedField::costOf(const SurfaceList& list) {
    constexpr std::size_t placesPerSourceWeighed = 16;
    return (cellsPerSide * cellsPerSide + list.placesCovered()) / placesPerSourceWeighed;
}

std::size_t PerceivedField::placesCoveredBy(float intensity) {
    const double reach = intensity > 0 ? std::min(double(intensity), double(cellsPerSide)) : 0;
    const auto side = static_cast<std::size_t>(std::min(2 * reach + 1, double(cellsPerSide)));
    return side * side;
}

// Every source must be small enough for the table, and lie on an open place
// whose distances follow the present nest.
bool PerceivedField::computable(const SurfaceList& list) const {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const TPlace* origin = list.records[i].origin;
        if (!(std::fabs(list.intensities[i]) < greatestIntensity) || !origin ||
            origin->isObstacle() || !origin->distancesFollowTheNest())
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
    for (const SurfaceRecord& record : list.records)
        exact_ &= record.origin->reached;
    for (auto& column : values_)
        column.fill(0);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const TPlace& origin = *list.records[i].origin;
        const Contribution source(list.intensities[i]);
        if (!outdone(origin, source.base))
            add(origin, source.base, source.evenUp);
    }
}

// Where every source reaches, walking distances add up along a way: a place
// that already holds two more than a source's base gets no more from it, nor
// does any place from it, with a unit of slack for each of two halves.
bool PerceivedField::outdone(const TPlace& origin, int base) const {
    return exact_[cellIndex(origin.x(), origin.y())] && values_[origin.x()][origin.y()] >= base + 2;
}

void PerceivedField::add(const TPlace& origin, std::int16_t base, std::int16_t evenUp) {
    const int reach = base - 1;
    auto first = [reach](int at) { return std::max(1, at - reach); };
    auto last = [reach](int at) { return std::min(cellsPerSide - 1, at + reach); };
    const int top = first(origin.y()), bottom = last(origin.y());
    for (int x = first(origin.x()); x <= last(origin.x()); ++x) {
        std::int16_t* values = values_[x].data();
        const std::uint16_t* distances = origin.dist[x].data();
        for (int y = top; y <= bottom; ++y) {
            const auto value = static_cast<std::int16_t>(base - distances[y]);
            values[y] = std::max(values[y], static_cast<std::int16_t>(value + (value & evenUp)));
        }
    }
}

} // namespace volmi
