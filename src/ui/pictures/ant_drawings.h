#pragma once
// Workers and queens, heading up and centred on the painter's origin, in
// canvas units; everything stays within 10 units of the centre so that the
// eight rotated headings fit their square.
#include "ui/pictures/picture_canvas.h"

namespace volmi::ui {

// What a worker holds in its mandibles.
enum class Carried { nothing, egg, larva, cocoon, food };

// A slim dark-brown worker.
void drawWorker(QPainter& painter, Detail detail, Carried carried);
// A bigger rust-red queen with a big abdomen and wing stubs.
void drawQueen(QPainter& painter, Detail detail);

} // namespace volmi::ui
