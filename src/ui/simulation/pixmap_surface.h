#pragma once
// The core's drawing surface on an off-screen image. While the model runs it
// draws many times a frame, often the same place again and again; so a
// drawing call only marks its place, and the marked places are drawn once,
// as they are then, when the canvas is next shown or read. What was drawn
// grows the changed rectangle, which the view copies to the screen.
//
// The model draws in its own pixels, `The_Display.scale` to a place; the
// canvas holds the nest alone, place (1, 1) at its corner, at a size of its
// own to a place (that of the zoom in use times the screen's pixel ratio).
// Each drawing call is moved to its place on the canvas and its offsets and
// sizes within the place are scaled, so that the places tile the canvas
// exactly and every picture is drawn at the size it is shown, never
// stretched.
#include "foundations/display.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <array>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace volmi::ui {

class PixmapSurface : public DrawingSurface {
public:
    // Finds the picture of a handle drawn `size` pixels wide; null draws
    // nothing.
    using PictureLookup = std::function<const QPixmap*(PictureHandle, int size)>;
    // Draws the place (x, y) of the nest through this surface.
    using PlaceDrawing = std::function<void(int x, int y)>;
    PixmapSurface(PictureLookup lookup, PlaceDrawing drawPlace);

    // A fresh, white canvas of that size; everything counts as changed.
    void resize(QSize size);
    // Pixels of the canvas to a place: those of the model's scale until set.
    void setPlacePixels(int pixels) { placePixels_ = pixels; }
    int placePixels() const { return placePixels_; }
    // The canvas, with every marked place drawn.
    const QImage& image();
    // Draws the marked places; answers the rectangle drawn since the last
    // call, then forgets it.
    QRect takeChanged();

    void drawPicture(PictureHandle picture, int x, int y, int size, bool combineByAnd) override;
    void fillSquare(int x, int y, int size, Colour colour) override;
    void writeText(const std::string& text, int x, int y, int height, int weight,
                   Colour colour) override;

private:
    // Opened at the first drawing call and kept open until the canvas is read.
    QPainter& painter();
    const QFont& fontOf(int height, int weight);
    // The model's pixels on the canvas: a point, a length within a place,
    // a square from a point; and the square of the place under a point.
    QPoint toCanvas(int x, int y) const;
    int toCanvas(int length) const;
    QRect squareOnCanvas(int x, int y, int size) const;
    QRect placeSquareAt(int x, int y) const;
    void changed(const QRect& rect) { changed_ |= rect; }
    // Marks the place under a drawing call; answers whether to draw now.
    bool drawsNow(int x, int y);
    void drawMarkedPlaces();

    PictureLookup lookup_;
    int placePixels_ = 20;
    PlaceDrawing drawPlace_;
    bool drawingPlaces_ = false;
    std::vector<std::pair<int, int>> marked_;
    std::array<std::array<bool, 32>, 32> isMarked_{};
    QImage canvas_;
    QPainter painter_;
    QRect changed_;
    std::map<std::pair<int, int>, QFont> fonts_;
};

} // namespace volmi::ui
