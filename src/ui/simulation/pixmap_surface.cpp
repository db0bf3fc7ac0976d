#include "ui/simulation/pixmap_surface.h"

#include "foundations/display.h"
#include "shell/nest_view/nest_view_actions.h"
#include "ui/simulation/place_text.h"

#include <algorithm>
#include <cmath>

namespace volmi::ui {

PixmapSurface::PixmapSurface(PictureLookup lookup, PlaceDrawing drawPlace)
    : lookup_(std::move(lookup)), drawPlace_(std::move(drawPlace)) {}

bool PixmapSurface::drawsNow(int x, int y) {
    if (drawingPlaces_ || !drawPlace_)
        return true;
    const point p = placeAtPixel(x, y);
    if (insideNest(p.x, p.y) && !isMarked_[p.x][p.y]) {
        isMarked_[p.x][p.y] = true;
        marked_.emplace_back(p.x, p.y);
    }
    return false;
}

void PixmapSurface::drawMarkedPlaces() {
    drawingPlaces_ = true;
    for (const auto& [x, y] : marked_) {
        isMarked_[x][y] = false;
        drawPlace_(x, y);
    }
    marked_.clear();
    drawingPlaces_ = false;
}

void PixmapSurface::resize(QSize size) {
    if (painter_.isActive())
        painter_.end();
    canvas_ = QImage(size, QImage::Format_RGB32);
    canvas_.fill(Qt::white);
    changed_ = canvas_.rect();
}

const QImage& PixmapSurface::image() {
    drawMarkedPlaces();
    if (painter_.isActive())
        painter_.end();
    return canvas_;
}

QRect PixmapSurface::takeChanged() {
    drawMarkedPlaces();
    return std::exchange(changed_, QRect());
}

QPainter& PixmapSurface::painter() {
    if (!painter_.isActive() && !canvas_.isNull()) {
        painter_.begin(&canvas_);
        painter_.setRenderHint(QPainter::TextAntialiasing);
    }
    return painter_;
}

// Our agent pictures carry transparency, which gives what combining a
// white-backed picture by AND gives: the floor shows around the agent. So
// both kinds of copy draw the picture over the surface.
void PixmapSurface::drawPicture(PictureHandle picture, int x, int y, int size, bool) {
    if (canvas_.isNull() || !lookup_ || !drawsNow(x, y))
        return;
    const QRect square = squareOnCanvas(x, y, size);
    const QPixmap* pixmap = lookup_(picture, square.width());
    if (!pixmap)
        return;
    QPainter& p = painter();
    // Smoothing costs a pass over every picture; only a stretched one needs
    // it, which the book's pictures never are.
    const bool stretched = pixmap->width() != square.width();
    if (p.testRenderHint(QPainter::SmoothPixmapTransform) != stretched)
        p.setRenderHint(QPainter::SmoothPixmapTransform, stretched);
    p.drawPixmap(square, *pixmap);
    changed(square);
}

void PixmapSurface::fillSquare(int x, int y, int size, Colour colour) {
    if (canvas_.isNull() || !drawsNow(x, y))
        return;
    const QRect square = squareOnCanvas(x, y, size);
    painter().fillRect(square, QColor(colour.red, colour.green, colour.blue));
    changed(square);
}

const QFont& PixmapSurface::fontOf(int height, int weight) {
    auto [entry, made] = fonts_.try_emplace({height, weight});
    if (made)
        entry->second = placeFont(height, weight);
    return entry->second;
}

// Below this many pixels of the canvas a text cannot be read and only blots
// its place (a nest zoomed out to fit a small window): it is left out, and
// shows again once the view is zoomed in.
constexpr int smallestLegibleText = 6;

void PixmapSurface::writeText(const std::string& text, int x, int y, int height, int weight,
                              Colour colour) {
    if (canvas_.isNull() || !drawsNow(x, y) || toCanvas(height) < smallestLegibleText)
        return;
    QPainter& p = painter();
    p.setFont(fontOf(toCanvas(height), weight));
    p.setPen(QColor(colour.red, colour.green, colour.blue));
    changed(drawPlaceText(p, QString::fromStdString(text), toCanvas(x, y), placeSquareAt(x, y)));
}

QPoint PixmapSurface::toCanvas(int x, int y) const {
    const point p = placeAtPixel(x, y);
    return {(p.x - 1) * placePixels_ + toCanvas(x - placePixelX(p.x)),
            (p.y - 1) * placePixels_ + toCanvas(y - placePixelY(p.y))};
}

int PixmapSurface::toCanvas(int length) const {
    const int scale = std::max(1, int(The_Display.scale));
    return static_cast<int>(std::lround(double(length) * placePixels_ / scale));
}

QRect PixmapSurface::squareOnCanvas(int x, int y, int size) const {
    const int side = toCanvas(size);
    return {toCanvas(x, y), QSize(side, side)};
}

QRect PixmapSurface::placeSquareAt(int x, int y) const {
    const point p = placeAtPixel(x, y);
    return {(p.x - 1) * placePixels_, (p.y - 1) * placePixels_, placePixels_, placePixels_};
}

} // namespace volmi::ui
