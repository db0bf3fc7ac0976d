/*
 * Plays back a recorded run in a window with the nest, two charts, a bar of counts and the time
 * controls. The player holds the current cycle; buttons, keys, slider and the frame timer move it
 * and then call showTime, which brings every display to that cycle. The charts are changed point
 * by point from what they already show, so their counters must match their contents. Opening a run
 * replaces run and player together, and the displays have to be reset before the new time is
 * shown.
 */
#include "ui/replay/replay_window.h"

#include "foundations/trace.h"
#include "kernel/global_time.h"
#include "shell/simulation/control_ids.h"
#include "shell/simulation/time_texts.h"
#include "ui/replay/replay_nest_area.h"
#include "ui/replay/replay_view.h"
#include "ui/watch/demo_bar_panel.h"
#include "ui/watch/demography_window.h"
#include "ui/watch/help_viewer.h"
#include "ui/watch/sample_chart.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QShortcut>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace volmi::ui {

namespace {

// A frame of a 60 Hz screen.
constexpr int frameMilliseconds = 16;

// The play button turned to face left.
QIcon backwardPlayIcon(const QStyle& style) {
    // Scaling by -1 across mirrors the picture; QPixmap::transformed shifts the result back into
    // view.
    const QPixmap forward = style.standardIcon(QStyle::SP_MediaPlay).pixmap(32, 32);
    return QIcon(forward.transformed(QTransform().scale(-1, 1)));
}

QString runText(int run) {
    // Padded with zeros to three digits: run 7 reads "run 007".
    return QString("run %1").arg(run, 3, 10, QChar('0'));
}

// How many of `records`, sorted by cycle, lie at or before `cycle`.
template <class Record> std::size_t recordsUpTo(const std::vector<Record>& records, long cycle) {
    // The first record after `cycle` marks the count: for cycles 10, 20, 30 the result is 2 at
    // cycle 20 and 0 at cycle 5. Of records with equal cycles, all are counted.
    return static_cast<std::size_t>(
        std::upper_bound(records.begin(), records.end(), cycle,
                         [](long c, const Record& r) { return c < r.cycle; }) -
        records.begin());
}

double dayOf(long cycle) {
    // The cast keeps the part of a day, so records within a day get separate points on the time
    // axis.
    return static_cast<double>(cycle) / cyclesPerDay;
}

DemographyCounts countsOf(const DemographyRecord& r) {
    return {static_cast<int>(r.queens), static_cast<int>(r.workers), static_cast<int>(r.cocoons),
            static_cast<int>(r.larvae), static_cast<int>(r.eggs)};
}

} // namespace

TReplayWindow::TReplayWindow(const std::filesystem::path& folder, QWidget* parent)
    : QWidget(parent, Qt::Window), folder_(folder), view_(new TReplayView),
      bars_(new TDemoButton(this)), counts_(makeCountsChart(this)), tasks_(makeTasksChart(this)),
      problems_(new QLabel(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName("replayWindow");
    problems_->setObjectName("replayProblems");
    problems_->setWordWrap(true);
    problems_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    problems_->setStyleSheet("QLabel { color: #a00000; }");

    // Run and player are looked up at each call, so the tooltips follow when openRun replaces
    // both.
    view_->agentsAt = [this](point place) {
        QStringList texts;
        for (const std::string& agent : run_->agentsAt(player_->cycle(), place.x, place.y))
            texts << QString::fromStdString(agent);
        return texts;
    };
    // The scroll area becomes the owner of the view, which was made without a parent.
    nestArea_ = new TReplayNestArea(view_, this);
    nestArea_->setMinimumSize(420, 420);
    auto* charts = new QVBoxLayout;
    charts->addWidget(bars_);
    // The tasks chart's legend lists a dozen tasks or more.
    counts_->setMinimumSize(440, 220);
    tasks_->setMinimumSize(440, 330);
    charts->addWidget(counts_, 2);
    charts->addWidget(tasks_, 3);
    auto* middle = new QHBoxLayout;
    middle->addWidget(nestArea_, 1);
    middle->addLayout(charts);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(problems_);
    layout->addLayout(middle, 1);
    // Has to come after the nest area, to which the zoom shortcuts connect, and before the runs
    // are listed, because it creates their combo box.
    layout->addWidget(makeControls());

    connect(&frames_, &QTimer::timeout, this, &TReplayWindow::tick);
    const std::vector<int> runs = ReplayRun::runsIn(folder);
    for (int run : runs)
        runs_->addItem(runText(run), run);
    // With a single run, or none, there is nothing to choose.
    runs_->setEnabled(runs.size() > 1);
    connect(runs_, &QComboBox::activated, this,
            [this](int index) { openRun(runs_->itemData(index).toInt()); });
    // Without any run found, run 1 is opened all the same, because the controls and tooltips use
    // run_ and player_ without testing them. The combo box then has no matching item and shows
    // none.
    openRun(runs.empty() ? 1 : runs.front());
    // At most nine tenths of the free screen: with 1280 by 1024 available, the window becomes 1152
    // by 880.
    resize(QSize(1180, 880).boundedTo(screen()->availableGeometry().size() * 0.9));
}

TReplayWindow::~TReplayWindow() = default;

QToolButton* TReplayWindow::addButton(QWidget* bar, const QIcon& icon, const QString& tip,
                                      void (TReplayWindow::*action)()) {
    auto* button = new QToolButton(bar);
    button->setIcon(icon);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    connect(button, &QToolButton::clicked, this, action);
    // The bar needs its layout before the first button is added; buttons appear in the order of
    // the calls.
    bar->layout()->addWidget(button);
    return button;
}

QWidget* TReplayWindow::makeControls() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    runs_ = new QComboBox(bar);
    runs_->setObjectName("replayRuns");
    runs_->setToolTip(tr("The run of the experiment replayed"));
    row->addWidget(runs_);
    const QStyle& look = *style();
    addButton(bar, look.standardIcon(QStyle::SP_MediaSkipBackward), tr("One record back (Left)"),
              &TReplayWindow::stepBackward)
        ->setObjectName("replayStepBack");
    addButton(bar, backwardPlayIcon(look), tr("Play backward"), &TReplayWindow::playBackward)
        ->setObjectName("replayPlayBack");
    addButton(bar, look.standardIcon(QStyle::SP_MediaPause), tr("Pause (Space)"),
              &TReplayWindow::pause)
        ->setObjectName("replayPause");
    addButton(bar, look.standardIcon(QStyle::SP_MediaPlay), tr("Play forward (Space)"),
              &TReplayWindow::playForward)
        ->setObjectName("replayPlay");
    addButton(bar, look.standardIcon(QStyle::SP_MediaSkipForward), tr("One record forward (Right)"),
              &TReplayWindow::stepForward)
        ->setObjectName("replayStepForward");

    slider_ = new QSlider(Qt::Horizontal, bar);
    slider_->setObjectName("replaySlider");
    slider_->setToolTip(tr("The time shown: drag to any record of the run"));
    // Runs for the user's moves only: showTime and openRun block the slider's signals when they
    // set it themselves.
    connect(slider_, &QSlider::valueChanged, this, [this](int record) {
        player_->seekRecord(record);
        showTime();
    });
    row->addWidget(slider_, 1);

    time_ = new QLabel(bar);
    time_->setObjectName("replayTime");
    time_->setToolTip(tr("The simulated time shown, and the record of the run"));
    // Room for a long text, so that the slider beside it does not change its length as the digits
    // change.
    time_->setMinimumWidth(
        time_->fontMetrics().horizontalAdvance("day 0000, hour 00, cycle "
                                               "00000000 (record 00000 of 00000)"));
    row->addWidget(time_);

    speed_ = new QComboBox(bar);
    speed_->setObjectName("replaySpeed");
    speed_->setToolTip(tr("Simulated time played in a second"));
    // Filled before the signal is connected, because the first item becomes current and would call
    // the handler while there is no player yet. The index of an item is the player's speed step.
    for (int step = 0; step < static_cast<int>(ReplayPlayer::speeds().size()); ++step)
        speed_->addItem(QString::fromStdString(ReplayPlayer::speedLabel(step)));
    connect(speed_, &QComboBox::currentIndexChanged, this,
            [this](int step) { player_->setSpeedStep(step); });
    row->addWidget(speed_);

    auto shortcut = [this](QKeySequence keys, void (TReplayWindow::*action)()) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, action);
    };
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            [] { openHelp(volmiDir / "HELP" / "index.html", help_Replay); });
    // Ctrl with the equals key zooms in too, for keyboards on which plus needs Shift.
    for (const QKeySequence& keys :
         {QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)})
        connect(new QShortcut(keys, this), &QShortcut::activated, nestArea_,
                &TReplayNestArea::zoomIn);
    connect(new QShortcut(QKeySequence::ZoomOut, this), &QShortcut::activated, nestArea_,
            &TReplayNestArea::zoomOut);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_0), this), &QShortcut::activated,
            nestArea_, &TReplayNestArea::zoomToFit);
    shortcut(Qt::Key_Left, &TReplayWindow::stepBackward);
    shortcut(Qt::Key_Right, &TReplayWindow::stepForward);
    // Space stops play in either direction, but starts it forward only.
    connect(new QShortcut(Qt::Key_Space, this), &QShortcut::activated, this, [this] {
        if (player_->direction() == ReplayPlayer::Direction::paused)
            playForward();
        else
            pause();
    });
    return bar;
}

void TReplayWindow::openRun(int run) {
    // The chosen speed outlives the change of run; -1 stands for the first call, when no player
    // exists and the new one's own speed is kept.
    const int speed = player_ ? player_->speedStep() : -1;
    // Playing does not carry on into the new run.
    frames_.stop();
    run_ = std::make_unique<ReplayRun>(folder_, run);
    player_ = std::make_unique<ReplayPlayer>(run_->cycles());
    // The current-task file's first line comes before the first positions.
    if (!run_->frames().empty())
        player_->seek(run_->frames().front().cycle);
    if (speed >= 0)
        player_->setSpeedStep(speed);
    {
        // The box is only brought in line with the player, so its handler must not set the speed
        // again.
        const QSignalBlocker quiet(speed_);
        speed_->setCurrentIndex(player_->speedStep());
    }
    // This does not open the run a second time: the box is connected through `activated`, which
    // only the user's choice sends.
    runs_->setCurrentIndex(runs_->findData(run));
    setWindowTitle(tr("Replay: %1, %2")
                       .arg(QString::fromStdString(folder_.filename().string()), runText(run)));
    counts_->clear();
    tasks_->clear();
    // Reset along with the charts: a count left over would make followCharts skip the new run's
    // first records or take points from an empty chart.
    countsShown_ = tasksShown_ = 0;
    // Makes showTime draw even when the new run has no frame; otherwise the view would keep
    // pointers into the run just destroyed.
    frameShown_ = nullptr;
    {
        // A smaller range can move the slider's value, which would seek in the new player before
        // the displays are ready. A run without records gets the range 0 to 0.
        const QSignalBlocker quiet(slider_);
        slider_->setRange(0, std::max(0, player_->records() - 1));
    }
    showProblems();
    showTime();
    // Comes after showTime, because a changed zoom makes the view draw its run again, and by now
    // that is the new one.
    nestArea_->setNest(run_->nest().width, run_->nest().height);
}

void TReplayWindow::showProblems() {
    const std::vector<std::string>& problems = run_->problems();
    // The label takes no room in the layout while there is nothing to report.
    problems_->setVisible(!problems.empty());
    QString text = tr("Not all of the run could be read; the replay shows what was read before "
                      "each of these faults:");
    for (const std::string& problem : problems)
        text += "\n" + QString::fromStdString(problem);
    problems_->setText(text);
}

void TReplayWindow::playForward() {
    play(ReplayPlayer::Direction::forward);
}

void TReplayWindow::playBackward() {
    play(ReplayPlayer::Direction::backward);
}

void TReplayWindow::play(ReplayPlayer::Direction direction) {
    player_->play(direction);
    // The clock starts anew, so the time spent paused is not played at the first tick.
    sinceTick_.start();
    frames_.start(frameMilliseconds);
}

void TReplayWindow::pause() {
    player_->play(ReplayPlayer::Direction::paused);
    frames_.stop();
}

void TReplayWindow::stepForward() {
    // Stops the timer first, so that the next tick does not carry the time past the record stepped
    // to.
    pause();
    player_->stepForward();
    showTime();
}

void TReplayWindow::stepBackward() {
    pause();
    player_->stepBackward();
    showTime();
}

void TReplayWindow::tick() {
    // Goes by the time really passed, not by the timer's interval: a tick that comes after 40 ms
    // advances 0.04 s, so slow drawing makes play coarser but not slower.
    const double seconds = static_cast<double>(sinceTick_.restart()) / 1000;
    player_->advance(seconds);
    showTime();
    // The player can come to rest by itself while advancing; the timer then has nothing more to
    // do.
    if (player_->direction() == ReplayPlayer::Direction::paused)
        frames_.stop();
}

void TReplayWindow::showTime() {
    const long cycle = player_->cycle();
    const ReplayFrame* frame = run_->frameAt(cycle);
    // Many cycles can share a frame, and drawing the nest again for each tick would be wasted. A
    // null frame is drawn every time, since null also means that nothing has been shown yet.
    if (frame != frameShown_ || !frameShown_) {
        view_->showFrame(*run_, frame);
        frameShown_ = frame;
    }
    {
        // Without the blocker the slider would seek to the start of its record and call showTime
        // again from within.
        const QSignalBlocker quiet(slider_);
        slider_->setValue(player_->record());
    }
    const TimeTexts time = timeInDayAndHour(cycle);
    // Records count from 0 in the player and from 1 in the text; a run without any reads "record 0
    // of 0".
    time_->setText(tr("day %1, hour %2, cycle %3 (record %4 of %5)")
                       .arg(QString::fromStdString(time.day), QString::fromStdString(time.hour),
                            QString::fromStdString(time.cycle))
                       .arg(player_->records() == 0 ? 0 : player_->record() + 1)
                       .arg(player_->records()));
    const DemographyRecord* counts = run_->demographyAt(cycle);
    // Where no demography record applies to the cycle, the bar is told so instead of getting
    // zeros.
    bars_->showCounts(counts ? std::optional(countsOf(*counts)) : std::nullopt);
    followCharts(cycle);
}

// The charts hold the records up to the time shown: going back takes their
// last points away, going on appends the records reached.
void TReplayWindow::followCharts(long cycle) {
    const std::vector<DemographyRecord>& records = run_->demography();
    // Each pass moves the count by one toward the target. From 3 points to 5 it appends records 3
    // and 4; from 5 back to 3 it removes two points.
    for (const std::size_t upTo = recordsUpTo(records, cycle); countsShown_ != upTo;)
        if (countsShown_ > upTo) {
            counts_->removeLastPoint();
            --countsShown_;
        } else {
            const DemographyRecord& record = records[countsShown_++];
            appendCounts(*counts_, dayOf(record.cycle), countsOf(record));
        }
    // The tasks chart shows the tasks noted last, the first line of each
    // record of the current-task file.
    const std::vector<ReplayTaskLine>& lines = run_->taskLines();
    for (const std::size_t upTo = recordsUpTo(lines, cycle); tasksShown_ != upTo;)
        if (tasksShown_ > upTo) {
            // Only lines with lastTasks have put a point on the chart, so only these take one
            // away. Every line is counted all the same, which keeps tasksShown_ an index into the
            // lines.
            if (lines[--tasksShown_].lastTasks)
                tasks_->removeLastPoint();
        } else if (const ReplayTaskLine& line = lines[tasksShown_++]; line.lastTasks) {
            appendShares(*tasks_, dayOf(line.cycle), run_->taskShares(line));
        }
}

TReplayWindow* openReplay(const QString& runFolder) {
    auto* window = new TReplayWindow(runFolder.toStdString());
    // The window deletes itself when closed, and the program ends with it. The returned pointer is
    // therefore good only until then, and the caller must not delete it.
    QObject::connect(window, &QObject::destroyed, qApp, &QCoreApplication::quit);
    window->show();
    return window;
}

} // namespace volmi::ui
