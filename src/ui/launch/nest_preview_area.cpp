/*
 * Turns a nest picture into an indexed image and paints it enlarged, and paints the squares of the
 * legend. setPicture stores the image and requests a repaint, and paintEvent later reads what was
 * stored. Both widgets take their colours from paletteQColor, so the legend matches the picture.
 */
#include "ui/launch/nest_preview_area.h"

#include "shell/nest_view/nest_bitmap.h"

#include <QPainter>

namespace volmi::ui {

QColor paletteQColor(std::uint8_t index) {
    const Colour c = paletteColour(index);
    return QColor(c.red, c.green, c.blue);
}

// 30 places of 5 pixels plus 4 make 154 pixels, which leaves 2 on each side for the frame around a
// full-sized nest.
NestPreviewArea::NestPreviewArea(QWidget* parent) : QWidget(parent) {
    // Room for the largest nest.
    setFixedSize(30 * zoom + 4, 30 * zoom + 4);
}

void NestPreviewArea::setPicture(const NestPicture& picture) {
    QImage image;
    // An empty picture leaves the image null, which clears the nest shown before.
    if (!picture.pixels.empty()) {
        image = QImage(picture.width, picture.height, QImage::Format_Indexed8);
        QList<QRgb> colours(256);
        for (int i = 0; i < 256; ++i)
            colours[i] = paletteQColor(static_cast<std::uint8_t>(i)).rgb();
        image.setColorTable(colours);
        // Rows are copied singly because QImage pads each scan line to a multiple of 4 bytes: 30
        // places take 32. The pixels must hold width times height entries.
        for (int y = 0; y < picture.height; ++y)
            std::copy_n(picture.pixels.begin() + y * picture.width, picture.width,
                        image.scanLine(y));
    }
    image_ = image;
    update();
}

void NestPreviewArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (image_.isNull())
        return;
    const QRect nest((width() - zoom * image_.width()) / 2, (height() - zoom * image_.height()) / 2,
                     zoom * image_.width(), zoom * image_.height());
    // A thin frame shows where an open nest ends.
    painter.setPen(QColor(150, 150, 150));
    // A one-pixel pen draws one pixel past the rectangle's right and bottom, so moving only the
    // left and top edges puts the frame just outside the nest on all four sides.
    painter.drawRect(nest.adjusted(-1, -1, 0, 0));
    painter.drawImage(nest, image_);
}

LegendSquare::LegendSquare(std::uint8_t paletteIndex, QWidget* parent)
    : QWidget(parent), paletteIndex_(paletteIndex) {
    setFixedSize(16, 16);
}

void LegendSquare::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QColor(110, 110, 110));
    // Shrinking by one keeps the right and bottom lines inside the widget; the fill then covers
    // the inner 14 by 14 pixels.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.fillRect(rect().adjusted(1, 1, -1, -1), paletteQColor(paletteIndex_));
}

} // namespace volmi::ui
