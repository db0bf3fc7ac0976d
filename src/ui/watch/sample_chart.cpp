/*
 * Draws named values against days, with the lines held in the order they were made. A new point
 * first makes lines for unknown names, then goes to all the lines, and last widens the axes where
 * it falls outside them. The ends of the axes are also kept as plain numbers, so growing them
 * needs no look at older points. Taking a point back leaves the axes as they are; clearing sets
 * them back.
 */
#include "ui/watch/sample_chart.h"

#include <QChartView>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

namespace volmi::ui {

namespace {

// Colours of the series made on first use, then the same ones dashed.
const QColor seriesColours[] = {{31, 119, 180},  {255, 127, 14}, {44, 160, 44},   {214, 39, 40},
                                {148, 103, 189}, {140, 86, 75},  {227, 119, 194}, {127, 127, 127},
                                {188, 189, 34},  {23, 190, 207}, {0, 0, 128},     {128, 64, 0}};
// Twelve colours: the index into them wraps at this count, and from there on the lines are dashed.
constexpr int paletteSize = static_cast<int>(std::size(seriesColours));

// The shortest stretch of days shown, so that the first points have room.
constexpr double shortestSpan = 0.01;

} // namespace

TSampleChart::TSampleChart(const QString& title, const QString& valueTitle, const QString& fileName,
                           QWidget* parent)
    : QWidget(parent), chart_(new QChart), days_(new QValueAxis), values_(new QValueAxis),
      fileName_(fileName) {
    chart_->setMargins(QMargins(2, 2, 2, 2));
    chart_->legend()->setAlignment(Qt::AlignRight);
    days_->setTitleText(tr("days"));
    days_->setLabelFormat("%.3g");
    values_->setTitleText(valueTitle);
    values_->setLabelFormat("%g");
    // The axes must belong to the chart before addSeries can attach a line to them.
    chart_->addAxis(days_, Qt::AlignBottom);
    chart_->addAxis(values_, Qt::AlignLeft);
    // Gives the axes their starting ranges, so both must exist by now; there are no series yet.
    clear();

    view_ = new QChartView(chart_, this);
    view_->setRenderHint(QPainter::Antialiasing);
    auto* heading = new QLabel(title, this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto* save = new QPushButton(tr("Save as PNG..."), this);
    save->setToolTip(tr("Write this chart into a PNG picture"));
    connect(save, &QPushButton::clicked, this, &TSampleChart::askAndSave);
    auto* header = new QHBoxLayout;
    header->addWidget(heading);
    header->addStretch();
    header->addWidget(save);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(header);
    layout->addWidget(view_, 1);
}

// Once fixed, the range is left alone by both growValues and clear. Rounding to nice numbers may
// put the axis's end above `top`.
void TSampleChart::fixValueRange(double top) {
    fixedTop_ = true;
    topValue_ = top;
    values_->setRange(0, top);
    values_->applyNiceNumbers();
}

QLineSeries* TSampleChart::addSeries(const QString& name, const QColor& colour) {
    // An existing series keeps its own colour; the one passed in is ignored.
    if (QLineSeries* existing = series(name))
        return existing;
    auto* line = new QLineSeries;
    line->setName(name);
    QPen pen(colour, 2);
    if (static_cast<int>(series_.size()) >= paletteSize)
        pen.setStyle(Qt::DashLine);
    line->setPen(pen);
    // A series of one point only (before the chart has two) shows as a dot.
    line->setPointsVisible(true);
    line->setMarkerSize(4);
    // The line must be in the chart before its axes can be attached; the chart then owns it, and
    // series_ holds a plain pointer.
    chart_->addSeries(line);
    line->attachAxis(days_);
    line->attachAxis(values_);
    series_.emplace_back(name, line);
    return line;
}

void TSampleChart::appendPoint(double day, const std::vector<std::pair<QString, double>>& values) {
    // New lines are made before the loop below, so that they get this point too.
    for (const auto& [name, value] : values)
        if (!series(name))
            startSeries(name);
    for (const auto& [name, line] : series_) {
        // If a name is given twice, its first value counts.
        auto given = std::find_if(values.begin(), values.end(),
                                  [&](const auto& entry) { return entry.first == name; });
        const double value = given == values.end() ? 0 : given->second;
        line->append(day, value);
        growValues(value);
    }
    growDays(day);
}

// A name met after the first point had 0 until now: its line rises from
// the previous point's 0.
void TSampleChart::startSeries(const QString& name) {
    // appendPoint gives all lines the same last day, so any line with points can tell it.
    const QLineSeries* drawn = nullptr;
    for (const auto& [known, line] : series_)
        if (line->count() > 0)
            drawn = line;
    // With 13 series present the index is 13 % 12 = 1, the second colour, now dashed.
    QLineSeries* line = addSeries(name, seriesColours[series_.size() % paletteSize]);
    // If the last point was at day 4 and the name first comes at day 5, the line gets (4, 0) here
    // and its value at day 5 from appendPoint. Before any point there is nothing to rise from.
    if (drawn)
        line->append(drawn->at(drawn->count() - 1).x(), 0);
}

void TSampleChart::removeLastPoint() {
    for (auto& [name, line] : series_)
        if (line->count() > 0)
            line->remove(line->count() - 1);
}

void TSampleChart::clear() {
    for (auto& [name, line] : series_)
        line->clear();
    // Makes the next point set the day range by itself, instead of stretching it from day 0.
    empty_ = true;
    setDays(0, 0);
    if (!fixedTop_) {
        values_->setRange(0, 5);
        values_->applyNiceNumbers();
        // Read back from the axis, because rounding may have moved its end.
        topValue_ = values_->max();
    }
}

bool TSampleChart::saveAs(const QString& path) const {
    // The picture has the size the chart has on the screen; the format is PNG whatever the path's
    // extension.
    return view_->grab().save(path, "PNG");
}

QLineSeries* TSampleChart::series(const QString& name) const {
    auto found = std::find_if(series_.begin(), series_.end(),
                              [&](const auto& entry) { return entry.first == name; });
    return found == series_.end() ? nullptr : found->second;
}

void TSampleChart::askAndSave() {
    const QString path =
        QFileDialog::getSaveFileName(this, tr("Save chart"), fileName_, tr("PNG pictures (*.png)"));
    // An empty path means that the dialog was cancelled.
    if (path.isEmpty())
        return;
    if (!saveAs(path))
        QMessageBox::warning(this, tr("Save chart"),
                             tr("The chart could not be saved to %1.").arg(path));
}

void TSampleChart::growDays(double day) {
    // A first point at day 12 gives the range 12 to 12.01, not 0 to 12.
    if (empty_) {
        empty_ = false;
        setDays(day, day);
    } else if (day < firstDay_ || day > lastDay_) {
        setDays(std::min(firstDay_, day), std::max(lastDay_, day));
    }
}

void TSampleChart::setDays(double first, double last) {
    firstDay_ = first;
    lastDay_ = last;
    // lastDay_ keeps the true last day; the axis alone is stretched, as a range from 3 to 3 would
    // have no width.
    days_->setRange(first, std::max(last, first + shortestSpan));
}

// The value axis grows past the highest point to a round number, so that
// most points leave it as it is.
void TSampleChart::growValues(double value) {
    if (fixedTop_ || value <= topValue_)
        return;
    // A value of 20 above a top of 5 asks for 0 to 22, which is then rounded; values up to the new
    // end return early above.
    values_->setRange(0, value * 1.1);
    values_->applyNiceNumbers();
    topValue_ = values_->max();
}

} // namespace volmi::ui
