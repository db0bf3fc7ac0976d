#pragma once
// What the fuzz targets share: a fresh program state for every input, the
// bundled species and nest to build a colony around what the input gives,
// and a few cycles of that colony afterwards, so that whatever a reader
// accepts is also lived with.
#include <cstddef>
#include <cstdint>
#include <string>

namespace volmi {
class TSpecies;
}

namespace volmi::fuzz {

// The input as the text of a file.
std::string textOf(const std::uint8_t* data, std::size_t size);

// Empties every global that the readers and the simulation fill, and works
// in a program directory of this process's own.
void freshState();

// The bundled default species and small nest; abort when they do not load,
// since every later input would then be lost on a broken set-up.
void readBundledSpecies();
void readBundledNest();

// Species values beyond what the model's fields hold (a lifespan of 1e30
// cycles, a million food items per worker) are not refused by the species
// reader yet, and make known faults (overflows, endless food supply). A
// species holding one is passed over, so that fuzzing stops at new faults.
bool speciesValuesHeld(const TSpecies& species);
// The same for the species block of a situation file's text.
bool situationSpeciesHeld(const std::string& text);

// Builds the simulation on the nest in memory, with the nest's own agents,
// a queen, workers and brood of the species at random open places, and the
// first food. False when the nest cannot be used.
bool populate();

// Runs up to `cycles` cycles, fewer when the run ends first.
void runCycles(int cycles);

} // namespace volmi::fuzz
