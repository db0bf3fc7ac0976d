#pragma once
#include "foundations/display.h"
#include "ui/pictures/picture_canvas.h"

#include <QCursor>
#include <QPixmap>

#include <array>
#include <map>
#include <string>
#include <vector>

namespace volmi::ui {

// Our own pictures and cursors, drawn at start-up; the pictures again at
// other sizes when they are asked for.
class PictureBook {
public:
    // Draws every picture at 20 and 40 pixels, registers each under a handle and fills all the
    // core's picture tables (HPlaceBMP, OBMP, HAntBMP, HC_*BMP, HEggBMP... at both scales:
    // 16-entry tables 0..7 at 20 px and 8..15 at 40 px; two-entry tables [1] at 20 px, [2] at 40
    // px).
    void create();
    // Sets every table entry back to 0 and frees the pictures.
    void release();
    // The picture of a handle as registered; null for 0 or an unknown handle.
    const QPixmap* picture(PictureHandle handle) const;
    // The same picture drawn `size` pixels wide, so that it is as sharp at
    // every zoom and pixel ratio: drawn at its first use, then kept for the
    // few sizes last asked for.
    const QPixmap* picture(PictureHandle handle, int size);
    // Cursor of a creation mode by name: "QUEENS", "ANTS", "COCOONS", "LARVAE", "EGGS", "BLANK",
    // "OBSTACLE", "HUMIDITY", "LIGHT", "FOOD"; the arrow cursor for any other name.
    QCursor cursor(const std::string& name) const;

private:
    struct Entry {
        Drawing draw;
        bool isOpaque;
        QPixmap registered;
    };

    PictureHandle add(int size, Drawing draw, bool isOpaque = false);
    void createScale(int scaleIndex);
    // The pictures of every entry at `size`, handle n at [n - 1]; an empty
    // picture where none was drawn yet.
    std::vector<QPixmap>& drawnAt(int size);

    std::vector<Entry> pictures; // handle n is pictures[n - 1]
    // Other sizes than the registered ones, the one asked for last first.
    std::vector<std::pair<int, std::vector<QPixmap>>> sizes;
    std::map<std::string, QCursor> cursors;
};

// The program's one book.
PictureBook& pictureBook();

} // namespace volmi::ui
