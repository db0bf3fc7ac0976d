/*
 * Writes the nest to disk as a PNG or an SVG picture. The PNG is the canvas as it stands; for the
 * SVG the model draws the whole nest once more, through a surface that passes each call to a
 * painter at once instead of marking places. That surface stands in for The_Display.HWind while
 * the drawing lasts. Both kinds go through a QSaveFile, which replaces the target at commit().
 */
#include "ui/simulation/nest_picture_file.h"

#include "foundations/display.h"
#include "kernel/simulation.h"
#include "shell/nest_view/nest_view_actions.h"
#include "ui/pictures/picture_book.h"
#include "ui/simulation/place_text.h"

#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>

namespace volmi::ui {

namespace {

// The model's drawing calls straight onto a painter, in the model's pixels;
// the painter's transform takes them to the picture's.
class PainterSurface : public DrawingSurface {
public:
    PainterSurface(QPainter& painter, int pixelsPerPlace)
        : painter_(painter), pixelsPerPlace_(pixelsPerPlace) {}

    void drawPicture(PictureHandle picture, int x, int y, int size, bool) override {
        // The picture is asked for at its final size but drawn in model pixels, which the
        // painter's transform brings to that size: 20 at 40 pixels a place and a scale of 20 asks
        // for 40. The maximum with 1 avoids dividing by zero.
        const int shown = size * pixelsPerPlace_ / std::max(1, int(The_Display.scale));
        if (const QPixmap* pixmap = pictureBook().picture(picture, shown))
            painter_.drawPixmap(QRect(x, y, size, size), *pixmap);
    }
    void fillSquare(int x, int y, int size, Colour colour) override {
        painter_.fillRect(QRect(x, y, size, size), QColor(colour.red, colour.green, colour.blue));
    }
    void writeText(const std::string& text, int x, int y, int height, int weight,
                   Colour colour) override {
        painter_.setFont(placeFont(height, weight));
        painter_.setPen(QColor(colour.red, colour.green, colour.blue));
        const point p = placeAtPixel(x, y);
        const int scale = The_Display.scale;
        drawPlaceText(painter_, QString::fromStdString(text), QPoint(x, y),
                      QRect(placePixelX(p.x), placePixelY(p.y), scale, scale));
    }

private:
    QPainter& painter_;
    int pixelsPerPlace_;
};

// Every place draws itself on `painter`, place (1, 1) at its origin,
// `pixelsPerPlace` to a place.
void drawNest(QPainter& painter, int pixelsPerPlace) {
    PainterSurface surface(painter, pixelsPerPlace);
    // Kept to be put back at the end: `surface` lives in this call, and the model must not go on
    // pointing at it.
    DrawingSurface* shown = The_Display.HWind;
    The_Display.HWind = &surface;
    const double scale = double(pixelsPerPlace) / std::max(1, int(The_Display.scale));
    // The transform set last applies first: a point is shifted in the model's pixels, then scaled.
    // The other order would need the shift in the picture's pixels.
    painter.scale(scale, scale);
    painter.translate(-placePixelX(1), -placePixelY(1));
    for (int x = 1; x <= The_Display.envirWidth; ++x)
        for (int y = 1; y <= The_Display.envirHeight; ++y)
            The_Simulation->placeAt(x, y)->Display();
    The_Display.HWind = shown;
}

bool drawInto(QSaveFile& out, bool svg, const QImage& canvas, int pixelsPerPlace) {
    if (!svg)
        return canvas.save(&out, "PNG");
    const QSize size(pixelsPerPlace * The_Display.envirWidth,
                     pixelsPerPlace * The_Display.envirHeight);
    QSvgGenerator drawing;
    drawing.setOutputDevice(&out);
    // At the web's 96 dots an inch, the drawing's size is the view's.
    drawing.setResolution(96);
    drawing.setSize(size);
    drawing.setViewBox(QRect(QPoint(), size));
    drawing.setTitle("Nest");
    QPainter painter(&drawing);
    drawNest(painter, pixelsPerPlace);
    // Ended here so that the SVG has reached `out` before the caller commits it.
    return painter.end();
}

} // namespace

bool writeNestPicture(const QString& file, const QImage& canvas, int pixelsPerPlace,
                      QString* error) {
    if (!The_Simulation || canvas.isNull()) {
        *error = "There is no nest to write.";
        return false;
    }
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) {
        *error = file + ": " + out.errorString();
        return false;
    }
    const bool svg = file.endsWith(".svg", Qt::CaseInsensitive);
    // A failed drawing skips commit(), and the QSaveFile then drops what it wrote, leaving an
    // existing picture as it was.
    if (!drawInto(out, svg, canvas, pixelsPerPlace) || !out.commit()) {
        *error = file + ": the picture could not be written (" + out.errorString() + ").";
        return false;
    }
    return true;
}

} // namespace volmi::ui
