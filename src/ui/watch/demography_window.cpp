/*
 * Samples the colony on a timer and turns the samples into points of two charts shown below a
 * panel of bars. Each sample is compared with the last one kept, and sampleStep() decides whether
 * it is dropped, added, put in place of the last point or made the start of new charts. Both
 * charts go through the same step, so their points stay paired in time. The free functions that
 * make and fill charts use nothing of the window, so they serve any chart passed to them.
 */
#include "ui/watch/demography_window.h"

#include "kernel/global_time.h"
#include "kernel/scheduler.h"
#include "ui/watch/demo_bar_panel.h"
#include "ui/watch/sample_chart.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace volmi::ui {

namespace {

// Indexed by DemographyClass, and used both to create the series and to label their values, so the
// two cannot drift apart.
const char* const classNames[demographyClasses] = {"queens", "workers", "cocoons", "larvae",
                                                   "eggs"};

// The counts' lines in the bars' colours, a shade darker to read on white.
constexpr int chartShade = 3;

} // namespace

TSampleChart* makeCountsChart(QWidget* parent) {
    auto* chart =
        new TSampleChart(QObject::tr("Colony"), QObject::tr("agents"), "demography.png", parent);
    for (int row = 0; row < demographyClasses; ++row)
        chart->addSeries(classNames[row],
                         TDemoButton::barColour(static_cast<DemographyClass>(row), chartShade));
    return chart;
}

TSampleChart* makeTasksChart(QWidget* parent) {
    auto* chart = new TSampleChart(QObject::tr("Workers' tasks"), QObject::tr("% of workers"),
                                   "tasks.png", parent);
    // Shares are drawn in per cent, hence the fixed 100. No series are added here; the task names
    // arrive with the points.
    chart->fixValueRange(100);
    return chart;
}

void appendCounts(TSampleChart& chart, double day, const DemographyCounts& counts) {
    std::vector<std::pair<QString, double>> values;
    for (int row = 0; row < demographyClasses; ++row)
        values.emplace_back(classNames[row], counts[static_cast<std::size_t>(row)]);
    chart.appendPoint(day, values);
}

void appendShares(TSampleChart& chart, double day,
                  const std::vector<std::pair<std::string, double>>& shares) {
    std::vector<std::pair<QString, double>> values;
    for (const auto& [task, share] : shares)
        values.emplace_back(QString::fromStdString(task), 100 * share);
    chart.appendPoint(day, values);
}

TDemographyWindow::TDemographyWindow(const QString& title, QWidget* parent)
    : QWidget(parent, Qt::Tool), bars_(new TDemoButton(this)), counts_(makeCountsChart(this)),
      tasks_(makeTasksChart(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    // The bar panel's colour all over, so that the panel reads as the head of
    // the window.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, TDemoButton::backgroundColour());
    setPalette(colours);
    setAutoFillBackground(true);

    auto* top = new QHBoxLayout;
    top->addWidget(bars_);
    top->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->setSpacing(6);
    layout->addLayout(top);
    for (TSampleChart* chart : {counts_, tasks_}) {
        chart->setMinimumSize(420, 240);
        // Relies on the chart having given itself a layout in its constructor.
        chart->layout()->setContentsMargins(6, 0, 6, 0);
        layout->addWidget(chart, 1);
    }
    resize(600, 760);

    // Gives the charts their first point at once, if there is a simulation, instead of one
    // interval later.
    sampleNow();
    connect(&sampling_, &QTimer::timeout, this, &TDemographyWindow::sampleNow);
    sampling_.start(samplingInterval);
}

void TDemographyWindow::updateGraphics() {
    // Paints before returning, where update() would wait for the event loop.
    bars_->repaint();
}

void TDemographyWindow::startOver() {
    counts_->clear();
    tasks_->clear();
    // Without this the new sample would be compared with one from before the clearing and might be
    // skipped, leaving the charts empty.
    last_.reset();
    sampleNow();
}

void TDemographyWindow::sampleNow() {
    // Without a simulation the charts and last_ stay as they are, and the timer goes on trying.
    if (!The_Scheduler)
        return;
    ColonySample sample = takeColonySample(*The_Scheduler, globalTime);
    // A null pointer stands for no earlier sample.
    switch (sampleStep(last_ ? &*last_ : nullptr, sample)) {
    case SampleStep::skip:
        return;
    case SampleStep::startOver:
        counts_->clear();
        tasks_->clear();
        break;
    case SampleStep::replaceLast:
        // The new point is appended below, so the number of points stays the same.
        counts_->removeLastPoint();
        tasks_->removeLastPoint();
        break;
    case SampleStep::append:
        break;
    }
    appendCounts(*counts_, sample.day, sample.counts);
    appendShares(*tasks_, sample.day, sample.taskShares);
    // Moved only after both charts have read it; a skipped sample never gets here, so last_
    // remains the sample last drawn.
    last_ = std::move(sample);
}

} // namespace volmi::ui
