#pragma once
// The nest as the view shows it, written into a picture file: a PNG image
// of the view's canvas (at its zoom and the screen's pixel density), or an
// SVG drawing at the view's size whose floors and texts stay shapes and
// text.
#include <QImage>
#include <QString>

namespace volmi::ui {

// Writes the nest into `file`: an SVG drawing of `pixelsPerPlace` to a place
// when its name ends in .svg, else `canvas` as a PNG image. The file is
// whole or untouched: false, with `error` saying why, when it cannot be
// written.
bool writeNestPicture(const QString& file, const QImage& canvas, int pixelsPerPlace,
                      QString* error);

} // namespace volmi::ui
