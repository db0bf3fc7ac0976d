#pragma once
// The cursors of the creation and nest-editing modes: an arrow whose tip is
// the hot spot, beside a badge showing what a click puts on the place.
#include <QCursor>

#include <map>
#include <string>

namespace volmi::ui {

// "QUEENS", "ANTS", "COCOONS", "LARVAE", "EGGS", "BLANK", "OBSTACLE",
// "HUMIDITY", "LIGHT", "FOOD", each 32 by 32 units of the screen, drawn at
// `ratio` pixels a unit so that they stay sharp and as large on a screen of
// that pixel ratio.
std::map<std::string, QCursor> creationCursors(double ratio);

} // namespace volmi::ui
