#include "ui/simulation/place_text.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace volmi::ui {

QFont placeFont(int height, int weight) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(std::max(1, height));
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight / 100 * 100, 100, 900)));
    return font;
}

// A text stays inside the place it belongs to: only that place is drawn
// again when it changes, so what spilled onto a neighbour would stay there
// after the agent has gone. A text that would reach past the place's right
// or lower edge is moved back inside, then cut to it.
QRect drawPlaceText(QPainter& painter, const QString& text, QPoint at, const QRect& place) {
    const QFontMetrics metrics(painter.font());
    QRect area(at, QSize(metrics.horizontalAdvance(text) + 1, metrics.height() + 1));
    area.moveTo(std::max(place.left(), std::min(at.x(), place.right() + 1 - area.width())),
                std::max(place.top(), std::min(at.y(), place.bottom() + 1 - area.height())));
    const QRect drawn = area & place;
    painter.save();
    painter.setClipRect(drawn);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
    painter.restore();
    return drawn;
}

} // namespace volmi::ui
