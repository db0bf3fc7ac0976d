#pragma once
// The light, humidity and feeding-place agents of the nest's place lists.

namespace volmi {

// Puts an agent of class "Humidity" on every place of humidPlaces, "Light"
// on every place of lightPlaces and "FoodLocation" on every place of
// foodPlaces. They lie on their places and emit their stimuli but never
// enter the scheduler, so they never act and no situation file holds them.
void addEnvirAgents();

} // namespace volmi
