/*
 * Holds the shared display record and picture tables, and turns places, headings and wall
 * neighbours into pixels or table entries. The index and pixel functions read The_Display at each
 * call, so a change of scale or origin takes effect at once.
 */
#include "foundations/display.h"

namespace volmi {

TDisplay The_Display;

PictureHandle HPlaceBMP = 0;
std::array<PictureHandle, 17> OBMP{};
std::array<PictureHandle, 16> HAntBMP{}, HC_EggBMP{}, HC_LarvaBMP{}, HC_CocoonBMP{}, HC_FoodBMP{};
std::array<PictureHandle, 16> HQueenBMP{};
std::array<PictureHandle, 3> HFoodPlaceBMP{};
std::array<PictureHandle, 3> HEggBMP{}, HLarvaBMP{}, HCocoonBMP{}, HFoodBMP{}, HHumidityBMP{},
    HLightBMP{};

// Scale 20 selects entries 0 to 7 and scale 40 entries 8 to 15: heading 3 at scale 40 gives 11. A
// scale below 20 would give a negative index.
int headingPictureIndex(int heading) { return (The_Display.scale / 20 - 1) * 8 + heading; }

int scalePictureIndex() { return The_Display.scale / 20; }

// Integer division: 20 gives 1, 40 gives 2.
int wallPictureIndex(bool right, bool left, bool below, bool above) {
    // Each neighbour owns one bit, so walls on the right and below give 1 + 4 = 5.
    return (right ? 1 : 0) + (left ? 2 : 0) + (below ? 4 : 0) + (above ? 8 : 0);
}

// Places count from 1: at scale 20 with sox 0, place 3 starts at pixel 40.
int placePixelX(int x) { return (x - 1) * The_Display.scale + The_Display.sox; }

int placePixelY(int y) { return (y - 1) * The_Display.scale + The_Display.soy; }

namespace {

std::array<std::string, 8> headingNames(char letter) {
    std::array<std::string, 8> names;
    // Headings count from 0 but names from 1: 'A' gives "A120" to "A820".
    for (int i = 0; i < 8; ++i) names[i] = std::string(1, letter) + std::to_string(i + 1) + "20";
    return names;
}

} // namespace

const std::array<std::string, 8> AntAgentImage = headingNames('A'), C_EggImage = headingNames('E'),
                                 C_LarvaImage = headingNames('L'),
                                 C_CocoonImage = headingNames('C'), C_FoodImage = headingNames('F');
const std::string EggAgentImage = "EGG20", LarvaAgentImage = "LARVA20",
                  CocoonAgentImage = "COCOON20", FoodAgentImage = "FOOD20",
                  HumidityImage = "HUMIDITY20", LightImage = "LIGHT20";

} // namespace volmi
