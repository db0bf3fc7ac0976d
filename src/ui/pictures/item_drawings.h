#pragma once
// The things that lie on places and that workers carry: eggs, larvae,
// cocoons and food seeds. Each is drawn centred on the painter's origin, in
// canvas units, lying lengthwise along the x axis.
#include "ui/pictures/picture_canvas.h"

namespace volmi::ui {

// Small, pale and oval: about 6 by 4.5 units.
void drawEgg(QPainter& painter, Detail detail);
// Bigger, cream and curved, with segments and a small amber head: about 11 by 7 units.
void drawLarva(QPainter& painter, Detail detail);
// A brownish silk capsule with a dark spot at one end: about 13 by 7 units.
void drawCocoon(QPainter& painter, Detail detail);
// An orange seed with a groove: about 8 by 6 units.
void drawSeed(QPainter& painter, Detail detail);

} // namespace volmi::ui
