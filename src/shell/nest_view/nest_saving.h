#pragma once
// Turning the nest edited on screen back into codes and a nest file.

namespace volmi {

// Rebuilds environ and the light, feeding and humidity lists from the places
// of The_Simulation.
void readNestFromPlaces();
// readNestFromPlaces, then asks for a name and saves (saveModifiedNest).
void computeModifiedNest();

// Asks for a nest name (at most 8 characters, "myNest" proposed) and writes
// nests/<name>.nst under the program directory, asking before replacing a
// file; a refused replacement or a name that cannot be a file name asks
// again. Cancelling keeps the nest in memory only. Answers whether a file
// was written.
bool saveModifiedNest();

} // namespace volmi
