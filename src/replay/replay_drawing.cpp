/*
 * Paints a replay frame in two passes, the nest's places first and the agents after them, so that
 * an agent covers the floor it stands on. Coordinates count from 1, which leaves x 0 to mean an
 * agent that is on no place.
 */
#include "replay/replay_drawing.h"

#include "kernel/places/nest_layout.h"

namespace volmi {

namespace {

void drawPlace(DrawingSurface& surface, const NestSection& nest, int x, int y) {
    const int left = placePixelX(x), top = placePixelY(y), scale = The_Display.scale;
    // The bounds are tested before the codes are indexed, so a neighbour beyond the nest's edge
    // counts as no wall.
    const auto wall = [&](int wx, int wy) {
        return wx >= 1 && wx <= nest.width && wy >= 1 && wy <= nest.height &&
               nest.codes[wx][wy] == wallCode;
    };
    const int code = nest.codes[x][y];
    if (code == wallCode) {
        surface.drawPicture(
            OBMP[wallPictureIndex(wall(x + 1, y), wall(x - 1, y), wall(x, y + 1), wall(x, y - 1))],
            left, top, scale, false);
        return;
    }
    surface.drawPicture(HPlaceBMP, left, top, scale, false);
    const int size = scalePictureIndex();
    // A place with one of these codes gets its picture over the floor just drawn; with another
    // code the source is 0 and the bare floor remains.
    const PictureHandle source = code == lightCode      ? HLightBMP[size]
                                 : code == humidityCode ? HHumidityBMP[size]
                                 : code == foodCode     ? HFoodPlaceBMP[size]
                                                        : 0;
    if (source)
        surface.drawPicture(source, left, top, scale, true);
}

} // namespace

void drawReplayFrame(DrawingSurface& surface, const ReplayRun& run, const ReplayFrame* frame) {
    const NestSection& nest = run.nest();
    for (int x = 1; x <= nest.width; ++x)
        for (int y = 1; y <= nest.height; ++y)
            drawPlace(surface, nest, x, y);
    // Without a frame the nest is still drawn, but empty.
    if (!frame)
        return;
    for (std::size_t i = 0; i < frame->agents.size(); ++i) {
        const ReplayAgent& agent = frame->agents[i];
        if (agent.x == 0)
            continue;
        // Agents are numbered from 1 and stored from 0: slot 0 is agent 1.
        const auto& pictures = run.isQueen(static_cast<int>(i + 1)) ? HQueenBMP : HAntBMP;
        // A display scale other than 20 or 40 has no entry of its own: the
        // picture book draws the 20-pixel one at the size shown.
        const int index = headingPictureIndex(agent.heading);
        // An index outside the table falls back to the heading itself as the entry.
        const int entry =
            index >= 0 && index < static_cast<int>(pictures.size()) ? index : agent.heading;
        surface.drawPicture(pictures[static_cast<std::size_t>(entry)], placePixelX(agent.x),
                            placePixelY(agent.y), The_Display.scale, true);
    }
}

} // namespace volmi
