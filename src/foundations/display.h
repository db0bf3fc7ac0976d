#pragma once
// The display record shared by the kernel, the colony model and the front
// ends, the picture tables, and the drawing seam: an abstract surface that a
// front end implements. With no surface (headless runs, tests) every drawing
// operation returns at once.
#include "foundations/tkey.h"

#include <array>
#include <cstdint>
#include <string>

namespace volmi {

// A picture handle registered by the front end; 0 means no picture.
using PictureHandle = unsigned;

struct Colour {
    std::uint8_t red = 0, green = 0, blue = 0;
};

// The drawing operations the model needs, in pixels of the nest view.
class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;
    // Draws a picture stretched into the square of side `size` at (x, y); with
    // `combineByAnd` the picture is combined with the surface by bitwise AND.
    virtual void drawPicture(PictureHandle picture, int x, int y, int size, bool combineByAnd) = 0;
    virtual void fillSquare(int x, int y, int size, Colour colour) = 0;
    // Writes `text` in `colour` with its top-left corner at (x, y), in a font
    // of the given pixel height and weight (400 normal, 800 bold).
    virtual void writeText(const std::string& text, int x, int y, int height, int weight,
                           Colour colour) = 0;
};

struct TDisplay {
    int originalSox = 0;
    int originalSoy = 0;
    int sox = 0;
    int soy = 0;
    int envirHeight = 0;
    int envirWidth = 0;
    bool displayFlag = true;
    bool showIntensity = true;
    bool showColor = true;
    bool displayIndex = false;
    bool showTime = true;
    std::uint8_t stimSize = 8;
    std::uint8_t stimColor = 105; // 104 red, 105 green, 106 blue
    std::uint8_t indexSize = 10;
    std::uint8_t scale = 20;
    TKey trackedStimulus = "-none-";
    // The surface of the view in which the nest is drawn; null when none.
    DrawingSurface* HWind = nullptr;
    unsigned HPal = 0;
};

extern TDisplay The_Display;

// Picture tables, filled by the front end; all 0 headless.
extern PictureHandle HPlaceBMP;
extern std::array<PictureHandle, 17> OBMP;
extern std::array<PictureHandle, 16> HAntBMP, HC_EggBMP, HC_LarvaBMP, HC_CocoonBMP, HC_FoodBMP;
// A queen by heading, so that she is told from her workers at a glance.
extern std::array<PictureHandle, 16> HQueenBMP;
// Two-entry tables are indexed 1 (scale 20) and 2 (scale 40); entry 0 is unused.
extern std::array<PictureHandle, 3> HEggBMP, HLarvaBMP, HCocoonBMP, HFoodBMP, HHumidityBMP,
    HLightBMP;
// The feeding place, so that it is told from the food lying on it.
extern std::array<PictureHandle, 3> HFoodPlaceBMP;

// Entry of a 16-entry table for a heading 0..7 at the current scale.
int headingPictureIndex(int heading);
// Entry of a two-entry table at the current scale.
int scalePictureIndex();
// Entry of OBMP for a wall with walls beside it on the right, the left,
// below and above.
int wallPictureIndex(bool right, bool left, bool below, bool above);
// Top-left pixel of place (x, y) on the surface.
int placePixelX(int x);
int placePixelY(int y);

// Resource names of the normal-scale pictures, by role.
extern const std::array<std::string, 8> AntAgentImage, C_EggImage, C_LarvaImage, C_CocoonImage,
    C_FoodImage;
extern const std::string EggAgentImage, LarvaAgentImage, CocoonAgentImage, FoodAgentImage,
    HumidityImage, LightImage;

} // namespace volmi
