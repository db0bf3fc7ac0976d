#pragma once
// The nest itself: the floor of an open place, the wall pieces and the
// sources that lie on places. Each fills the canvas (20 units square).
#include "ui/pictures/picture_canvas.h"

namespace volmi::ui {

// Pale sand, quiet enough for the tracked stimulus' numbers and squares.
void drawFloor(QPainter& painter);
// A wall piece: `piece` adds 1 for a wall to the right, 2 to the left, 4
// below and 8 above; sides toward walls run on, sides toward open places are
// edged and shaded. Piece 16 is a whole block edged on every side.
void drawWallPiece(QPainter& painter, int piece);
// A yellow sun.
void drawLightSource(QPainter& painter, Detail detail);
// Blue drops.
void drawHumiditySource(QPainter& painter, Detail detail);
// A reddish dish for the food that workers bring and take.
void drawFeedingPlace(QPainter& painter, Detail detail);

} // namespace volmi::ui
