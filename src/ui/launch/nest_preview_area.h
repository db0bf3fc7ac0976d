#pragma once
// The launcher's nest picture and the colour squares of its legend.
#include "shell/launch/launch_rules.h"

#include <QImage>
#include <QWidget>

#include <cstdint>

namespace volmi::ui {

// Draws a nest picture five times enlarged, centred in the area.
class NestPreviewArea : public QWidget {
public:
    explicit NestPreviewArea(QWidget* parent = nullptr);

    void setPicture(const NestPicture& picture);
    // Pixels per place.
    static constexpr int zoom = 5;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_; // one palette index per place; null when there is no nest
};

// A square filled with one colour of the palette, less a margin of one pixel.
class LegendSquare : public QWidget {
public:
    LegendSquare(std::uint8_t paletteIndex, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::uint8_t paletteIndex_;
};

// The palette colour of an index as Qt draws it.
QColor paletteQColor(std::uint8_t index);

} // namespace volmi::ui
