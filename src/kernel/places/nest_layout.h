#pragma once
// The nest as codes, as the nest reader fills it and the grid is built from
// it: one code per place, indexed [x][y] from 1, and the lists of the light,
// feeding and humidity places.
#include "field/place.h"

#include <array>

namespace volmi {

enum PlaceCode : int { openCode = 0, wallCode = 1, lightCode = 2, humidityCode = 3, foodCode = 4 };

// Codes indexed [x][y], 1..30; index 0 is unused.
using Tenvir = std::array<std::array<int, TPlace::maxSide + 1>, TPlace::maxSide + 1>;

struct PlaceList {
    static constexpr int maxPlaces = 20;
    std::array<point, maxPlaces + 1> p{}; // index 1..n
    int n = 0;
};

extern Tenvir environ;
extern PlaceList lightPlaces;
extern PlaceList foodPlaces;
extern PlaceList humidPlaces;

} // namespace volmi
