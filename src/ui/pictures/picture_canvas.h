#pragma once
// The canvas every picture of the book is drawn on: a square of 20 units,
// whatever the picture's size in pixels, so that one drawing serves both
// scales; the 40-pixel pictures add the details that 20 pixels cannot show.
#include <QColor>
#include <QPainter>
#include <QPen>
#include <QPixmap>

#include <functional>

namespace volmi::ui {

enum class Detail { plain, fine };

// The side of the canvas in drawing units.
constexpr double canvasUnits = 20.0;

using Drawing = std::function<void(QPainter&, Detail)>;

// A transparent size x size picture with `draw` painted on it, antialiased;
// fine detail from 40 pixels on.
QPixmap drawnPicture(int size, const Drawing& draw);
// The same picture without an alpha channel, which is copied faster: for
// the pictures that cover their whole square (floor, walls).
QPixmap opaque(const QPixmap& picture);

// A pen of `width` units with round ends, for outlines, legs and antennae.
QPen roundPen(const QColor& colour, double width);

// A brush lit from the upper left: `colour` lightened at the light spot,
// darkened at the rim of a shape of the given centre and radius.
QBrush litBrush(const QColor& colour, QPointF centre, double radius);

} // namespace volmi::ui
