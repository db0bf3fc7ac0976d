#pragma once
// The launcher's own artwork, drawn with QPainter: the banner with the
// program's name and an ant, and the pictures of its buttons.
#include <QIcon>
#include <QPixmap>

namespace volmi::ui {

// The banner: the word Volmi beside an ant on its trail.
QPixmap volmiBanner(int width, int height);

// Pictures of the three ways to begin.
QIcon loadExperimentIcon();
QIcon loadPredefinedIcon();
QIcon createExperimentIcon();

// Pictures of OK, Quit and Help.
QIcon okIcon();
QIcon quitIcon();
QIcon helpIcon();

} // namespace volmi::ui
