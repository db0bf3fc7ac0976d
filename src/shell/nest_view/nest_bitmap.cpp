/*
 * Turns the place codes of environ into palette indices, and palette indices into colours; the two
 * switches share only the index values, and a code without a case is drawn as open.
 */
#include "shell/nest_view/nest_bitmap.h"

#include "kernel/places/nest_layout.h"

namespace volmi {

namespace {

std::uint8_t paletteIndexOf(int code) {
    switch (code) {
    case wallCode:
        return palette_Wall;
    case lightCode:
        return palette_Light;
    case humidityCode:
        return palette_Humidity;
    case foodCode:
        return palette_Food;
    default:
        return palette_Open;
    }
}

} // namespace

std::vector<std::uint8_t> createNestBitmap() {
    const int width = The_Display.envirWidth, height = The_Display.envirHeight;
    std::vector<std::uint8_t> pixels;
    pixels.reserve(static_cast<std::size_t>(width * height));
    // environ is indexed column first and from 1, while the pixels run row by row from 0: at width
    // 10, place (3, 2) becomes pixel 12.
    for (int y = 1; y <= height; ++y)
        for (int x = 1; x <= width; ++x)
            pixels.push_back(paletteIndexOf(environ[x][y]));
    return pixels;
}

Colour paletteColour(std::uint8_t index) {
    switch (index) {
    case palette_Open:
        return {255, 255, 255};
    case palette_Wall:
        return {128, 128, 128};
    case palette_Light:
        return {255, 255, 0};
    case palette_Humidity:
        return {0, 255, 255};
    case palette_Food:
        return {255, 0, 0};
    default:
        return {index, index, index};
    }
}

} // namespace volmi
