#pragma once
#include "foundations/display.h"

#include <QCursor>
#include <QPixmap>

#include <array>
#include <map>
#include <string>
#include <vector>

namespace volmi::ui {

// Our own pictures and cursors, drawn at start-up.
class PictureBook {
public:
    // Draws every picture at 20 and 40 pixels, registers each under a handle and fills all the
    // core's picture tables (HPlaceBMP, OBMP, HAntBMP, HC_*BMP, HEggBMP... at both scales:
    // 16-entry tables 0..7 at 20 px and 8..15 at 40 px; two-entry tables [1] at 20 px, [2] at 40
    // px).
    void create();
    // Sets every table entry back to 0 and frees the pictures.
    void release();
    // The picture of a handle; null for 0 or an unknown handle.
    const QPixmap* picture(PictureHandle handle) const;
    // Cursor of a creation mode by name: "QUEENS", "ANTS", "COCOONS", "LARVAE", "EGGS", "BLANK",
    // "OBSTACLE", "HUMIDITY", "LIGHT", "FOOD"; the arrow cursor for any other name.
    QCursor cursor(const std::string& name) const;

private:
    PictureHandle add(QPixmap picture);
    void createScale(int scaleIndex);

    std::vector<QPixmap> pictures; // handle n is pictures[n - 1]
    std::map<std::string, QCursor> cursors;
};

// The program's one book.
PictureBook& pictureBook();

} // namespace volmi::ui
