#pragma once
// The replay of a finished run: its nest with the agents where its position
// file puts them, a time slider, buttons to play it at a chosen speed in
// either direction or to step record by record, and the demography's bars
// and charts following the time shown. What could not be read is named
// above the nest; the rest is shown.
#include "replay/replay_player.h"
#include "replay/replay_run.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QSlider;
class QToolButton;

namespace volmi::ui {

class TDemoButton;
class TReplayNestArea;
class TReplayView;
class TSampleChart;

class TReplayWindow : public QWidget {
    Q_OBJECT
public:
    // Replays the first run of the experiment in `folder`; the others can
    // be chosen. The window deletes itself when closed.
    explicit TReplayWindow(const std::filesystem::path& folder, QWidget* parent = nullptr);
    ~TReplayWindow() override;

    // Replays run `run` of the folder from its first position record.
    void openRun(int run);

    const ReplayRun& run() const { return *run_; }
    ReplayPlayer& player() { return *player_; }
    TReplayView* view() const { return view_; }
    TReplayNestArea* nestArea() const { return nestArea_; }
    QSlider* slider() const { return slider_; }
    TDemoButton* barPanel() const { return bars_; }
    TSampleChart* countsChart() const { return counts_; }
    TSampleChart* tasksChart() const { return tasks_; }
    QLabel* problemsLabel() const { return problems_; }

private:
    QWidget* makeControls();
    QToolButton* addButton(QWidget* bar, const QIcon& icon, const QString& tip,
                           void (TReplayWindow::*action)());
    void playForward();
    void playBackward();
    void pause();
    void stepForward();
    void stepBackward();
    void play(ReplayPlayer::Direction direction);
    void tick();
    // Shows the time the player stands at: the nest, the slider, the time,
    // the bars and the charts.
    void showTime();
    void followCharts(long cycle);
    void showProblems();

    std::filesystem::path folder_;
    std::unique_ptr<ReplayRun> run_;
    std::unique_ptr<ReplayPlayer> player_;
    TReplayView* view_;
    TReplayNestArea* nestArea_ = nullptr;
    TDemoButton* bars_;
    TSampleChart* counts_;
    TSampleChart* tasks_;
    QLabel* problems_;
    QComboBox* runs_ = nullptr;
    QSlider* slider_ = nullptr;
    QLabel* time_ = nullptr;
    QComboBox* speed_ = nullptr;
    QTimer frames_;
    QElapsedTimer sinceTick_;
    // The record the view shows; null before one is shown.
    const ReplayFrame* frameShown_ = nullptr;
    // The records of each file the charts hold.
    std::size_t countsShown_ = 0, tasksShown_ = 0;
};

// Opens the replay of the finished run in `runFolder` (an experiment's
// folder, exp/NAME) as the program's window (`volmi --replay`): the program
// ends when it is closed, even while a help window it opened is still shown.
TReplayWindow* openReplay(const QString& runFolder);

} // namespace volmi::ui
