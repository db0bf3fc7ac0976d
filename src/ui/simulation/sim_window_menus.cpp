// The simulation window's menus and status bar. An action that stands for a
// control of the panel is enabled with it and does what it does; the keys
// follow the desktop's conventions.
#include "experiments/manager/platform.h"
#include "shell/simulation/control_ids.h"
#include "shell/launch/launch_ids.h"
#include "ui/app/settings_file.h"
#include "ui/launch/splash_dialog.h"
#include "ui/replay/replay_process.h"
#include "ui/simulation/sim_window.h"
#include "ui/simulation/sim_view.h"

#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QSlider>
#include <QStatusBar>

namespace volmi::ui {

// The File menu has to be built before the recent list is filled, because buildFileMenu sets
// recentMenu_. The docks have to exist before this runs, because buildViewMenu asks each of them
// for its toggle action.
void TSimWindow::buildMenus() {
    for (QMenu* menu : {buildFileMenu(), buildEditMenu(), buildSimulationMenu(), buildViewMenu(),
                        buildHelpMenu()}) {
        menu->setToolTipsVisible(true);
        menuBar()->addMenu(menu);
    }
    showRecentExperiments();
}

// The control number does two jobs: it files the action in controlActions_ and, when no act is
// given, it is the number passed to command. So Step, with id_Step and no act, runs
// command(id_Step), while Faster, with id_Speed and an act, is filed under the slider's number but
// runs its own code. A call with number 0 must bring an act, or triggering it would run
// command(0).
QAction* TSimWindow::menuAction(QMenu* menu, const char* name, const QString& text,
                                const QString& tip, const QList<QKeySequence>& keys, int controlId,
                                std::function<void()> act) {
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    action->setToolTip(tip);
    action->setStatusTip(tip);
    action->setShortcuts(keys);
    // Several actions may share a number, as the three speed actions do under id_Speed, which is
    // why the map is a multimap.
    if (controlId != 0)
        controlActions_.emplace(controlId, action);
    if (!act)
        act = [this, controlId] { command(controlId); };
    // The window is the connection's context, so the handler, which may use the window's members,
    // is not called once the window is gone.
    connect(action, &QAction::triggered, this, act);
    return action;
}

QAction* TSimWindow::action(const char* name) const {
    // The search goes down through all levels, since the actions belong to the menus and not
    // directly to the window.
    return findChild<QAction*>(name);
}

QMenu* TSimWindow::buildFileMenu() {
    auto* menu = new QMenu(tr("&File"), this);
    menuAction(menu, "action.open", tr("&Open Experiment..."),
               tr("Leave this experiment for the launcher, to load another"),
               {QKeySequence::Open}, 0, [this] { leaveForLauncher(id_Load); });
    menuAction(menu, "action.new", tr("&New Experiment..."),
               tr("Leave this experiment for the launcher, to create one from a species and "
                  "a nest"),
               {QKeySequence::New}, 0, [this] { leaveForLauncher(id_Create); });
    // The submenu stays empty here; showRecentExperiments fills it and may do so again at any
    // time.
    recentMenu_ = menu->addMenu(tr("&Recent Experiments"));
    recentMenu_->setObjectName("menu.recent");
    recentMenu_->setToolTipsVisible(true);
    menuAction(menu, "action.replay", tr("&Replay a Finished Run..."),
               tr("Play back the runs of an experiment folder from their position and task "
                  "files, in a window of its own"),
               {}, 0, [this] { askReplayFolder(); });
    menu->addSeparator();
    menuAction(menu, "action.save", tr("&Save Situation"),
               tr("Write the whole situation into the run's file"), {QKeySequence::Save},
               id_Snapshot);
    menuAction(menu, "action.predefined", tr("Save as &Predefined..."),
               tr("Keep this situation as a predefined experiment"), {}, id_Predefined);
    menu->addSeparator();
    menuAction(menu, "action.exportPng", tr("&Export View as PNG..."),
               tr("Write the nest as it is shown into a PNG picture"), {}, 0,
               [this] { askExportFile("png"); });
    menuAction(menu, "action.exportSvg", tr("Export View as S&VG..."),
               tr("Write the nest as it is shown into an SVG drawing"), {}, 0,
               [this] { askExportFile("svg"); });
    menu->addSeparator();
    // The number is 0 and the command is given in the handler, so this action is not filed under
    // id_Quit in controlActions_.
    menuAction(menu, "action.quit", tr("&Quit"), tr("End the program, after asking whether to save"),
               {QKeySequence(Qt::CTRL | Qt::Key_Q)}, 0, [this] { command(id_Quit); });
    return menu;
}

QMenu* TSimWindow::buildEditMenu() {
    auto* menu = new QMenu(tr("&Edit"), this);
    // Undo and Redo are both filed under id_Blank, but their handlers call undoNestEdit, so
    // neither runs the command of that control.
    menuAction(menu, "action.undo", tr("&Undo Nest Edit"), tr("Undo the last edit of the nest"),
               {QKeySequence(Qt::CTRL | Qt::Key_Z)}, id_Blank, [this] { undoNestEdit(false); });
    menuAction(menu, "action.redo", tr("&Redo Nest Edit"), tr("Redo the nest edit last undone"),
               {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
               id_Blank, [this] { undoNestEdit(true); });
    return menu;
}

QMenu* TSimWindow::buildSimulationMenu() {
    auto* menu = new QMenu(tr("&Simulation"), this);
    // The choice between id_Start and id_Stop is made at the moment of triggering, from the view's
    // paused state, so one entry and one key serve both ways.
    menuAction(menu, "action.startStop", tr("S&tart / Stop"), tr("Run or pause the simulation"),
               {Qt::Key_Space}, id_Start,
               [this] { command(view_->isPaused() ? id_Start : id_Stop); });
    menuAction(menu, "action.step", tr("Ste&p"), tr("Pause and make one cycle"), {Qt::Key_F10},
               id_Step);
    // The speed is changed through the slider, so slider and menu cannot disagree. The slider
    // keeps its value within its range: Faster at the maximum or Slower at the minimum changes
    // nothing. The actions copy this lambda, as the local one ends with the function.
    auto moveSpeed = [this](int by) { speedSlider_->setValue(speedSlider_->value() + by); };
    menuAction(menu, "action.faster", tr("&Faster"), tr("More cycles a frame"),
               {QKeySequence(Qt::CTRL | Qt::Key_BracketRight)}, id_Speed,
               [moveSpeed] { moveSpeed(1); });
    menuAction(menu, "action.slower", tr("S&lower"), tr("Fewer cycles a frame"),
               {QKeySequence(Qt::CTRL | Qt::Key_BracketLeft)}, id_Speed,
               [moveSpeed] { moveSpeed(-1); });
    menuAction(menu, "action.fullSpeed", tr("F&ull Speed"), tr("As fast as the computer goes"), {},
               id_Speed, [this] { speedSlider_->setValue(speedSlider_->maximum()); });
    menu->addSeparator();
    menuAction(menu, "action.settings", tr("Save &Settings..."),
               tr("The experiment's name, data, duration and runs"), {}, id_Settings);
    menuAction(menu, "action.display", tr("&Display Settings..."),
               tr("How the tracked values are drawn: font, size, colour"), {}, id_ChangeFont);
    return menu;
}

QMenu* TSimWindow::buildViewMenu() {
    auto* menu = new QMenu(tr("&View"), this);
    // Ctrl and the equals key is added because on many keyboards plus is the shifted equals key,
    // and zooming in should not need Shift.
    menuAction(menu, "action.zoomIn", tr("Zoom &In"), tr("Larger places, about the view's centre"),
               {QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)}, 0,
               [this] { view_->zoomIn(); });
    menuAction(menu, "action.zoomOut", tr("Zoom &Out"), tr("Smaller places, about the view's centre"),
               {QKeySequence::ZoomOut}, 0, [this] { view_->zoomOut(); });
    menuAction(menu, "action.zoomFit", tr("&Fit to Window"), tr("The whole nest in the view"),
               {QKeySequence(Qt::CTRL | Qt::Key_0)}, 0, [this] { view_->zoomToFit(); });
    menu->addSeparator();
    // The docks' own toggle actions are used, so their check marks follow the docks even when one
    // is closed by its title bar. dock gives null for an unknown name, so these names must match
    // those given in buildDocks.
    for (const char* name : {"dock.bars", "dock.counts", "dock.shares", "dock.tasks"})
        menu->addAction(dock(name)->toggleViewAction());
    menuAction(menu, "action.bigDisplay", tr("&Big Display"),
               tr("The nest at twice the size (Escape closes it)"), {}, id_Demo);
    menu->addSeparator();
    stimulusMenu_ = menu->addMenu(tr("&Track Stimulus"));
    stimulusMenu_->setObjectName("menu.stimulus");
    stimulusMenu_->menuAction()->setToolTip(tr("The stimulus whose field is drawn on the nest"));
    // This submenu is not made by menuAction, so its action is filed by hand under the stimulus
    // control's number.
    controlActions_.emplace(id_Stimulus, stimulusMenu_->menuAction());
    return menu;
}

QMenu* TSimWindow::buildHelpMenu() {
    auto* menu = new QMenu(tr("&Help"), this);
    menuAction(menu, "action.manual", tr("&Manual"), tr("The manual, from its contents"),
               {Qt::Key_F1}, 0, [] { platform().help(help_Manual); });
    // helpContextId is read when the action is triggered, not when the menu is built.
    menuAction(menu, "action.windowHelp", tr("Help on This &Window"),
               tr("The manual's page on what this window shows now"),
               {QKeySequence(Qt::SHIFT | Qt::Key_F1)}, 0,
               [] { platform().help(helpContextId); });
    menuAction(menu, "action.about", tr("&About Volmi"), tr("The program, its version and what it is for"),
               {}, 0, [this] { TSplashDialog(this).exec(); });
    return menu;
}

// The table holds the addresses of the label members, so the loop creates each label and sets its
// member in one place.
void TSimWindow::buildStatusBar() {
    const struct {
        QLabel** label;
        const char* name;
        QString tip;
        int stretch;
    } parts[] = {
        {&statusMessage_, "status.message", tr("The model's last message"), 1},
        {&statusTime_, "status.time", tr("The simulated time"), 0},
        {&statusSpeed_, "status.speed", tr("The cycles a second reached, or the speed chosen"), 0},
    };
    for (const auto& part : parts) {
        *part.label = new QLabel;
        (*part.label)->setObjectName(part.name);
        (*part.label)->setToolTip(part.tip);
        (*part.label)->setContentsMargins(6, 0, 6, 0);
        // The message takes the spare width on the left. A menu entry's status tip covers it for
        // as long as the tip shows, whereas the permanent time and speed labels on the right stay
        // visible.
        if (part.stretch)
            statusBar()->addWidget(*part.label, part.stretch);
        else
            statusBar()->addPermanentWidget(*part.label);
    }
}

// The list is read from the settings at each call, so whoever changes it stores it first and then
// calls this.
void TSimWindow::showRecentExperiments() {
    // Clearing also deletes the actions the menu owns, Clear List included, so pointers to them
    // must not be kept across a call.
    recentMenu_->clear();
    const RecentExperiments recent = readRecentExperiments();
    const std::filesystem::path here = std::filesystem::current_path();
    for (std::size_t i = 0; i < recent.files().size(); ++i) {
        // A copy, because the entry's handler needs the path long after the local list is gone.
        const std::filesystem::path file = recent.files()[i];
        QAction* entry = recentMenu_->addAction(QString::fromStdString(recent.label(i, here)));
        entry->setToolTip(QString::fromStdString(file.string()));
        connect(entry, &QAction::triggered, this, [this, file] { openRecent(file); });
    }
    recentMenu_->addSeparator();
    QAction* clear = recentMenu_->addAction(tr("&Clear List"));
    clear->setObjectName("action.clearRecent");
    clear->setToolTip(tr("Forget the experiments opened last"));
    clear->setEnabled(!recent.files().empty());
    connect(clear, &QAction::triggered, this, [this] {
        keepRecentExperiments(RecentExperiments());
        showRecentExperiments();
    });
}

// The file is looked for before canClose, so a missing one costs the user no question about
// saving; its entry is dropped and the present run carries on. The error code keeps an unreadable
// path from throwing: it counts as missing, as a folder does.
void TSimWindow::openRecent(const std::filesystem::path& file) {
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(file, ignored)) {
        platform().showError("Recent experiments", file.string() + ": the file is not there.");
        RecentExperiments recent = readRecentExperiments();
        recent.remove(file);
        keepRecentExperiments(recent);
        showRecentExperiments();
        return;
    }
    if (!canClose())
        return;
    // The run is paused only once the user has agreed to leave; a refusal above leaves it running.
    if (!view_->isPaused())
        doStop();
    if (recentRequested)
        recentRequested(file);
}

// As in openRecent, the question comes first, then the pause, then the callback, which may be
// unset and is therefore tested.
void TSimWindow::leaveForLauncher(int launcherMode) {
    if (!canClose())
        return;
    if (!view_->isPaused())
        doStop();
    if (launcherRequested)
        launcherRequested(launcherMode);
}

void TSimWindow::askReplayFolder() {
    const QString folder = QFileDialog::getExistingDirectory(
        this, tr("Replay the runs of an experiment folder"), QDir::current().filePath("exp"));
    QString error;
    // A cancelled dialog gives an empty folder, and then nothing is started or reported.
    if (!folder.isEmpty() && !startReplayProgram(folder, &error))
        platform().showError("Volmi", "The replay cannot start: " + error.toStdString());
}

// The format, in lower case, yields every text of the dialog: "png" gives the suffix ".png", the
// proposed name "nest.png" and the filter "PNG pictures (*.png)".
void TSimWindow::askExportFile(const QString& format) {
    const QString suffix = "." + format;
    QString file = QFileDialog::getSaveFileName(
        this, tr("Export view as %1").arg(format.toUpper()), QDir::current().filePath("nest" + suffix),
        tr("%1 pictures (*%2)").arg(format.toUpper(), suffix));
    if (file.isEmpty())
        return;
    // The suffix is added unless the name already ends with it in either case: for "png", "nest"
    // becomes "nest.png", "nest.PNG" stays, and "nest.svg" becomes "nest.svg.png".
    if (!file.endsWith(suffix, Qt::CaseInsensitive))
        file += suffix;
    exportView(file);
}

} // namespace volmi::ui
