#pragma once
// The program's ant emblem, shared by the About box, the display settings and
// the launcher, and the painting of small pictures from a drawing made on a
// canvas of a fixed number of units, at any pixel size.
#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include <functional>
#include <initializer_list>

namespace volmi::ui {

// A drawing in the units of its canvas.
using UnitDrawing = std::function<void(QPainter&)>;

// The ant seen from above, head up, with shaded body and elbowed antennae,
// drawn as large as fits in `box` and centred in it. To turn it, translate
// and rotate the painter and give a box centred on the origin.
void drawAntEmblem(QPainter& painter, const QRectF& box, const QColor& body);

// A transparent `side` by `side` pixmap on which `draw` paints, antialiased,
// on a canvas `canvasSide` units square.
QPixmap paintedPixmap(int side, double canvasSide, const UnitDrawing& draw);

// An icon holding one painted pixmap for each of `sides` (pixels), so that
// it stays sharp at every size a button or a dense screen asks for.
QIcon paintedIcon(std::initializer_list<int> sides, double canvasSide, const UnitDrawing& draw);

} // namespace volmi::ui
