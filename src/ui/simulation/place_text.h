#pragma once
// How a text that the model writes on a place of the nest is drawn, on the
// view's canvas and in exported pictures alike.
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

class QPainter;

namespace volmi::ui {

// The font of a text `height` pixels high, of that weight (100 to 900).
QFont placeFont(int height, int weight);
// Draws `text` from `at` with the painter's font and pen, kept inside
// `place`, the square of the place it belongs to; answers the rectangle
// drawn.
QRect drawPlaceText(QPainter& painter, const QString& text, QPoint at, const QRect& place);

} // namespace volmi::ui
