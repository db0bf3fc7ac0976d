#pragma once
// A line chart of values over simulated days, one series per name, with a
// button that saves it as a PNG picture. Points are appended (the last one
// may be taken back) and the axes only grow, so that a point costs the same
// late in a run as early.
#include <QChart>
#include <QColor>
#include <QString>
#include <QWidget>

#include <utility>
#include <vector>

class QChartView;
class QLineSeries;
class QValueAxis;

namespace volmi::ui {

class TSampleChart : public QWidget {
    Q_OBJECT
public:
    // `fileName` is offered first when the chart is saved.
    TSampleChart(const QString& title, const QString& valueTitle, const QString& fileName,
                 QWidget* parent = nullptr);

    // Keeps the value axis at 0 to `top` instead of letting it grow.
    void fixValueRange(double top);
    // A series drawn in `colour`; the series of that name when there is one.
    QLineSeries* addSeries(const QString& name, const QColor& colour);
    // Appends one point to every series: the value given for its name, 0 for
    // a series not named. A new name makes a new series, in the next colour
    // of the chart's palette, with 0 at the previous point.
    void appendPoint(double day, const std::vector<std::pair<QString, double>>& values);
    // Takes the last point of every series away, to append another in its
    // place; a series left without points keeps its name and colour.
    void removeLastPoint();
    // Empties every series and the axes, keeping the series and their colours.
    void clear();
    // The chart as a PNG file; false when it cannot be written.
    bool saveAs(const QString& path) const;

    QLineSeries* series(const QString& name) const;
    QChart* chart() const { return chart_; }

private:
    void askAndSave();
    void startSeries(const QString& name);
    void growDays(double day);
    void setDays(double first, double last);
    void growValues(double value);

    QChart* chart_;
    QChartView* view_;
    QValueAxis* days_;
    QValueAxis* values_;
    QString fileName_;
    std::vector<std::pair<QString, QLineSeries*>> series_;
    bool empty_ = true;
    bool fixedTop_ = false;
    double firstDay_ = 0, lastDay_ = 0, topValue_ = 0;
};

} // namespace volmi::ui
