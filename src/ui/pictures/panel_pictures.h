#pragma once
// The small pictures of the simulation window's panel, drawn with QPainter.
#include <QPixmap>

namespace volmi::ui {

// Shown while the simulation is paused: two bars on amber.
QPixmap pausedPicture(int size);
// Shown while it runs: a triangle on green.
QPixmap runningPicture(int size);

} // namespace volmi::ui
