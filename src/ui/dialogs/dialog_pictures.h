#pragma once
// The small pictures of the dialogs, drawn with QPainter: the marks of the
// Ok, Quit and Help buttons and the program's ant logo.
#include <QIcon>
#include <QPixmap>

namespace volmi::ui {

// A green check mark.
QIcon checkMarkIcon();
// A red cross.
QIcon crossIcon();
// A white question mark on a blue disc.
QIcon questionMarkIcon();
// The logo: a dark ant seen from above on a sand-coloured tile, `side` pixels square.
QPixmap antLogo(int side);

} // namespace volmi::ui
