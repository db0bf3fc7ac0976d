#pragma once
// The demography window: the colony's five classes as bars with their counts,
// and below them two charts kept for the whole run, the counts over simulated
// time and how the workers share out their tasks. The charts take a point
// from a timer, a few times a second at most, never from the cycle.
#include <QString>
#include <QTimer>
#include <QWidget>

namespace volmi::ui {

class TDemoButton;
class TSampleChart;

class TDemographyWindow : public QWidget {
    Q_OBJECT
public:
    // `title` is the species' name. The window deletes itself when closed.
    explicit TDemographyWindow(const QString& title, QWidget* parent = nullptr);

    // Redraws the bars at once.
    void updateGraphics();
    // Adds a point to both charts now, starting them over when the
    // simulation went back in time (a new run).
    void sampleNow();

    TDemoButton* barPanel() const { return bars_; }
    TSampleChart* countsChart() const { return counts_; }
    TSampleChart* tasksChart() const { return tasks_; }

    // Interval between two points of the charts, milliseconds.
    static constexpr int samplingInterval = 250;

private:
    // The timer's sample: none while the simulation stands still.
    void sampleIfRunning();

    TDemoButton* bars_;
    TSampleChart* counts_;
    TSampleChart* tasks_;
    QTimer sampling_;
    long lastSampleTime_ = -1;
};

} // namespace volmi::ui
