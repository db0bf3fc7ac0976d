#pragma once
// The core's drawing surface on an off-screen image. Every drawing call
// grows the changed rectangle, which the view copies to the screen at most
// once a frame.
#include "foundations/display.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <functional>
#include <map>
#include <utility>

namespace volmi::ui {

class PixmapSurface : public DrawingSurface {
public:
    // Finds the picture of a handle; null draws nothing.
    using PictureLookup = std::function<const QPixmap*(PictureHandle)>;
    explicit PixmapSurface(PictureLookup lookup);

    // A fresh, white canvas of that size; everything counts as changed.
    void resize(QSize size);
    // The canvas, with every drawing call so far finished.
    const QImage& image();
    // The rectangle drawn since the last call, then forgets it.
    QRect takeChanged();

    void drawPicture(PictureHandle picture, int x, int y, int size, bool combineByAnd) override;
    void fillSquare(int x, int y, int size, Colour colour) override;
    void writeText(const std::string& text, int x, int y, int height, int weight,
                   Colour colour) override;

private:
    // Opened at the first drawing call and kept open until the canvas is read.
    QPainter& painter();
    const QFont& fontOf(int height, int weight);
    void changed(const QRect& rect) { changed_ |= rect; }

    PictureLookup lookup_;
    QImage canvas_;
    QPainter painter_;
    QRect changed_;
    std::map<std::pair<int, int>, QFont> fonts_;
};

} // namespace volmi::ui
