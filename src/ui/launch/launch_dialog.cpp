/*
 * Builds the launcher as three panels at fixed positions in one window and shows more of them by
 * making the window larger. Controls are registered by number in controls_, and the state behind
 * them lives in rules_. A mode button or list passes the user's action to rules_ through
 * forward(), and refresh() then rewrites visibility, lists, texts, preview and window size from
 * there. OK starts the experiment and closes the window only if that succeeds.
 */
#include "ui/launch/launch_dialog.h"

#include "experiments/manager/platform.h"
#include "shell/nest_view/nest_bitmap.h"
#include "ui/dialogs/control_tips.h"
#include "ui/launch/launch_pictures.h"
#include "ui/launch/nest_preview_area.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace volmi::ui {

namespace {

// The window's parts: the left column is all it shows at first; the right
// panel lies beyond its right edge and the lower panel beyond its bottom.
constexpr int leftWidth = 460;
// Together with the left column these make the full window 460 + 400 = 860 wide and 400 + 270 =
// 670 high.
constexpr int upperHeight = 400;
constexpr int rightWidth = 400;
constexpr int lowerHeight = 270;
constexpr int margin = 16;

QLabel* titleLabel(const QString& text) {
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QPlainTextEdit* readOnlyText() {
    auto* text = new QPlainTextEdit;
    text->setReadOnly(true);
    // Tab passes over the field, but a click still allows its text to be selected and copied.
    text->setFocusPolicy(Qt::ClickFocus);
    return text;
}

// A width of 0 leaves the size to the layout and the text at the left; a positive width makes a
// fixed, right-aligned field for numbers.
QLineEdit* readOnlyLine(int width = 0) {
    auto* line = new QLineEdit;
    line->setReadOnly(true);
    line->setFocusPolicy(Qt::ClickFocus);
    if (width > 0) {
        line->setFixedWidth(width);
        line->setAlignment(Qt::AlignRight);
    }
    return line;
}

// The widget keeps its room in the layout while hidden, so that its
// neighbours stay where they are.
template <class W> W* keepingPlace(W* widget) {
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
    return widget;
}

QFrame* box() {
    auto* frame = new QFrame;
    frame->setFrameShape(QFrame::StyledPanel);
    return frame;
}

// What to do next in each mode.
QString hintOf(int mode) {
    switch (mode) {
    case id_Load:
        return "Choose an experiment on the right, then one of its situation files. The file is "
               "previewed below.";
    case id_Predefined:
        return "Choose a predefined experiment on the right to read its description and see its "
               "nest and colony.";
    case id_Create:
        return "Choose a species and a nest below. Tick \"Edit This Nest\" to change the nest "
               "before you place the first ants.";
    }
    // Reached when the mode is none of the three above.
    return "Load an experiment you have run before, start from a predefined experiment, or "
           "create a new one from a species and a nest.";
}

QFrame* divider(QFrame::Shape shape) {
    auto* line = new QFrame;
    line->setFrameShape(shape);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

TLaunchDialog::TLaunchDialog(const std::filesystem::path& programDir, QWidget* parent)
    : QDialog(parent), rules_(programDir) {
    setWindowTitle("Launcher");
    // C++ does not fix the order in which these three arguments are evaluated, so no builder may
    // rely on another having run.
    placePanels(buildLeftColumn(), buildRightPanel(), buildLowerPanel());
    giveTips(*this,
             {{id_Load, "Load an experiment of the program directory: its seed or a run's "
                        "situation"},
              {id_Predefined, "Start from one of the predefined experiments"},
              {id_Create, "Create an experiment from a species and a nest"},
              {id_ExpList, "The predefined experiments"},
              {id_LoadExpList, "The experiments of the program directory"},
              {id_LoadFileList, "The situation files of the chosen experiment"},
              {id_SpeciesList, "The species of the new colony"},
              {id_NestList, "The nest the new colony lives in"},
              {id_Polygyny, "Let the colony have several queens"},
              {id_NestEdit, "Edit the nest's walls, lights, humidity and feeding places first"},
              {id_Ok2, "Begin the chosen experiment"},
              {id_Quit, "End the program"},
              {id_Help, "The manual, or its page on the launcher"}});
    // Must follow placePanels(), whose dividers it measures; refresh() in turn needs the growth
    // amounts found here to size the window.
    setUpWindow();
    refresh();
}

// Registering a widget hands its visibility and enabled state to refresh(), which asks the rules
// by this number. A widget that must stay visible whatever the rules say, such as the prompt, is
// therefore not passed through here. Each number may be used once: a second widget under it would
// replace the first, which refresh() would then no longer reach.
template <class W> W* TLaunchDialog::control(int id, W* widget) {
    widget->setObjectName(QString::number(id));
    controls_[id] = widget;
    return widget;
}

// The refresh covers the whole window, so an action need not say what it changed.
template <class Action> void TLaunchDialog::forward(Action action) {
    action();
    refresh();
}

// ---- building ----

QToolButton* TLaunchDialog::modeButton(int id, const QString& text, const QIcon& icon) {
    auto* button = control(id, new QToolButton);
    button->setText(text);
    button->setIcon(icon);
    button->setIconSize(QSize(48, 48));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // A click on a checkable button flips it by itself, even off when its mode is already chosen.
    // The refresh() that follows sets it again to match the rules.
    button->setCheckable(true);
    button->setFixedSize(128, 96);
    return button;
}

QWidget* TLaunchDialog::buildLeftColumn() {
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(margin, margin, margin, margin);
    auto* banner = control(id_Volmi, new QLabel);
    // The banner fills the column between its margins: 460 - 2 * 16 = 428 pixels.
    banner->setPixmap(volmiBanner(leftWidth - 2 * margin, 112));
    layout->addWidget(banner);
    layout->addSpacing(14);
    auto* prompt = new QLabel("How would you like to begin?");
    layout->addWidget(prompt);

    auto* modes = new QHBoxLayout;
    const std::pair<QToolButton*, void (LaunchRules::*)()> buttons[] = {
        {modeButton(id_Load, "Load Experiment", loadExperimentIcon()), &LaunchRules::doLoad},
        {modeButton(id_Predefined, "Load Predefined", loadPredefinedIcon()),
         &LaunchRules::doPredefined},
        {modeButton(id_Create, "Create Experiment", createExperimentIcon()),
         &LaunchRules::doCreate}};
    for (const auto& [button, handler] : buttons) {
        modes->addWidget(button);
        // Connected to clicked, which setChecked() does not emit, so refresh() can set the buttons
        // without starting a mode again. The handler is copied into the lambda under its own name
        // because a structured binding could not be captured directly before C++20.
        connect(button, &QToolButton::clicked, this,
                [this, handler = handler] { forward([&] { (rules_.*handler)(); }); });
    }
    layout->addLayout(modes);
    layout->addSpacing(10);
    hint_ = new QLabel;
    hint_->setWordWrap(true);
    hint_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    hint_->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(hint_);
    layout->addStretch();

    auto* actions = new QHBoxLayout;
    auto* help = control(id_Help, new QPushButton(helpIcon(), "Help"));
    auto* quit = control(id_Quit, new QPushButton(quitIcon(), "Quit"));
    // OK may be hidden by the rules; keeping its place stops Quit from sliding to the right edge.
    ok_ = keepingPlace(control(id_Ok2, new QPushButton(okIcon(), "OK")));
    ok_->setDefault(true);
    actions->addWidget(help);
    actions->addStretch();
    actions->addWidget(quit);
    actions->addWidget(ok_);
    layout->addLayout(actions);
    connect(help, &QPushButton::clicked, this, [] { platform().help(help_Launcher); });
    connect(quit, &QPushButton::clicked, this, [this] { done(launch_Quit); });
    connect(ok_, &QPushButton::clicked, this, &TLaunchDialog::ok2);
    return column;
}

// The signal used, activated, comes from the user's choice and not from setCurrentIndex(), so
// refreshLists() can set the entry without causing another choice. The placeholder shows while no
// entry is current.
QComboBox* TLaunchDialog::list(int id, const QString& placeholder) {
    auto* combo = control(id, new QComboBox);
    combo->setPlaceholderText(placeholder);
    // Every choice counts, the same entry again too: the rules decide.
    connect(combo, &QComboBox::activated, this,
            [this, id](int index) { forward([&] { rules_.choose(id, index); }); });
    return combo;
}

QWidget* TLaunchDialog::buildRightPanel() {
    auto* panel = new QWidget(this);
    auto* layout = new QGridLayout(panel);
    layout->setContentsMargins(margin, margin, margin, margin);

    auto* predefined = control(id_ExpListBox, box());
    auto* p = new QVBoxLayout(predefined);
    p->addWidget(control(id_ExpListTitle, titleLabel("Experiments")));
    p->addWidget(list(id_ExpList, "Choose a predefined experiment"));
    p->addSpacing(8);
    p->addWidget(control(id_ExpTextTitle, titleLabel("Description")));
    p->addWidget(control(id_ExpText, readOnlyText()), 1);
    // Holds the lists at the top when the description is hidden. While it is shown, its stretch
    // factor of 1 wins over the 0 used here.
    p->addStretch();

    auto* load = control(id_LoadExpBox, box());
    auto* l = new QVBoxLayout(load);
    l->addWidget(control(id_LoadExpTitle, titleLabel("Experiments")));
    l->addWidget(list(id_LoadExpList, "Choose an experiment"));
    l->addWidget(control(id_LoadFileTitle, titleLabel("Files")));
    l->addWidget(list(id_LoadFileList, "No situation file"));
    l->addSpacing(8);
    l->addWidget(control(id_LoadExpCommentTitle, titleLabel("Experiment Description")));
    l->addWidget(control(id_LoadExpComment, readOnlyText()), 1);
    l->addWidget(control(id_LoadFileCommentTitle, titleLabel("File Description")));
    l->addWidget(control(id_LoadFileComment, readOnlyText()), 1);
    l->addStretch();

    // One mode's box at a time stands in the panel.
    layout->addWidget(predefined, 0, 0);
    // Both boxes share one grid cell, so whichever is visible gets the full panel; two visible at
    // once would lie on top of each other.
    layout->addWidget(load, 0, 0);
    return panel;
}

// A layout, not a widget: with the lists hidden it takes no room at all and
// the preview has the whole width.
QLayout* TLaunchDialog::buildCreateColumn() {
    auto* layout = new QVBoxLayout;
    // One row per box: the numbers of its four controls, then their texts. The loop below treats
    // species and nest alike.
    const struct {
        int box, title, list, check;
        const char *titleText, *placeholder, *checkText;
    } groups[] = {{id_SpeciesListBox, id_SpeciesListTitle, id_SpeciesList, id_Polygyny,
                   "Custom Species", "Choose a species", "Allow Polygyny"},
                  {id_NestListBox, id_NestListTitle, id_NestList, id_NestEdit, "Custom Nest",
                   "Choose a nest", "Edit This Nest"}};
    for (const auto& g : groups) {
        auto* frame = control(g.box, box());
        frame->setFixedWidth(170);
        auto* inner = new QVBoxLayout(frame);
        inner->addWidget(control(g.title, titleLabel(g.titleText)));
        inner->addWidget(list(g.list, g.placeholder));
        auto* check = control(g.check, new QCheckBox(g.checkText));
        // Stores the tick without a refresh(), so nothing else in the window reacts at once. The
        // number is copied into the lambda because the table is gone when this function returns.
        connect(check, &QCheckBox::toggled, this,
                [this, id = g.check](bool on) { rules_.setChecked(id, on); });
        inner->addWidget(check);
        layout->addWidget(frame);
    }
    layout->addStretch();
    return layout;
}

QWidget* TLaunchDialog::buildPreviewColumn() {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(keepingPlace(control(id_SpeciesNameTitle, titleLabel("Species Name"))));
    layout->addWidget(keepingPlace(control(id_SpeciesName, readOnlyLine())));
    layout->addWidget(keepingPlace(control(id_NestPreviewTitle, titleLabel("Nest Preview"))));

    auto* picture = new QHBoxLayout;
    // The picture and the titles above keep their room while hidden; the legend beside them does
    // not.
    nestPreview_ = keepingPlace(control(id_NestPreview, new NestPreviewArea));
    picture->addStretch();
    picture->addWidget(nestPreview_);
    picture->addSpacing(10);
    auto* legend = new QGridLayout;
    legend->setVerticalSpacing(8);
    const struct {
        int square, label;
        std::uint8_t colour;
        const char* text;
    } entries[] = {{id_WallLegend, id_WallLabel, palette_Wall, "Wall"},
                   {id_LightLegend, id_LightLabel, palette_Light, "Light"},
                   {id_HumidityLegend, id_HumidityLabel, palette_Humidity, "Humid."},
                   {id_FoodLegend, id_FoodLabel, palette_Food, "Food"}};
    for (int row = 0; row < 4; ++row) {
        legend->addWidget(control(entries[row].square, new LegendSquare(entries[row].colour)), row,
                          0);
        legend->addWidget(control(entries[row].label, new QLabel(entries[row].text)), row, 1);
    }
    // The empty row after the four entries takes the spare height and keeps them together at the
    // top.
    legend->setRowStretch(4, 1);
    picture->addLayout(legend);
    picture->addStretch();
    layout->addLayout(picture, 1);
    return column;
}

QWidget* TLaunchDialog::buildNumbers() {
    auto* numbers = new QWidget;
    auto* layout = new QHBoxLayout(numbers);
    layout->setContentsMargins(margin, margin, margin, margin);
    // Both tables have the same vector type, so that lists of three and five rows can pass through
    // one loop.
    const std::vector<std::pair<int, const char*>> time = {
        {id_TimeDay, "Days"}, {id_TimeHour, "Hours"}, {id_TimeCycle, "Cycles"}};
    const std::vector<std::pair<int, const char*>> demography = {{id_DemoQueen, "Queens"},
                                                                 {id_DemoAnt, "Ants"},
                                                                 {id_DemoCocoon, "Cocoons"},
                                                                 {id_DemoLarva, "Larvae"},
                                                                 {id_DemoEgg, "Eggs"}};
    for (const auto& [title, rows] :
         {std::pair{"Elapsed Time", time}, std::pair{"Demography", demography}}) {
        auto* group = new QGroupBox(title);
        auto* form = new QFormLayout(group);
        for (const auto& [id, label] : rows)
            form->addRow(label, control(id, readOnlyLine(84)));
        layout->addWidget(group, 0, Qt::AlignTop);
    }
    return numbers;
}

QWidget* TLaunchDialog::buildLowerPanel() {
    auto* panel = new QWidget(this);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The part under the left column is all that Create mode uncovers.
    auto* underLeft = new QWidget;
    underLeft->setFixedWidth(leftWidth);
    auto* left = new QHBoxLayout(underLeft);
    left->setContentsMargins(margin, margin, margin, margin);
    left->setSpacing(margin);
    left->addLayout(buildCreateColumn());
    left->addWidget(buildPreviewColumn(), 1);
    layout->addWidget(underLeft);
    // Gets the remaining 860 - 460 = 400 pixels, below the right panel, so the numbers are seen
    // only when the window has grown both ways.
    layout->addWidget(buildNumbers(), 1);
    return panel;
}

// The dialog itself has no layout; the panels keep these positions whatever the window's size, and
// those beyond its edge are simply cut off. The dividers become children after the panels and so
// are drawn above them.
void TLaunchDialog::placePanels(QWidget* left, QWidget* right, QWidget* lower) {
    left->setGeometry(0, 0, leftWidth, upperHeight);
    right->setGeometry(leftWidth, 0, rightWidth, upperHeight);
    lower->setGeometry(0, upperHeight, leftWidth + rightWidth, lowerHeight);
    auto* horizontal = control(id_HorizontalDivider, divider(QFrame::HLine));
    horizontal->setParent(this);
    horizontal->setGeometry(0, upperHeight, leftWidth + rightWidth, 2);
    auto* vertical = control(id_VerticalDivider, divider(QFrame::VLine));
    vertical->setParent(this);
    vertical->setGeometry(leftWidth, 0, 2, upperHeight + lowerHeight);
    firstSize_ = QSize(leftWidth, upperHeight);
}

// The growth amounts run from the first edges to the far ends of the lines.
void TLaunchDialog::setUpWindow() {
    // QRect's right() and bottom() name the last pixel inside, hence the + 1. The horizontal line
    // ends at 859, so the window grows by 859 + 1 - 460 = 400; the vertical one ends at 669 and
    // gives 669 + 1 - 400 = 270.
    xToGrow_ = controls_[id_HorizontalDivider]->geometry().right() + 1 - firstSize_.width();
    yToGrow_ = controls_[id_VerticalDivider]->geometry().bottom() + 1 - firstSize_.height();
}

// ---- showing the rules' state ----

void TLaunchDialog::refresh() {
    // Hidden controls are disabled as well, so one answer from the rules settles both.
    for (const auto& [id, widget] : controls_) {
        widget->setVisible(rules_.isShown(id));
        widget->setEnabled(rules_.isShown(id));
    }
    const int modes[] = {id_Load, id_Predefined, id_Create};
    for (int id : modes)
        static_cast<QToolButton*>(controls_[id])->setChecked(rules_.idToAnswer() == id);
    for (int id : {id_Polygyny, id_NestEdit}) {
        auto* check = static_cast<QCheckBox*>(controls_[id]);
        // These boxes are connected to toggled, which setChecked() does emit; without the blocker,
        // showing the state would write it back to the rules.
        const QSignalBlocker quiet(check);
        check->setChecked(rules_.isChecked(id));
    }
    hint_->setText(hintOf(rules_.idToAnswer()));
    refreshLists();
    refreshTexts();
    nestPreview_->setPicture(rules_.nestPicture());
    // Each direction grows on its own: neither panel gives 460 by 400, the right one alone 860 by
    // 400, the lower one alone 460 by 670, both 860 by 670.
    setFixedSize(firstSize_.width() + (rules_.rightPanelUncovered() ? xToGrow_ : 0),
                 firstSize_.height() + (rules_.lowerPanelUncovered() ? yToGrow_ : 0));
    // Left until last because a disabled widget cannot take the focus, and the loop above may only
    // just have enabled OK.
    if (rules_.takeOkFocus())
        ok_->setFocus();
}

void TLaunchDialog::refreshLists() {
    for (int id : {id_ExpList, id_LoadExpList, id_LoadFileList, id_NestList, id_SpeciesList}) {
        // The cast is unchecked, so the numbers in this loop must be those registered by list().
        auto* combo = static_cast<QComboBox*>(controls_[id]);
        const LaunchList& entries = rules_.list(id);
        const QSignalBlocker quiet(combo);
        QStringList names;
        for (const std::string& name : entries.entries)
            names << QString::fromStdString(name);
        QStringList shown;
        for (int i = 0; i < combo->count(); ++i)
            shown << combo->itemText(i);
        // The entries are replaced only when they differ from those shown, which spares an
        // unchanged list from being emptied and refilled at each refresh.
        if (shown != names) {
            combo->clear();
            combo->addItems(names);
        }
        // Set in both cases, since the choice can change while the entries stay the same and
        // refilling can move it. An index of -1 leaves no entry chosen.
        combo->setCurrentIndex(entries.selected);
    }
}

void TLaunchDialog::refreshTexts() {
    for (int id : {id_ExpText, id_LoadExpComment, id_LoadFileComment}) {
        auto* text = static_cast<QPlainTextEdit*>(controls_[id]);
        const QString wanted = QString::fromStdString(rules_.text(id));
        // Setting the text again would send a reader back to the top of a long description, so
        // equal text is left alone.
        if (text->toPlainText() != wanted)
            text->setPlainText(wanted);
    }
    // These numbers must belong to fields made by readOnlyLine(), as the cast does not check it.
    for (int id : {id_SpeciesName, id_TimeDay, id_TimeHour, id_TimeCycle, id_DemoQueen, id_DemoAnt,
                   id_DemoCocoon, id_DemoLarva, id_DemoEgg})
        static_cast<QLineEdit*>(controls_[id])->setText(QString::fromStdString(rules_.text(id)));
}

// ---- ending ----

void TLaunchDialog::ok2() {
    // The answer is taken before the start and kept, to become the dialog's result only if the
    // experiment starts.
    const int answer = rules_.ok2();
    std::string error;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool started = rules_.startExperiment(&error);
    // Override cursors are stacked, so each one set needs one restore. It comes before the error
    // message, which would otherwise appear under a waiting cursor.
    QGuiApplication::restoreOverrideCursor();
    if (!started) {
        platform().showError("Launcher", "The experiment could not be started.\n\n" + error);
        // The window stays open with its choices, so the user can pick something else or quit.
        return;
    }
    done(answer);
}

// Acts as the user's own click would, by way of forward() and refresh(). Only the three mode
// numbers are valid: at() throws for an unregistered one, and the cast assumes a tool button.
void TLaunchDialog::chooseMode(int id) {
    static_cast<QToolButton*>(controls_.at(id))->click();
}

// Escape and the close button give the same result as Quit instead of QDialog's 0.
void TLaunchDialog::reject() {
    done(launch_Quit);
}

} // namespace volmi::ui
