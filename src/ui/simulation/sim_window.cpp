/*
 * Runs the simulation window: it leads the user from nest editing through agent creation to the
 * simulation, and drives the cycles. setUpWindow() readies the window for an experiment and enters
 * its mode; ok2() moves on to the next one. Buttons and menus arrive at command() by id. work()
 * and doStep() both go through runCycle(), which lets the model run and then deals with what the
 * cycle left behind: an ended run, a clock set back, a failed write. The model reaches the window
 * through global hooks, which the destructor clears.
 */
#include "ui/simulation/sim_window.h"

#include "colony/species/species.h"
#include "experiments/manager/exp_manager.h"
#include "experiments/manager/platform.h"
#include "foundations/display.h"
#include "foundations/trace.h"
#include "kernel/global_time.h"
#include "kernel/scheduler.h"
#include "kernel/simulation.h"
#include "shell/simulation/control_ids.h"
#include "shell/simulation/sim_window_modes.h"
#include "ui/simulation/demo_window.h"
#include "ui/simulation/nest_picture_file.h"
#include "ui/watch/demography_window.h"
#include "ui/dialogs/font_dialog.h"
#include "ui/pictures/picture_book.h"
#include "ui/dialogs/position_dialog.h"
#include "ui/simulation/sim_view.h"
#include "ui/watch/tasks_window.h"
#include "ui/app/settings_file.h"
#include "ui/app/window_placement.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QDockWidget>
#include <QMenu>
#include <QToolButton>

#include <utility>

namespace volmi::ui {

TSimWindow::TSimWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle("Simulation Window");
    resize(1020, 700);
    The_Display.displayFlag = The_Display.showIntensity = The_Display.showColor =
        The_Display.showTime = true;
    The_Display.displayIndex = false;
    The_Display.stimSize = 8;
    The_Display.stimColor = id_Green;
    The_Display.indexSize = 10;
    The_Display.trackedStimulus = "-none-";
    creation = nestCreation = false;
    creationMethod = 0;
    auto* central = new QWidget;
    auto* layout = new QHBoxLayout(central);
    setCentralWidget(central);
    view_ = new TSimView(central);
    view_->placementDialog = [this](int& number) {
        TPositionDialog dialog(this, 5);
        const int result = dialog.exec();
        // A cancelled dialog leaves the caller's number as it was.
        if (result != id_Cancel)
            number = dialog.creationNumber();
        return result;
    };
    view_->agentsChanged = [this] { updateDemography(); };
    layout->addWidget(view_, 1);
    buildPanel();
    buildDocks();
    // Single shot: the timer runs when a task change is waiting and rests otherwise.
    // updateAgentTask() starts it.
    tasksTimer_.setSingleShot(true);
    tasksTimer_.setInterval(tasksInterval);
    connect(&tasksTimer_, &QTimer::timeout, this, &TSimWindow::showPendingTasks);
    buildMenus();
    buildStatusBar();
    showSpeed();
    // Every group waits for its mode, so that the window is sized for one.
    for (const std::vector<int>* group : {&nestGroup(), &creationGroup(), &simulationGroup()})
        for (int id : *group)
            disableControl(id);
}

// The hooks hold `this`, so they are emptied before the window goes; a later call would otherwise
// land in a destroyed object. The big display is deleted here as well, and its base class takes
// the model off its surface if it was still attached.
TSimWindow::~TSimWindow() {
    if (The_Manager)
        The_Manager->runEndedHook = nullptr;
    updateDemographyProc = nullptr;
    displayMessageProc = nullptr;
    updateTasksDisplay = nullptr;
    delete demo_;
}

TDemoWindow* TSimWindow::bigDisplay() const {
    return demo_;
}

TDemographyWindow* TSimWindow::demographyWindow() const {
    return demographyPtr_;
}

TTasksWindow* TSimWindow::tasksWindow() const {
    return tasksPtr_;
}

// Null for an id without a widget. The callers rely on this, since an id may stand for menu
// actions alone.
QWidget* TSimWindow::control(int id) const {
    const auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second;
}

// Acts on the widget and on every menu action registered under the id. Widgets are shown and
// hidden, whereas actions stay in their menus and are just greyed out.
void TSimWindow::enableControl(int id) {
    if (QWidget* w = control(id)) {
        w->setEnabled(true);
        w->show();
    }
    const auto [first, last] = controlActions_.equal_range(id);
    for (auto a = first; a != last; ++a)
        a->second->setEnabled(true);
}

void TSimWindow::disableControl(int id) {
    if (QWidget* w = control(id)) {
        w->setEnabled(false);
        w->hide();
    }
    const auto [first, last] = controlActions_.equal_range(id);
    for (auto a = first; a != last; ++a)
        a->second->setEnabled(false);
}

// ---- set-up and modes ----

void TSimWindow::pointHooksAtWindow() {
    updateDemographyProc = [this] { updateDemography(); };
    displayMessageProc = [this](unsigned, const std::string& text) { showMessage(text); };
    updateTasksDisplay = [this](unsigned index, const std::string& taskName) {
        updateAgentTask(index, taskName);
    };
    // The hook raises a flag and no more. runCycle() looks at it once The_Simulation->run() has
    // returned, so the next run is not begun from inside the cycle that ended the last.
    The_Manager->runEndedHook = [this] { runEnded_ = true; };
}

// Expects id_InfoNoDisplay to be hidden already, as setUpWindow() sees to: it can show that notice
// but does not take it away.
void TSimWindow::updateButtonStates() {
    displayBox_->setChecked(The_Display.displayFlag);
    showTimeBox_->setChecked(The_Display.showTime);
    if (!The_Display.displayFlag)
        enableControl(id_InfoNoDisplay);
}

void TSimWindow::setUpWindow() {
    pointHooksAtWindow();
    day_->clear();
    hour_->clear();
    cycle_->clear();
    // Forgotten together with the labels: showTime() rewrites day and hour when they differ from
    // these, and an experiment starting on the same day as the last would otherwise keep empty
    // labels.
    prevDay_.clear();
    prevHour_.clear();
    for (int id : {id_MaskStart, id_MaskStop, id_InfoNoDisplay, id_InfoPaused})
        disableControl(id);
    updateButtonStates();
    // The nest is centred in the view when it fits.
    view_->updateScrollBars();
    // Comes after updateScrollBars(), which gives the zoom the nest's size; the canvas is made at
    // the size of a place that results.
    view_->attach();
    // The charts of an experiment left for this one start over.
    demographyPtr_->startOver();
    dock("dock.bars")->setWindowTitle(tr("Demography: %1").arg(QString::fromStdString(the_Species->name)));
    updateTasks();
    // The set gives each name once and in order. The list must be filled before enterMode(),
    // because entering the simulation builds the stimulus choices from it.
    const std::set<std::string> names = the_Species->giveTrackableStimuli();
    trackableStimuli_.assign(names.begin(), names.end());
    enterMode(interfaceMode());
}

void TSimWindow::enterMode(InterfaceMode mode) {
    switch (mode) {
    case InterfaceMode::nestEditing:
        openWithNestCreation();
        break;
    case InterfaceMode::agentCreation:
        openWithCreation();
        break;
    case InterfaceMode::simulation:
        openWithSimulation();
        break;
    }
}

void TSimWindow::openWithNestCreation() {
    const ModeControls controls = controlsOf(InterfaceMode::nestEditing);
    // Hiding comes before showing, so a control in both lists ends up shown.
    for (int id : controls.hidden)
        disableControl(id);
    for (int id : controls.shown)
        enableControl(id);
    helpContextId = help_NestEditing;
    view_->stopSimulation();
    view_->runNestCreation();
}

void TSimWindow::openWithCreation() {
    const ModeControls controls = controlsOf(InterfaceMode::agentCreation);
    for (int id : controls.hidden)
        disableControl(id);
    for (int id : controls.shown)
        enableControl(id);
    doShowDemog();
    helpContextId = help_AgentCreation;
    view_->stopSimulation();
    view_->stopNestCreation();
    view_->runCreation();
}

// Only the end of agent creation adds the first food and writes the seed: a
// loaded situation has both already, and feeding it again would make its
// runs differ from the same runs made headless.
void TSimWindow::openWithSimulation() {
    if (creation)
        view_->stopCreation();
    const ModeControls controls = controlsOf(InterfaceMode::simulation);
    for (int id : controls.hidden)
        disableControl(id);
    for (int id : controls.shown)
        enableControl(id);
    // These two follow the loop because it may just have shown them. Stopping is offered once
    // doStart() has set the run going, and the notice about the display belongs to a display that
    // is off.
    disableControl(id_MaskStop);
    if (The_Display.displayFlag)
        disableControl(id_InfoNoDisplay);
    helpContextId = help_Simulation;
    fillStimulus();
    showTime(true);
}

// Fills the panel's list and the menu in the same order, so that one index serves both;
// doShowStimulus() finds the menu entry by its index in the list.
void TSimWindow::fillStimulus() {
    stimList_->clear();
    stimulusMenu_->clear();
    auto* choices = new QActionGroup(stimulusMenu_);
    int selected = 0;
    for (const std::string& name : trackableStimuli_) {
        const QString text = QString::fromStdString(name);
        // The count before adding is the index the item is about to get: 2 for the third name.
        if (TKey(name) == The_Display.trackedStimulus)
            selected = stimList_->count();
        stimList_->addItem(text);
        QAction* choice = stimulusMenu_->addAction(text);
        choice->setCheckable(true);
        choice->setActionGroup(choices);
        // `triggered` comes from the user's choice and not from setChecked(), so ticking an entry
        // in code does not set off another change of stimulus.
        connect(choice, &QAction::triggered, this, [this, text] {
            stimList_->setCurrentText(text);
            doShowStimulus(text);
        });
    }
    stimList_->setCurrentIndex(selected);
    if (!choices->actions().isEmpty())
        choices->actions().at(selected)->setChecked(true);
}

void TSimWindow::changeCursor() {
    view_->viewport()->setCursor(pictureBook().cursor(creationCursorOf(creationMethod)));
}

// ---- commands ----

void TSimWindow::command(int id) {
    // While the nest or the agents are being made, an id that has a cursor picks the tool for the
    // next clicks. Ids without one go on to the switch, so the other commands work in these modes
    // too.
    if ((creation || nestCreation) && *creationCursorOf(id)) {
        creationMethod = id;
        changeCursor();
        return;
    }
    switch (id) {
    case id_Ok2:
        ok2();
        break;
    case id_Start:
        doStart();
        break;
    case id_Stop:
        doStop();
        break;
    case id_Step:
        doStep();
        break;
    case id_Display:
        doDisplay();
        break;
    case id_ShowTime:
        doTime();
        break;
    case id_ChangeFont:
        doChangeFont();
        break;
    case id_Demo:
        doDemo();
        break;
    case id_ShowDemog:
        doShowDemog();
        break;
    case id_ShowTasks:
        doShowTasks();
        break;
    case id_Snapshot:
        doSnapshot();
        break;
    case id_Settings:
        The_Manager->openSaveDialog();
        break;
    case id_Predefined:
        The_Manager->saveAsPredefined();
        break;
    case id_Help:
        if (helpRequested)
            helpRequested();
        break;
    case id_Quit:
        // A second request while quitting does nothing, and a cancelled question leaves the window
        // open. The flag is set before quitRequested() runs, because closing the windows comes
        // back through closeEvent(), which must then accept without asking again.
        if (quitting_ || !canClose())
            break;
        quitting_ = true;
        if (quitRequested)
            quitRequested();
        break;
    default:
        break;
    }
}

// Ends the current mode and opens the next: nest editing leads to agent creation, and agent
// creation to the simulation. The chosen tool is dropped first, cursor and pressed buttons
// included, so that it does not carry over.
void TSimWindow::ok2() {
    view_->viewport()->unsetCursor();
    creationMethod = 0;
    for (const std::vector<int>* group : {&nestGroup(), &creationGroup()})
        for (int id : *group)
            if (auto* button = qobject_cast<QToolButton*>(control(id)))
                button->setChecked(false);
    if (nestCreation)
        openWithCreation();
    else
        openWithSimulation();
}

// A seed in hand begins its run from the seed file, as every later run of
// the series does.
bool TSimWindow::beginSeedRun() {
    // True means that the caller may go on, either because no seed is waiting or because its run
    // has begun. On false, doStart() and doStep() return before they run a cycle.
    if (!The_Manager->seedInHand)
        return true;
    if (!The_Manager->startRunOfSeedInHand())
        return false;
    redrawNest();
    showTime(true);
    return true;
}

void TSimWindow::doStart() {
    // Comes before any control changes, so that a run which cannot begin leaves the window showing
    // the paused state it is in.
    if (!beginSeedRun())
        return;
    disableControl(id_MaskStart);
    enableControl(id_MaskStop);
    disableControl(id_InfoPaused);
    // The charts' point of this time shows the colony as the run goes on
    // from it, with what was placed since the timer's last sample.
    if (demographyPtr_)
        demographyPtr_->sampleNow();
    view_->runSimulation();
}

// Paused, the rows show every agent's task as it is.
void TSimWindow::doStop() {
    showPendingTasks();
    disableControl(id_MaskStop);
    enableControl(id_MaskStart);
    enableControl(id_InfoPaused);
    view_->stopSimulation();
}

void TSimWindow::doStep() {
    if (interfaceMode() != InterfaceMode::simulation || platform().quitRequested)
        return;
    // A step out of a running simulation pauses it first; otherwise the idle loop would carry on
    // after the one cycle.
    if (!view_->isPaused())
        doStop();
    if (!beginSeedRun())
        return;
    // Calls runCycle() directly because work() does nothing while the view is paused. The time is
    // then shown whatever the cycle, since showTime() otherwise passes over those that are not
    // multiples of 20.
    runCycle();
    showPendingTasks();
    showTime(true);
}

void TSimWindow::setSpeed(int step) {
    speed_.setStep(step);
    showSpeed();
}

// Without a rate both places show the label alone. With one, the panel shows label and rate, and
// the status bar the rate by itself.
void TSimWindow::showSpeed() {
    const std::string rate = speed_.rateText();
    speedText_->setText(QString::fromStdString(speed_.label() + (rate.empty() ? "" : ": " + rate)));
    statusSpeed_->setText(QString::fromStdString(rate.empty() ? speed_.label() : rate));
}

void TSimWindow::undoNestEdit(bool redo) {
    if (!nestCreation)
        return;
    NestEditHistory& history = view_->actions.history;
    // The nest is drawn again when the history reports a change; with nothing to undo or redo the
    // view is left alone.
    if (redo ? history.redo() : history.undo())
        view_->redrawAll();
}

void TSimWindow::doDisplay() {
    The_Display.displayFlag = displayBox_->isChecked();
    // Switching off leaves the last picture standing and shows the notice. Switching on draws
    // every place, so that the view catches up with the nest.
    if (!The_Display.displayFlag) {
        enableControl(id_InfoNoDisplay);
        return;
    }
    disableControl(id_InfoNoDisplay);
    redrawNest();
}

void TSimWindow::doTime() {
    The_Display.showTime = showTimeBox_->isChecked();
    // Shown at once; otherwise the labels could stay out of date for up to 19 cycles.
    if (The_Display.showTime)
        showTime(true);
}

void TSimWindow::doChangeFont() {
    TFontDialog dialog(this);
    if (dialog.exec() == 1)
        redrawNest();
}

void TSimWindow::doShowStimulus(const QString& text) {
    const TKey chosen(text.left(30).toStdString());
    // Choosing the current stimulus again ends here, which saves drawing the whole nest for
    // nothing.
    if (chosen == The_Display.trackedStimulus)
        return;
    const int index = stimList_->findText(text);
    if (index >= 0 && index < stimulusMenu_->actions().size())
        stimulusMenu_->actions().at(index)->setChecked(true);
    The_Display.trackedStimulus = chosen;
    redrawNest();
}

void TSimWindow::doDemo() {
    // Made at the first request and kept for later ones, until the destructor deletes it.
    if (!demo_)
        demo_ = new TDemoWindow(this, view_);
    demo_->open();
}

void TSimWindow::doShowDemog() {
    for (const char* name : {"dock.bars", "dock.counts", "dock.shares"})
        showInFront(*dock(name));
    keepTheNestInView();
    demographyPtr_->updateGraphics();
}

void TSimWindow::doShowTasks() {
    showInFront(*tasksDock_);
    keepTheNestInView();
}

void TSimWindow::updateDemography() {
    demographyPtr_->updateGraphics();
}

// The rows are kept only while they are shown: a large colony's rows cost
// more than its cycles.
bool TSimWindow::tasksShown() const {
    return tasksDock_->isVisible();
}

void TSimWindow::updateTasks() {
    if (tasksShown())
        tasksPtr_->updateAll();
}

// Agents take up tasks many times a cycle: the rows show the latest of each
// a few times a second, never from the cycle.
void TSimWindow::updateAgentTask(unsigned index, const std::string& taskName) {
    // Index 0 stands for all agents. The waiting changes are dropped because updateAll() refreshes
    // the rows as a whole.
    if (index == 0) {
        debug("Toutes les taches sont updatees...");
        pendingTasks_.clear();
        updateTasks();
    } else if (tasksShown()) {
        // A later task overwrites an earlier one: three changes of agent 7 before the timer fires
        // give one update, with the third.
        pendingTasks_[index] = taskName;
        // A running timer is not started again, as that would push its end back, and with changes
        // coming steadily the rows would not be updated at all.
        if (!tasksTimer_.isActive())
            tasksTimer_.start();
    }
}

void TSimWindow::showPendingTasks() {
    // The map is emptied before the rows are touched, so a change that arrives meanwhile goes into
    // the new map and waits for the next round.
    for (const auto& [index, taskName] : std::exchange(pendingTasks_, {}))
        tasksPtr_->updateAgent(static_cast<int>(index), taskName);
}

void TSimWindow::doSnapshot() {
    // A reference, so the path reported or remembered below is the one the entry holds after the
    // save. The file joins the recent experiments only when it was written.
    const std::filesystem::path& file = The_Manager->toSave[sv_fileOut].dataFile;
    if (!The_Manager->saveSimulation()) {
        platform().showError("Save situation",
                             file.string() + ": the situation could not be written.");
        return;
    }
    rememberExperiment(std::filesystem::absolute(file));
    showRecentExperiments();
}

bool TSimWindow::exportView(const QString& file) {
    QString error;
    // image() draws the marked places first, so the picture includes changes that have not yet
    // reached the screen.
    if (writeNestPicture(file, view_->surface.image(), view_->pixelsPerPlace(), &error))
        return true;
    platform().showError("Export view", error.toStdString());
    return false;
}

void TSimWindow::redrawNest() {
    // Redrawing has to go to the view the model draws in, since redrawAll() returns at once in one
    // that is not attached.
    if (demo_ && demo_->isVisible())
        demo_->redrawAll();
    else
        view_->redrawAll();
}

// ---- time, messages, closing ----

void TSimWindow::work() {
    if (!isSimulating())
        return;
    runCycle();
    // Asked again because the cycle may have paused the run, as a failed write does, or the
    // program may have been told to quit.
    if (isSimulating())
        showTime();
}

void TSimWindow::runCycle() {
    // The clock tells whether a new run began: from 5000 to 5001 is an ordinary cycle, from 5000
    // back to 0 is a new run. The comparison must follow continueSeries(), which can set the clock
    // back, and the check for a failed write comes last to catch one from either step.
    const long before = globalTime;
    if (The_Simulation)
        The_Simulation->run();
    if (runEnded_)
        continueSeries();
    // A run that ended gave way to the next one from the seed: none of the
    // last run's agents may stay drawn.
    if (globalTime < before)
        redrawNest();
    if (The_Manager->writeFailure)
        stopForWriteFailure();
}

void TSimWindow::continueSeries() {
    // Lowered first, so that a run ending during the call below raises the flag anew and is not
    // overlooked.
    runEnded_ = false;
    The_Manager->continueSeries();
    updateDemography();
    updateTasks();
}

// Data that cannot be written must not be lost unseen: the run stops, and
// the user can make room and start it again.
void TSimWindow::stopForWriteFailure() {
    // The text is copied before reset() destroys the failure, and the reset keeps the next cycle
    // from reporting it again. Pausing comes before the message, so that no cycle runs from the
    // idle loop while the message is open.
    const std::string failure = The_Manager->writeFailure->message();
    The_Manager->writeFailure.reset();
    doStop();
    platform().showError("Data files", "The simulation was paused: a record could not be "
                                       "written.\n\n" +
                                           failure);
}

// Once the program is to end, no cycle runs: the last run's files end with
// its last cycle.
bool TSimWindow::isSimulating() const {
    return !nestCreation && !creation && !view_->isPaused() && !platform().quitRequested;
}

void TSimWindow::showTime(bool whateverTheCycle) {
    // Unless forced, the time is written every 20th cycle: at 40 but not at 41. Day and hour are
    // set only when their text has changed, the cycle at each call that gets past this line.
    if (!The_Display.showTime || (!whateverTheCycle && globalTime % 20 != 0))
        return;
    const TimeTexts now = timeInDayAndHour(globalTime);
    if (now.day != prevDay_)
        day_->setText(QString::fromStdString(now.day));
    if (now.hour != prevHour_)
        hour_->setText(QString::fromStdString(now.hour));
    cycle_->setText(QString::fromStdString(now.cycle));
    statusTime_->setText(QString::fromStdString("Day " + now.day + ", hour " + now.hour +
                                                ", cycle " + now.cycle));
    prevDay_ = now.day;
    prevHour_ = now.hour;
}

void TSimWindow::showMessage(const std::string& text) {
    // Messages that come while the display is off are dropped, not kept for later.
    if (!The_Display.displayFlag)
        return;
    const QString line =
        QString::fromStdString("(Time: " + std::to_string(globalTime) + ") " + text);
    message_->setText(line);
    statusMessage_->setText(line);
}

bool TSimWindow::canClose() {
    // Nest editing and agent creation close without a question. In the simulation, yes saves and
    // closes, no closes without saving, and cancel keeps the window open.
    if (interfaceMode() != InterfaceMode::simulation)
        return true;
    const Answer answer = platform().askYesNoCancel("", GetStr(7));
    if (answer == Answer::yes)
        The_Manager->saveSituation();
    return answer != Answer::cancel;
}

// Quitting closes the windows: once the user agreed, they close unasked.
void TSimWindow::closeEvent(QCloseEvent* event) {
    if (quitting_ || platform().quitRequested) {
        event->accept();
        return;
    }
    // The close is refused for now and handed to the quit command, which asks the user. If the
    // user agrees, the windows are closed again and the branch above accepts.
    event->ignore();
    command(id_Quit);
}

} // namespace volmi::ui
