/*
 * Defines the nest map and place lists, zeroed, so every cell starts open.
 */
#include "kernel/places/nest_layout.h"

namespace volmi {

Tenvir environ{};
PlaceList lightPlaces;
PlaceList foodPlaces;
PlaceList humidPlaces;

} // namespace volmi
