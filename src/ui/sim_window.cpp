#include "ui/sim_window.h"

#include "colony/species.h"
#include "experiments/exp_manager.h"
#include "experiments/platform.h"
#include "foundations/display.h"
#include "foundations/trace.h"
#include "kernel/global_time.h"
#include "kernel/scheduler.h"
#include "shell/control_ids.h"
#include "shell/sim_window_modes.h"
#include "ui/demo_window.h"
#include "ui/demography_window.h"
#include "ui/font_dialog.h"
#include "ui/panel_pictures.h"
#include "ui/picture_book.h"
#include "ui/position_dialog.h"
#include "ui/sim_view.h"
#include "ui/tasks_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace volmi::ui {

namespace {

constexpr int panelWidth = 270;
constexpr int statePictureSize = 28;

} // namespace

TSimWindow::TSimWindow(QWidget* parent) : QWidget(parent) {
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
    auto* layout = new QHBoxLayout(this);
    view_ = new TSimView(this);
    view_->placementDialog = [this](int& number) {
        // A new dialog for each right click, opening at 5. `number` is written only for a
        // placement, so a cancelled dialog leaves the caller's value alone.
        TPositionDialog dialog(this, 5);
        const int result = dialog.exec();
        if (result != id_Cancel)
            number = dialog.creationNumber();
        return result;
    };
    view_->agentsChanged = [this] { updateDemography(); };
    layout->addWidget(view_, 1);
    // Must come before the loop below, which finds the controls by id in controls_.
    buildPanel();
    // Every group waits for its mode, so that the window is sized for one.
    for (const std::vector<int>* group : {&nestGroup(), &creationGroup(), &simulationGroup()})
        for (int id : *group)
            disableControl(id);
}

TSimWindow::~TSimWindow() {
    // The hooks hold this window's address, so they are cleared before anything is destroyed; a
    // later call through them would reach a dead object.
    updateDemographyProc = nullptr;
    displayMessageProc = nullptr;
    updateTasksDisplay = nullptr;
    delete demo_;
    delete demographyPtr_;
    delete tasksPtr_;
}

template <class W> W* TSimWindow::add(int id, W* widget) {
    widget->setObjectName(QString::number(id));
    controls_[id] = widget;
    return widget;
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

QWidget* TSimWindow::control(int id) const {
    const auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second;
}

// Enabling also shows the control and disabling hides it. An id without a control is ignored, so
// whole groups can be passed.
void TSimWindow::enableControl(int id) {
    if (QWidget* w = control(id)) {
        w->setEnabled(true);
        w->show();
    }
}

void TSimWindow::disableControl(int id) {
    if (QWidget* w = control(id)) {
        w->setEnabled(false);
        w->hide();
    }
}

// ---- the panel ----

void TSimWindow::buildPanel() {
    auto* panel = new QWidget(this);
    panel->setFixedWidth(panelWidth);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(buildNestGroup());
    column->addWidget(buildCreationGroup());
    column->addWidget(buildSimulationGroup());
    column->addStretch(1);
    auto* ok = add(id_Ok2, new QPushButton("Ok"));
    ok->setToolTip("End this step and go on to the next");
    connect(ok, &QPushButton::clicked, this, [this] { command(id_Ok2); });
    auto* lastRow = new QHBoxLayout;
    lastRow->addWidget(ok);
    auto* quit = add(id_Quit, new QPushButton("Quit"));
    connect(quit, &QPushButton::clicked, this, [this] { command(id_Quit); });
    lastRow->addWidget(quit);
    auto* help = add(id_Help, new QPushButton("Help"));
    connect(help, &QPushButton::clicked, this, [this] { command(id_Help); });
    lastRow->addWidget(help);
    column->addLayout(lastRow);
    message_ = add(id_Message, new QLabel);
    message_->setWordWrap(true);
    message_->setFrameShape(QFrame::StyledPanel);
    message_->setMinimumHeight(40);
    message_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(message_);
    static_cast<QHBoxLayout*>(layout())->addWidget(panel);
}

QWidget* TSimWindow::creationButton(int id, int labelId, const char* label) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* button = add(id, new QToolButton);
    button->setCheckable(true);
    button->setAutoExclusive(true);
    button->setIconSize(QSize(28, 28));
    button->setIcon(QIcon(pictureBook().cursor(creationCursorOf(id)).pixmap()));
    connect(button, &QToolButton::clicked, this, [this, id] { command(id); });
    line->addWidget(button);
    line->addWidget(add(labelId, new QLabel(label)), 1);
    return row;
}

QGroupBox* TSimWindow::buttonGroup(int titleId, const char* title,
                                   std::initializer_list<CreationButton> buttons, int firstLabelId,
                                   const char* hint) {
    auto* group = add(titleId, new QGroupBox(title));
    auto* column = new QVBoxLayout(group);
    int labelId = firstLabelId;
    for (const CreationButton& b : buttons)
        column->addWidget(creationButton(b.id, labelId++, b.label));
    auto* hintText = new QLabel(hint);
    hintText->setWordWrap(true);
    column->addWidget(hintText);
    return group;
}

QGroupBox* TSimWindow::buildNestGroup() {
    return buttonGroup(id_NestTitle, "Edit the nest",
                       {{id_Blank, "Empty Place"},
                        {id_Obstacle, "Obstacle"},
                        {id_Light, "Light"},
                        {id_Humidity, "Humidity"},
                        {id_Food, "Feeding Place"}},
                       id_FirstNestCreStatic, "Choose a kind, then click places of the nest.");
}

QGroupBox* TSimWindow::buildCreationGroup() {
    return buttonGroup(id_AgentsTitle, "Place agents",
                       {{id_Ants, "Workers"},
                        {id_Queens, "Queens"},
                        {id_Eggs, "Eggs"},
                        {id_Larvae, "Larvae"},
                        {id_Cocoons, "Cocoons"}},
                       id_FirstCreStatic,
                       "Left click: one agent. Right click: several, here or at random.");
}

QWidget* TSimWindow::buildSimulationGroup() {
    auto* group = add(id_FirstSimStatic, new QWidget);
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(0, 0, 0, 0);
    auto* run = add(id_FirstSimStatic + 1, new QGroupBox("Run"));
    auto* runRow = new QGridLayout(run);
    auto* start = add(id_Start, new QPushButton("Start"));
    auto* stop = add(id_Stop, new QPushButton("Stop"));
    connect(start, &QPushButton::clicked, this, [this] { command(id_Start); });
    connect(stop, &QPushButton::clicked, this, [this] { command(id_Stop); });
    auto* paused = add(id_MaskStart, new QLabel);
    paused->setPixmap(pausedPicture(statePictureSize));
    auto* running = add(id_MaskStop, new QLabel);
    running->setPixmap(runningPicture(statePictureSize));
    runRow->addWidget(paused, 0, 0);
    runRow->addWidget(running, 0, 0);
    runRow->addWidget(start, 0, 1);
    runRow->addWidget(stop, 0, 2);
    auto* pausedText = add(id_InfoPaused, new QLabel("Paused: press Start to run"));
    auto* noDisplay = add(id_InfoNoDisplay, new QLabel("Animation off: the nest is not redrawn"));
    noDisplay->setWordWrap(true);
    runRow->addWidget(pausedText, 1, 0, 1, 3);
    runRow->addWidget(noDisplay, 2, 0, 1, 3);
    displayBox_ = add(id_Display, new QCheckBox("Show Animation"));
    connect(displayBox_, &QCheckBox::clicked, this, [this] { command(id_Display); });
    runRow->addWidget(displayBox_, 3, 0, 1, 3);
    column->addWidget(run);
    column->addWidget(buildTimeFrame());
    column->addWidget(buildTrackFrame());
    column->addWidget(buildWindowsFrame());
    column->addWidget(buildSaveFrame());
    return group;
}

QWidget* TSimWindow::buildTimeFrame() {
    auto* frame = add(id_FirstSimStatic + 2, new QGroupBox("Simulated time"));
    auto* grid = new QGridLayout(frame);
    const struct {
        int captionId, textId;
        const char* caption;
        QLabel** text;
    } rows[] = {{id_FirstSimStatic + 3, id_Day, "Day", &day_},
                {id_FirstSimStatic + 4, id_Hour, "Hour", &hour_},
                {id_FirstSimStatic + 5, id_Cycles, "Cycle", &cycle_}};
    int column = 0;
    for (const auto& r : rows) {
        grid->addWidget(add(r.captionId, new QLabel(r.caption)), 0, column);
        *r.text = add(r.textId, new QLabel);
        (*r.text)->setFrameShape(QFrame::StyledPanel);
        (*r.text)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        (*r.text)->setMinimumWidth(r.textId == id_Cycles ? 80 : 36);
        grid->addWidget(*r.text, 1, column++);
    }
    showTimeBox_ = add(id_ShowTime, new QCheckBox("Show Time"));
    connect(showTimeBox_, &QCheckBox::clicked, this, [this] { command(id_ShowTime); });
    grid->addWidget(showTimeBox_, 2, 0, 1, 3);
    return frame;
}

QWidget* TSimWindow::buildTrackFrame() {
    auto* frame = add(id_FirstSimStatic + 6, new QGroupBox("Track stimulus"));
    auto* line = new QVBoxLayout(frame);
    stimList_ = add(id_Stimulus, new QComboBox);
    stimList_->setToolTip("The stimulus whose field is drawn on the nest");
    connect(stimList_, &QComboBox::textActivated, this, &TSimWindow::doShowStimulus);
    line->addWidget(stimList_);
    auto* font = add(id_ChangeFont, new QPushButton("Display Settings"));
    connect(font, &QPushButton::clicked, this, [this] { command(id_ChangeFont); });
    line->addWidget(font);
    return frame;
}

QWidget* TSimWindow::buildWindowsFrame() {
    auto* frame = add(id_FirstSimStatic + 7, new QGroupBox("Watch"));
    auto* grid = new QGridLayout(frame);
    const struct {
        int id;
        const char* text;
    } buttons[] = {{id_ShowDemog, "Demography"},
                   {id_ShowTasks, "Current Tasks"},
                   {id_Demo, "Big Display"}};
    int i = 0;
    for (const auto& b : buttons) {
        auto* button = add(b.id, new QPushButton(b.text));
        connect(button, &QPushButton::clicked, this, [this, id = b.id] { command(id); });
        grid->addWidget(button, i / 2, i % 2);
        ++i;
    }
    return frame;
}

QWidget* TSimWindow::buildSaveFrame() {
    auto* frame = add(id_FirstSimStatic + 8, new QGroupBox("Save"));
    auto* column = new QVBoxLayout(frame);
    const struct {
        int id;
        const char* text;
    } buttons[] = {{id_Snapshot, "Save situation"},
                   {id_Settings, "Change save settings"},
                   {id_Predefined, "Save as predefined"}};
    for (const auto& b : buttons) {
        auto* button = add(b.id, new QPushButton(b.text));
        connect(button, &QPushButton::clicked, this, [this, id = b.id] { command(id); });
        column->addWidget(button);
    }
    return frame;
}

// ---- set-up and modes ----

void TSimWindow::pointHooksAtWindow() {
    updateDemographyProc = [this] { updateDemography(); };
    displayMessageProc = [this](unsigned, const std::string& text) { showMessage(text); };
    updateTasksDisplay = [this](unsigned index, const std::string& taskName) {
        updateAgentTask(index, taskName);
    };
}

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
    // The remembered texts are emptied with the labels; otherwise showTime() would take an
    // unchanged day or hour as already shown and leave its label blank.
    prevDay_.clear();
    prevHour_.clear();
    for (int id : {id_MaskStart, id_MaskStop, id_InfoNoDisplay, id_InfoPaused})
        disableControl(id);
    updateButtonStates();
    // The nest is centred in the view when it fits.
    const int scale = The_Display.scale;
    // With a view 1000 wide and a nest of 800 pixels, 20 are held back and the origin becomes
    // (1000 - 20 - 800) / 2 = 90. A nest that does not fit starts at 0.
    const QSize area = view_->viewport()->size();
    The_Display.sox = std::max(0, (area.width() - 20 - scale * The_Display.envirWidth) / 2);
    The_Display.soy = std::max(0, (area.height() - 20 - scale * The_Display.envirHeight) / 2);
    // The scroll ranges and every later scroll step are computed from these originals, so they are
    // set before updateScrollBars().
    The_Display.originalSox = The_Display.sox;
    The_Display.originalSoy = The_Display.soy;
    view_->updateScrollBars();
    view_->attach();
    const std::set<std::string> names = the_Species->giveTrackableStimuli();
    trackableStimuli_.assign(names.begin(), names.end());
    // Last, because opening the simulation mode fills the list from trackableStimuli_ and writes
    // the time labels cleared above.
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
    // Hiding goes first, so an id found in both lists ends up shown.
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
    // Opens the demography window at the first entry and only refreshes it afterwards.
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
    // Comes after the mode's controls are shown, so that it has the last word; doStart() brings
    // this control back.
    disableControl(id_MaskStop);
    if (The_Display.displayFlag)
        disableControl(id_InfoNoDisplay);
    helpContextId = help_Simulation;
    fillStimulus();
    showTime(true);
}

void TSimWindow::fillStimulus() {
    stimList_->clear();
    int selected = 0;
    for (const std::string& name : trackableStimuli_) {
        // The count before adding is the index the name is about to get: 2 for the third name. If
        // the tracked stimulus is not in the list, the first entry is selected.
        if (TKey(name) == The_Display.trackedStimulus)
            selected = stimList_->count();
        stimList_->addItem(QString::fromStdString(name));
    }
    stimList_->setCurrentIndex(selected);
}

// Takes the cursor from creationMethod, so that has to be set first.
void TSimWindow::changeCursor() {
    view_->viewport()->setCursor(pictureBook().cursor(creationCursorOf(creationMethod)));
}

// ---- commands ----

void TSimWindow::command(int id) {
    // While the nest or the agents are being edited, an id that has a creation cursor is a tool:
    // it is remembered and never reaches the switch.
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
        // canClose() may ask and save, so it stands first; quitRequested runs only once it has
        // agreed.
        if (canClose() && quitRequested)
            quitRequested();
        break;
    default:
        break;
    }
}

// Puts the chosen tool down, with its cursor and pressed button, before the mode changes. From
// nest editing this leads to agent creation, from anywhere else to the simulation.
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

void TSimWindow::doStart() {
    disableControl(id_MaskStart);
    enableControl(id_MaskStop);
    disableControl(id_InfoPaused);
    view_->runSimulation();
}

void TSimWindow::doStop() {
    disableControl(id_MaskStop);
    enableControl(id_MaskStart);
    enableControl(id_InfoPaused);
    view_->stopSimulation();
}

void TSimWindow::doDisplay() {
    // The box holds the new state already; the flag follows it. Turning the display back on
    // redraws the nest to show what happened meanwhile.
    The_Display.displayFlag = displayBox_->isChecked();
    if (!The_Display.displayFlag) {
        enableControl(id_InfoNoDisplay);
        return;
    }
    disableControl(id_InfoNoDisplay);
    redrawNest();
}

void TSimWindow::doTime() {
    The_Display.showTime = showTimeBox_->isChecked();
    // Forced, so that the labels do not wait for the next cycle divisible by 20.
    if (The_Display.showTime)
        showTime(true);
}

void TSimWindow::doChangeFont() {
    TFontDialog dialog(this);
    if (dialog.exec() == 1)
        redrawNest();
}

void TSimWindow::doShowStimulus(const QString& text) {
    // Only the first 30 characters make the key. Choosing the stimulus already tracked returns
    // early and saves a redraw.
    const TKey chosen(text.left(30).toStdString());
    if (chosen == The_Display.trackedStimulus)
        return;
    The_Display.trackedStimulus = chosen;
    redrawNest();
}

// The window is made at the first call and reused afterwards; it draws with the help of the same
// view.
void TSimWindow::doDemo() {
    if (!demo_)
        demo_ = new TDemoWindow(this, view_);
    demo_->open();
}

void TSimWindow::doShowDemog() {
    if (demographyPtr_) {
        demographyPtr_->updateGraphics();
        return;
    }
    demographyPtr_ = new TDemographyWindow(QString::fromStdString(the_Species->name));
    demographyPtr_->show();
}

void TSimWindow::doShowTasks() {
    // Only the first call opens the window and switches displayIndex on, which the nest must be
    // redrawn for; later calls refresh the lists.
    if (tasksPtr_) {
        updateTasks();
        return;
    }
    tasksPtr_ = new TTasksWindow;
    tasksPtr_->show();
    The_Display.displayIndex = true;
    redrawNest();
}

void TSimWindow::updateDemography() {
    if (demographyPtr_)
        demographyPtr_->updateGraphics();
}

void TSimWindow::updateTasks() {
    if (tasksPtr_)
        tasksPtr_->updateAll();
}

void TSimWindow::updateAgentTask(unsigned index, const std::string& taskName) {
    // Index 0 stands for all agents and refreshes the whole window; another index updates that
    // agent alone, if the window is open.
    if (index == 0) {
        debug("Toutes les taches sont updatees...");
        updateTasks();
    } else if (tasksPtr_) {
        tasksPtr_->updateAgent(static_cast<int>(index), taskName);
    }
}

void TSimWindow::doSnapshot() {
    if (!The_Manager->saveSimulation())
        platform().showError("Save situation",
                             The_Manager->toSave[sv_fileOut].dataFile.string() +
                                 ": the situation could not be written.");
}

void TSimWindow::redrawNest() {
    // Only one of the two is redrawn: the demo window while it is visible, otherwise the view.
    if (demo_ && demo_->isVisible())
        demo_->redrawAll();
    else
        view_->redrawAll();
}

// ---- time, messages, closing ----

void TSimWindow::work() {
    const long before = globalTime;
    view_->work();
    // A run that ended gave way to the next one from the seed: none of the
    // last run's agents may stay drawn.
    if (globalTime < before)
        redrawNest();
    if (isSimulating())
        showTime();
}

bool TSimWindow::isSimulating() const {
    return !nestCreation && !creation && !view_->isPaused();
}

void TSimWindow::showTime(bool whateverTheCycle) {
    // Unless forced, the labels change every 20th cycle: at 40 and 60, but not at 41 to 59. Day
    // and hour are set only when their text differs from the last one shown.
    if (!The_Display.showTime || (!whateverTheCycle && globalTime % 20 != 0))
        return;
    const TimeTexts now = timeInDayAndHour(globalTime);
    if (now.day != prevDay_)
        day_->setText(QString::fromStdString(now.day));
    if (now.hour != prevHour_)
        hour_->setText(QString::fromStdString(now.hour));
    cycle_->setText(QString::fromStdString(now.cycle));
    prevDay_ = now.day;
    prevHour_ = now.hour;
}

// Messages are dropped, not kept for later, while the display is off.
void TSimWindow::showMessage(const std::string& text) {
    if (The_Display.displayFlag)
        message_->setText(QString::fromStdString("(Time: " + std::to_string(globalTime) + ") " +
                                                 text));
}

bool TSimWindow::canClose() {
    // Before the simulation mode the window closes without a question. After that Yes saves and
    // closes, No just closes, and Cancel keeps the window open.
    if (interfaceMode() != InterfaceMode::simulation)
        return true;
    const Answer answer = platform().askYesNoCancel("", GetStr(7));
    if (answer == Answer::yes)
        The_Manager->saveSituation();
    return answer != Answer::cancel;
}

void TSimWindow::closeEvent(QCloseEvent* event) {
    // The event is always refused and the close button takes the same path as the Quit command,
    // with its question; closing is then up to quitRequested.
    event->ignore();
    command(id_Quit);
}

} // namespace volmi::ui
