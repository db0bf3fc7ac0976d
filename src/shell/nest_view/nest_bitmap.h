#pragma once
// The nest preview: one palette index per place, in the colours of the
// program's 256-colour palette.
#include "foundations/display.h"

#include <cstdint>
#include <vector>

namespace volmi {

// Palette indices of the place codes: open, wall, light, humidity, feeding.
enum NestPaletteIndex : std::uint8_t {
    palette_Open = 255,
    palette_Wall = 248,
    palette_Light = 251,
    palette_Humidity = 254,
    palette_Food = 249
};

// One byte per place of environ, envirWidth by envirHeight (The_Display):
// row y = 1..envirHeight from the top, each holding x = 1..envirWidth.
std::vector<std::uint8_t> createNestBitmap();

// The colour of a palette index: the five of the nest are white, dark grey,
// yellow, cyan and red; every other index is a grey of its own value.
Colour paletteColour(std::uint8_t index);

} // namespace volmi
