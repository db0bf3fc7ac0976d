#pragma once
// The demography window: the colony's five classes as bars with their counts,
// and below them two charts kept for the whole run (the simulation window
// docks the three parts each on its own), the counts over simulated
// time and how the workers share out their tasks. The charts take a point
// from a timer, a few times a second at most, never from the cycle; agents
// placed or taken away while the time stands still change the point of that
// time.
#include "shell/watch/colony_sample.h"

#include <QString>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace volmi::ui {

class TDemoButton;
class TSampleChart;

// The window's two charts, empty, also for other windows (the replay): the
// counts of the five classes over simulated days, in the bars' colours, and
// the workers' tasks in per cent.
TSampleChart* makeCountsChart(QWidget* parent);
TSampleChart* makeTasksChart(QWidget* parent);
// Appends a point to each: the five counts; the (task, share) pairs, shares
// from 0 to 1.
void appendCounts(TSampleChart& chart, double day, const DemographyCounts& counts);
void appendShares(TSampleChart& chart, double day,
                  const std::vector<std::pair<std::string, double>>& shares);

class TDemographyWindow : public QWidget {
    Q_OBJECT
public:
    // `title` is the species' name. The window deletes itself when closed.
    explicit TDemographyWindow(const QString& title, QWidget* parent = nullptr);

    // Redraws the bars at once.
    void updateGraphics();
    // Samples the colony now: a point of a later time is added to both
    // charts, one of the same time replaces the last point when the colony
    // changed, and the charts start over when the simulation went back in
    // time (a new run).
    void sampleNow();
    // Both charts start over from the colony now (another experiment).
    void startOver();

    TDemoButton* barPanel() const { return bars_; }
    TSampleChart* countsChart() const { return counts_; }
    TSampleChart* tasksChart() const { return tasks_; }

    // Interval between two points of the charts, milliseconds.
    static constexpr int samplingInterval = 250;

private:
    TDemoButton* bars_;
    TSampleChart* counts_;
    TSampleChart* tasks_;
    QTimer sampling_;
    std::optional<ColonySample> last_;
};

} // namespace volmi::ui
