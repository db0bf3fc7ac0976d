// The simulation window's control panel: its controls, each registered
// under its control number, in the groups its modes show and hide.
#include "shell/simulation/control_ids.h"
#include "shell/simulation/sim_window_modes.h"
#include "ui/pictures/panel_pictures.h"
#include "ui/pictures/picture_book.h"
#include "ui/simulation/sim_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace volmi::ui {

namespace {

// In pixels, and set as a fixed width, so a long text in the panel has to wrap instead of widening
// it.
constexpr int panelWidth = 270;
// Given to both the paused and the running picture, which share one grid cell, so the cell keeps
// its size whichever of them shows.
constexpr int statePictureSize = 28;

} // namespace

// Names the widget with its number in decimal and enters it in controls_, where a second widget
// under the same number would replace the first. The widget gets no parent here: the caller must
// put it into a layout, which gives it one. Returning the widget's own type lets callers set it up
// without a cast.
template <class W> W* TSimWindow::add(int id, W* widget) {
    widget->setObjectName(QString::number(id));
    controls_[id] = widget;
    return widget;
}

// Needs the central widget and its layout to exist already. The groups are stacked in the order
// they are added, and each builder registers its own controls through add().
void TSimWindow::buildPanel() {
    auto* panel = new QWidget(centralWidget());
    panel->setFixedWidth(panelWidth);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(buildNestGroup());
    column->addWidget(buildCreationGroup());
    column->addWidget(buildSimulationGroup());
    // Takes the spare height, so that the last row and the message stay at the bottom when groups
    // above are hidden.
    column->addStretch(1);
    auto* ok = add(id_Ok2, new QPushButton("Ok"));
    ok->setToolTip("End this step and go on to the next");
    // The buttons of the panel all report this way: a click calls command() with the button's own
    // number. Passing this as context ends the connection with the window.
    connect(ok, &QPushButton::clicked, this, [this] { command(id_Ok2); });
    auto* lastRow = new QHBoxLayout;
    lastRow->addWidget(ok);
    auto* quit = add(id_Quit, new QPushButton("Quit"));
    quit->setToolTip("End the program, after asking whether to save (Ctrl+Q)");
    connect(quit, &QPushButton::clicked, this, [this] { command(id_Quit); });
    lastRow->addWidget(quit);
    auto* help = add(id_Help, new QPushButton("Help"));
    help->setToolTip("The manual, or help on this window (F1: the manual)");
    connect(help, &QPushButton::clicked, this, [this] { command(id_Help); });
    lastRow->addWidget(help);
    column->addLayout(lastRow);
    message_ = add(id_Message, new QLabel);
    message_->setWordWrap(true);
    message_->setFrameShape(QFrame::StyledPanel);
    // Keeps room for the message while the label is empty, so that a short text does not shift the
    // controls above it.
    message_->setMinimumHeight(40);
    message_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(message_);
    // The cast is unchecked: the central widget's layout must be a QHBoxLayout. The panel goes
    // after whatever the layout holds already.
    static_cast<QHBoxLayout*>(centralWidget()->layout())->addWidget(panel);
}

// Makes one row, the button and its text, as two controls with separate numbers. The caller gets
// the row, not the button, and finds the button again by its number.
QWidget* TSimWindow::creationButton(int id, int labelId, const char* label) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* button = add(id, new QToolButton);
    button->setCheckable(true);
    button->setToolTip(QString("%1: click places to put it there").arg(label));
    button->setIconSize(QSize(28, 28));
    // The icon is the picture of the cursor that creationCursorOf() gives for this number, so the
    // button and that cursor look alike.
    button->setIcon(QIcon(pictureBook().cursor(creationCursorOf(id)).pixmap()));
    // A click on the button already pressed also sends the command, while a press state set by
    // code sends none; toggled would do the reverse in both cases.
    connect(button, &QToolButton::clicked, this, [this, id] { command(id); });
    line->addWidget(button);
    line->addWidget(add(labelId, new QLabel(label)), 1);
    return row;
}

// Numbers the labels upwards from firstLabelId in the order of the list, so that order matters and
// the numbers that follow must be free. In the nest group "Empty Place" gets
// id_FirstNestCreStatic, "Obstacle" that plus 1, and "Feeding Place" that plus 4.
QGroupBox* TSimWindow::buttonGroup(int titleId, const char* title,
                                   std::initializer_list<CreationButton> buttons, int firstLabelId,
                                   const char* hint) {
    auto* group = add(titleId, new QGroupBox(title));
    auto* column = new QVBoxLayout(group);
    // The tool in use is the one button of the group shown pressed.
    auto* tools = new QButtonGroup(group);
    int labelId = firstLabelId;
    for (const CreationButton& b : buttons) {
        column->addWidget(creationButton(b.id, labelId++, b.label));
        // Works only after creationButton() has registered the button under b.id; the cast holds
        // because that method makes a QToolButton.
        tools->addButton(static_cast<QToolButton*>(control(b.id)));
    }
    // The hint has no control number, so it is shown and hidden only along with the group box that
    // holds it.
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
                       id_FirstNestCreStatic,
                       "Choose a kind, then click places of the nest. Ctrl+Z undoes an edit, "
                       "Ctrl+Shift+Z redoes it.");
}

// Its buttons have a QButtonGroup apart from the nest's, so pressing one here does not release a
// pressed nest button.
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

// A plain widget holds the five boxes, so hiding id_FirstSimStatic hides them all. The boxes and
// captions are numbered from it: 1 for Run, 2 for the time box, 3 to 5 for its captions, then 6, 7
// and 8 for the track, watch and save boxes. A new one must not reuse these offsets.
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
    start->setToolTip("Run the simulation (Space)");
    stop->setToolTip("Pause the simulation (Space)");
    auto* step = add(id_Step, new QPushButton("Step"));
    step->setToolTip("Pause and make one cycle (F10)");
    connect(step, &QPushButton::clicked, this, [this] { command(id_Step); });
    // Both pictures lie in cell 0, 0, one over the other, so the cell reads clearly only while one
    // of them is hidden.
    runRow->addWidget(paused, 0, 0);
    runRow->addWidget(running, 0, 0);
    runRow->addWidget(start, 0, 1);
    runRow->addWidget(stop, 0, 2);
    runRow->addWidget(step, 0, 3);
    auto* pausedText = add(id_InfoPaused, new QLabel("Paused: press Start to run"));
    auto* noDisplay = add(id_InfoNoDisplay, new QLabel("Animation off: the nest is not redrawn"));
    noDisplay->setWordWrap(true);
    // The texts and the controls below span the four columns of the first row.
    runRow->addWidget(pausedText, 1, 0, 1, 4);
    runRow->addWidget(noDisplay, 2, 0, 1, 4);
    speedSlider_ = add(id_Speed, new QSlider(Qt::Horizontal));
    // The slider's value is an index into RunSpeed::steps(): with 6 steps it would run from 0 to
    // 5. The size is made an int before 1 is taken off, to keep the subtraction signed.
    speedSlider_->setRange(0, static_cast<int>(RunSpeed::steps().size()) - 1);
    // Set before the signal is connected, so that building the panel does not call setSpeed()
    // while speedText_ is still to be made.
    speedSlider_->setValue(speed_.step());
    // Page Up, Page Down or a click beside the handle moves one speed, not Qt's default of ten.
    speedSlider_->setPageStep(1);
    speedSlider_->setToolTip("Speed: from one cycle a frame to as fast as the computer goes");
    // Unlike the buttons' clicked, this also fires when code changes the value, and repeatedly
    // during a drag.
    connect(speedSlider_, &QSlider::valueChanged, this, &TSimWindow::setSpeed);
    runRow->addWidget(speedSlider_, 3, 0, 1, 4);
    speedText_ = add(id_SpeedText, new QLabel);
    speedText_->setToolTip("Cycles a frame chosen, and the cycles a second reached");
    runRow->addWidget(speedText_, 4, 0, 1, 4);
    displayBox_ = add(id_Display, new QCheckBox("Show Animation"));
    displayBox_->setToolTip("Draw the nest as the simulation runs; off, it runs faster");
    // Only the user's clicks send the command; setting the box from code does not send it back.
    // The box has already changed its state when command() runs.
    connect(displayBox_, &QCheckBox::clicked, this, [this] { command(id_Display); });
    runRow->addWidget(displayBox_, 5, 0, 1, 4);
    column->addWidget(run);
    column->addWidget(buildTimeFrame());
    column->addWidget(buildTrackFrame());
    column->addWidget(buildWindowsFrame());
    column->addWidget(buildSaveFrame());
    return group;
}

// Each entry of the table becomes a column, not a row: the caption above, the field below. The
// entry also holds the address of the member that keeps the field, so day_, hour_ and cycle_ are
// set in the loop.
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
        // The column advances only here, after caption and field have both used it: "Hour" lies at
        // 0, 1 and its field at 1, 1.
        grid->addWidget(*r.text, 1, column++);
    }
    showTimeBox_ = add(id_ShowTime, new QCheckBox("Show Time"));
    showTimeBox_->setToolTip("Keep the time up to date as the simulation runs");
    connect(showTimeBox_, &QCheckBox::clicked, this, [this] { command(id_ShowTime); });
    grid->addWidget(showTimeBox_, 2, 0, 1, 3);
    return frame;
}

QWidget* TSimWindow::buildTrackFrame() {
    auto* frame = add(id_FirstSimStatic + 6, new QGroupBox("Track stimulus"));
    auto* line = new QVBoxLayout(frame);
    // Left empty here; the stimuli have to be filled in elsewhere.
    stimList_ = add(id_Stimulus, new QComboBox);
    stimList_->setToolTip("The stimulus whose field is drawn on the nest");
    // Fires when the user picks an entry, even the current one, but not when code fills the list
    // or changes its choice.
    connect(stimList_, &QComboBox::textActivated, this, &TSimWindow::doShowStimulus);
    line->addWidget(stimList_);
    auto* font = add(id_ChangeFont, new QPushButton("Display Settings"));
    font->setToolTip("How the tracked values are drawn: font, size, colour");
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
        const char* tip;
    } buttons[] = {{id_ShowDemog, "Demography", "The colony's numbers and their charts"},
                   {id_ShowTasks, "Current Tasks", "The task of every worker and queen"},
                   {id_Demo, "Big Display", "The nest at twice the size (Escape closes it)"}};
    int i = 0;
    for (const auto& b : buttons) {
        auto* button = add(b.id, new QPushButton(b.text));
        button->setToolTip(b.tip);
        // The number is copied into the lambda because b refers to a local array that is gone by
        // the time the button is clicked.
        connect(button, &QPushButton::clicked, this, [this, id = b.id] { command(id); });
        // Fills two columns row by row: the three buttons land at 0, 0, then 0, 1, then 1, 0.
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
        const char* tip;
    } buttons[] = {
        {id_Snapshot, "Save situation", "Write the whole situation into the run's file (Ctrl+S)"},
        {id_Settings, "Change save settings", "The experiment's name, data, duration and runs"},
        {id_Predefined, "Save as predefined", "Keep this situation as a predefined experiment"}};
    for (const auto& b : buttons) {
        auto* button = add(b.id, new QPushButton(b.text));
        button->setToolTip(b.tip);
        // Copies the number for the same reason as in buildWindowsFrame(): the table does not
        // outlive this call.
        connect(button, &QPushButton::clicked, this, [this, id = b.id] { command(id); });
        column->addWidget(button);
    }
    return frame;
}

} // namespace volmi::ui
