#include "ui/watch/demo_bar_panel.h"

#include "kernel/scheduler.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

namespace volmi::ui {

namespace {

const char* const rowLabels[demographyClasses] = {"queens", "workers", "cocoons", "larvae", "eggs"};

// Dark, mid and bright shades of each class, top to bottom of its bar.
struct BarShades {
    QColor dark, mid, bright;
};
const BarShades barShades[demographyClasses] = {
    {{128, 0, 0}, {192, 0, 0}, {255, 0, 0}},       // queens: dark red to red
    {{0, 128, 128}, {0, 192, 192}, {0, 255, 255}}, // workers: dark cyan to cyan
    {{0, 128, 0}, {0, 192, 0}, {0, 255, 0}},       // cocoons: dark green to green
    {{128, 0, 128}, {192, 0, 192}, {255, 0, 255}}, // larvae: purple to magenta
    {{128, 128, 0}, {192, 192, 0}, {255, 255, 0}}, // eggs: olive to yellow
};

// Only the top-left 7 by 7 pixels of a bar picture are drawn.
constexpr int barPictureSize = 8;
constexpr int barUsed = 7;

// Right edge of the bar slots, and where the rule between counts and bars lies.
constexpr int slotRight = demoPanelWidth - 10;
constexpr int ruleX = leftG - 4;

const QColor panelColour(246, 244, 238);
const QColor labelColour(60, 60, 60);
const QColor ruleColour(150, 150, 150);
const QColor slotColour(228, 226, 220);
const QColor slotEdge(200, 198, 192);

QFont countFont() {
    QFont font("Arial");
    font.setPixelSize(9);
    font.setBold(true);
    return font;
}

QFont labelFont() {
    QFont font("Arial");
    font.setPixelSize(11);
    return font;
}

int barOffset() {
    return demoBarOffset(QFontMetrics(countFont()).height());
}

// The row tops do not depend on the counts: those of any non-empty colony.
std::vector<DemographyBar> rowsOfAnyColony() {
    return demographyBars({1, 1, 1, 1, 1}, demoPanelWidth);
}

QPixmap barPicture(DemographyClass row) {
    QPixmap picture(barPictureSize, barPictureSize);
    QPainter painter(&picture);
    for (int line = 0; line < barPictureSize; ++line)
        painter.fillRect(0, line, barPictureSize, 1, TDemoButton::barColour(row, line));
    return picture;
}

// At the screen's pixel ratio, so that the labels are as sharp as the counts.
QPixmap backgroundPicture(qreal pixelRatio) {
    QPixmap picture(QSize(demoPanelWidth, demoPanelHeight) * pixelRatio);
    picture.setDevicePixelRatio(pixelRatio);
    picture.fill(panelColour);
    QPainter painter(&picture);
    painter.setFont(labelFont());
    const int offset = barOffset();
    for (const DemographyBar& row : rowsOfAnyColony()) {
        painter.setPen(labelColour);
        painter.drawText(QRect(12, row.top - 2, demoCountX - 16, 14), Qt::AlignLeft | Qt::AlignTop,
                         rowLabels[row.row]);
        const QRect slot(leftG - 1, row.top + offset - 1, slotRight - leftG + 2, barUsed + 2);
        painter.fillRect(slot, slotColour);
        painter.setPen(slotEdge);
        painter.drawRect(slot.adjusted(0, 0, -1, -1));
    }
    painter.setPen(ruleColour);
    painter.drawLine(ruleX, 12, ruleX, demoPanelHeight - 12);
    return picture;
}

} // namespace

TDemoButton::TDemoButton(QWidget* parent) : QWidget(parent) {
    setObjectName(QString::number(id_DemoButton));
    setFixedSize(demoPanelWidth, demoPanelHeight);
    for (int row = 0; row < demographyClasses; ++row)
        barPictures_[row] = barPicture(static_cast<DemographyClass>(row));
}

std::vector<DemographyBar> TDemoButton::bars() const {
    if (ownCounts_)
        return counts_ ? demographyBars(*counts_, width()) : std::vector<DemographyBar>{};
    if (!The_Scheduler)
        return {};
    return demographyBars(demographyCounts(*The_Scheduler), width());
}

void TDemoButton::showCounts(const std::optional<DemographyCounts>& counts) {
    ownCounts_ = true;
    counts_ = counts;
    update();
}

QColor TDemoButton::backgroundColour() {
    return panelColour;
}

QRect TDemoButton::barRect(const DemographyBar& bar) {
    return QRect(leftG, bar.top + barOffset(), bar.length, barUsed);
}

QColor TDemoButton::barColour(DemographyClass row, int line) {
    const BarShades& shades = barShades[row];
    return line < 2 ? shades.dark : line < 5 ? shades.mid : shades.bright;
}

void TDemoButton::paintEvent(QPaintEvent*) {
    if (background_.isNull() || background_.devicePixelRatio() != devicePixelRatioF())
        background_ = backgroundPicture(devicePixelRatioF());
    QPainter painter(this);
    painter.drawPixmap(0, 0, background_);
    painter.setFont(countFont());
    painter.setPen(Qt::black);
    for (const DemographyBar& bar : bars()) {
        painter.drawPixmap(barRect(bar), barPictures_[bar.row], QRect(0, 0, barUsed, barUsed));
        painter.drawText(QPoint(demoCountX, bar.top + painter.fontMetrics().ascent()),
                         QString::fromStdString(bar.countText));
    }
}

} // namespace volmi::ui
