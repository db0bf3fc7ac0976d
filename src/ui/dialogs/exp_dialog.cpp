/*
 * Shows an experiment's settings for editing and hands them to the manager on OK. Entries and
 * clicks go into settings_, which holds the rules; enabled states and notes are read back from it.
 * The number of an entry box or check box is both its object name and its key in the maps that
 * showSettings and showEnabledState walk. The build methods fill those maps, so they must run
 * before the settings are shown. Until ok2 calls transferDataToManager, the edits live in
 * settings_ alone.
 */
#include "ui/dialogs/exp_dialog.h"

#include "experiments/manager/exp_manager.h"
#include "experiments/manager/platform.h"
#include "shell/simulation/app_state.h"
#include "shell/simulation/control_ids.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace volmi::ui {

namespace {

using S = ExperimentSettings;

// The longest start of `text` whose UTF-8 form, which the rules read, has
// at most `limit` bytes; a character is never cut in two.
QString fitted(const QString& text, std::size_t limit) {
    const QByteArray utf8 = text.toUtf8();
    if (static_cast<std::size_t>(utf8.size()) <= limit)
        return text;
    // cut is the index of the first byte left out. For "abé" (bytes 61 62 C3 A9) and limit 3 it
    // starts on A9, a continuation byte, steps back to C3 and leaves "ab".
    auto cut = static_cast<qsizetype>(limit);
    // Continuation bytes (10xxxxxx) belong to the character begun before.
    while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80)
        --cut;
    return QString::fromUtf8(utf8.left(cut));
}

QString number(int id) {
    return QString::number(id);
}

// The check-box handlers of the rules, by check box.
const std::map<int, void (S::*)()>& checkBoxHandlers() {
    // Boxes missing here, id_CyclesIndefinite and id_TimesIncrement, have no rule to run: a click
    // just stores their state.
    static const std::map<int, void (S::*)()> handlers = {
        {S::id_CFileOut, &S::doFileOut},
        {S::id_CDemography, &S::doDemography},
        {S::id_CPosition, &S::doPosition},
        {S::id_CCurrentTask, &S::doCurrentTask},
        {S::id_CTaskWeight, &S::doTaskWeight},
        {S::id_CHierarchy, &S::doHierarchy},
        {S::id_TimesIndefinite, &S::doTimesIndefinite},
    };
    return handlers;
}

// A number box as wide as the digits it reads, and a little more.
void fitWidthToDigits(QLineEdit* edit, std::size_t digits) {
    // For 5 digits the box is as wide as six zeros, plus 16 pixels.
    const QString widest(static_cast<qsizetype>(digits + 1), QLatin1Char('0'));
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(widest) + 16);
    edit->setAlignment(Qt::AlignRight);
}

// Notes under a group wrap at a fixed width; a fixed-size dialog does not
// ask a wrapped label for its height, so the note is given the height its
// text takes.
constexpr int noteWidth = 560;

QLabel* noteLabel(const char* name, const char* style) {
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setFixedWidth(noteWidth);
    label->setStyleSheet(style);
    return label;
}

void showNote(QLabel* label, const std::string& text) {
    // The text goes in first, since heightForWidth measures the text the label holds at that
    // moment.
    label->setText(QString::fromStdString(text));
    // A label without text has no height for a width (-1).
    label->setFixedHeight(std::max(0, label->heightForWidth(noteWidth)));
    // An empty note is hidden, so it takes no room in its group.
    label->setVisible(!text.empty());
}

QLabel* hint(const QString& text) {
    auto* label = new QLabel(text);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

} // namespace

TExpDialog::TExpDialog(TExpManager& manager, QWidget* parent) : QDialog(parent), manager_(manager) {
    setWindowTitle("Experiments Control");
    // Bold titles set the groups apart; the controls inside keep their font.
    setStyleSheet("QGroupBox { font-weight: bold; }");
    // TVolmiApplication::help opens this context when the user asks for help on the window in use.
    helpContextId = help_Settings;

    auto* intro = new QLabel(
        "Name your experiment, choose the data to save, how long a run lasts and how many runs "
        "to make");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addSpacing(4);
    layout->addWidget(buildNameGroup());
    layout->addWidget(buildDataGroup());
    layout->addWidget(buildRunsGroup());
    layout->addWidget(buildButtons());
    // The dialog follows its size hint, growing and shrinking as the notes change, and the user
    // cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The manager's values are loaded first, then copied into the controls built above.
    settings_.setUpWindow(manager_);
    showSettings();
}

QGroupBox* TExpDialog::buildNameGroup() {
    // Widgets here are made without a parent; the layouts they are put into give them one, which
    // then deletes them.
    auto* group = new QGroupBox("Experiment");
    auto* form = new QFormLayout(group);

    auto* shortName = addLineEdit(S::id_shortName);
    // Eight of a wide letter make room for a full name in a proportional font; the limit itself is
    // set in addLineEdit.
    shortName->setFixedWidth(shortName->fontMetrics().horizontalAdvance("WWWWWWWW") + 16);
    shortName->setToolTip("The experiment's directory under exp: 8 characters at most");
    auto* shortRow = new QHBoxLayout;
    shortRow->addWidget(shortName);
    shortRow->addWidget(hint("directory name, 8 characters at most"));
    shortRow->addStretch();
    form->addRow("Short Name", shortRow);

    auto* longName = addLineEdit(S::id_LongName);
    longName->setMinimumWidth(longName->fontMetrics().averageCharWidth() * 60);
    form->addRow("Long Name", longName);

    comment_ = new QPlainTextEdit;
    comment_->setObjectName(number(S::id_Comment));
    // Tab moves on to the next control instead of being typed into the comment.
    comment_->setTabChangesFocus(true);
    comment_->setToolTip("Any comment on the experiment: 254 characters at most");
    comment_->setFixedHeight(comment_->fontMetrics().lineSpacing() * 4 + 12);
    // QPlainTextEdit has no length limit and no signal for typing alone, so commentEdited cuts the
    // text itself. textChanged also comes from setPlainText, which is why the code blocks signals
    // around that call.
    connect(comment_, &QPlainTextEdit::textChanged, this, [this] { commentEdited(); });
    controls_[S::id_Comment] = comment_;
    form->addRow("Comment", comment_);
    return group;
}

QGroupBox* TExpDialog::buildDataGroup() {
    auto* group = new QGroupBox("Data to save");
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel("Frequency"), 0, 1, 1, 2);
    grid->addWidget(new QLabel("Help"), 0, 3, Qt::AlignHCenter);

    // The sv_ kinds serve as grid rows too. Row 0 holds the headings and the estimate stands in
    // row sv_max + 1, so a kind needs a value from 1 to sv_max to have a row of its own.
    addDataRow(grid, sv_fileOut, "Global situation",
               "The whole situation, written again into the run's simulation file");
    addDataRow(grid, sv_demography, "Demography",
               "The numbers of queens, workers, cocoons, larvae and eggs");
    addDataRow(grid, sv_position, "Position", "The place of every worker and queen");
    addDataRow(grid, sv_currentTask, "Current tasks",
               "The last two tasks of every worker and queen");
    addDataRow(grid, sv_taskWeight, "Tasks frequencies",
               "How many times every worker and queen started each task");
    addDataRow(grid, sv_hierarchy, "Hierarchy",
               "The dominance hierarchy; offered for species with several queens per colony");
    grid->setColumnStretch(4, 1);
    // What the choice writes, kept up to date as the entries change.
    estimate_ = noteLabel("estimate", "font-weight: normal;");
    grid->addWidget(estimate_, sv_max + 1, 0, 1, 5);
    return group;
}

void TExpDialog::addDataRow(QGridLayout* grid, int kind, const char* label, const char* tip) {
    // The numbers follow from the kind: kind 3 has check box 103, help button 203 and frequency
    // box 303. They must agree with the constants of ExperimentSettings, which looks up limits,
    // texts and states by them.
    const int checkBoxId = 100 + kind;
    const int frequencyId = 300 + kind;
    QCheckBox* checkBox = addCheckBox(checkBoxId, label);
    checkBox->setToolTip(tip);
    QLineEdit* frequency = addLineEdit(frequencyId);
    fitWidthToDigits(frequency, S::readLimit(frequencyId));
    frequency->setToolTip("Cycles between two records");
    auto* unit = new QLabel("Cycles");
    // The label has no number of its own; it is kept under that of its frequency box so that both
    // are greyed together.
    frequencyUnits_[frequencyId] = unit;

    grid->addWidget(checkBox, kind, 0);
    grid->addWidget(frequency, kind, 1);
    grid->addWidget(unit, kind, 2);
    grid->addWidget(addHelpButton(200 + kind, "Help on " + QString(label).toLower()), kind, 3,
                    Qt::AlignHCenter);
}

QGroupBox* TExpDialog::buildRunsGroup() {
    auto* group = new QGroupBox("Runs");
    auto* grid = new QGridLayout(group);

    QLineEdit* duration = addLineEdit(S::id_CyclesNumber);
    fitWidthToDigits(duration, S::readLimit(S::id_CyclesNumber));
    duration->setToolTip("The cycle at which each run ends");
    grid->addWidget(new QLabel("Duration"), 0, 0);
    grid->addWidget(duration, 0, 1);
    grid->addWidget(new QLabel("Cycles"), 0, 2);
    QCheckBox* untilDeath = addCheckBox(S::id_CyclesIndefinite, "Until queen's death");
    untilDeath->setToolTip("Each run ends when the colony has no queen left");
    grid->addWidget(untilDeath, 0, 3, 1, 2);

    QLineEdit* repeat = addLineEdit(S::id_TimesNumber);
    fitWidthToDigits(repeat, S::readLimit(S::id_TimesNumber));
    repeat->setToolTip("How many runs are made from the seed (0 makes one run)");
    grid->addWidget(new QLabel("Repeat"), 1, 0);
    grid->addWidget(repeat, 1, 1);
    grid->addWidget(new QLabel("Times"), 1, 2);
    QCheckBox* infinite = addCheckBox(S::id_TimesIndefinite, "Infinite Loop");
    infinite->setToolTip("Runs follow one another until the program is stopped");
    grid->addWidget(infinite, 1, 3);
    QCheckBox* increment = addCheckBox(S::id_TimesIncrement, "Increment index");
    increment->setToolTip(
        "Each run of the infinite loop writes files of its own, with the next run number");
    grid->addWidget(increment, 1, 4);

    // The empty last column takes the spare width and keeps the controls together at the left.
    grid->setColumnStretch(5, 1);
    sameRunNote_ = noteLabel("sameRunNote", "font-weight: normal; color: #9a4a00;");
    grid->addWidget(sameRunNote_, 2, 0, 1, 6);
    return group;
}

QWidget* TExpDialog::buildButtons() {
    auto* help = new QPushButton("Help");
    help->setObjectName(number(id_Help));
    // Push buttons in a dialog are auto-default, so Help or Cancel could take the Enter key over
    // from OK; both turn this off.
    help->setAutoDefault(false);
    connect(help, &QPushButton::clicked, this, [] { platform().help(help_Settings); });

    auto* ok = new QPushButton("OK");
    ok->setObjectName(number(id_Ok2));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { ok2(); });

    auto* cancel = new QPushButton("Cancel");
    cancel->setObjectName(number(id_Cancel));
    cancel->setAutoDefault(false);
    // Rejecting drops the edits along with settings_, without a transfer to the manager.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(help);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return buttons;
}

QLineEdit* TExpDialog::addLineEdit(int id) {
    auto* edit = new QLineEdit;
    edit->setObjectName(number(id));
    // Typing stops at the limit; lineEdited also counts the bytes of letters
    // beyond ASCII.
    edit->setMaxLength(static_cast<int>(S::readLimit(id)));
    // textEdited comes from the user's typing, not from setText, so showSettings and lineEdited
    // can set the text without coming back here.
    connect(edit, &QLineEdit::textEdited, this, [this, id] { lineEdited(id); });
    lineEdits_[id] = edit;
    // Both maps are needed: lineEdits_ to fill in the texts, controls_ to enable or disable.
    controls_[id] = edit;
    return edit;
}

QCheckBox* TExpDialog::addCheckBox(int id, const char* label) {
    auto* checkBox = new QCheckBox(label);
    checkBox->setObjectName(number(id));
    // clicked, unlike toggled, is not sent by setChecked, so filling in the boxes in showSettings
    // runs no handler.
    connect(checkBox, &QCheckBox::clicked, this,
            [this, id](bool checked) { checkBoxClicked(id, checked); });
    checkBoxes_[id] = checkBox;
    controls_[id] = checkBox;
    return checkBox;
}

QWidget* TExpDialog::addHelpButton(int id, const QString& tip) {
    auto* button = new QToolButton;
    // The button is not entered in controls_, so help stays available while the rest of its row is
    // disabled.
    button->setObjectName(number(id));
    button->setText("?");
    button->setToolTip(tip);
    connect(button, &QToolButton::clicked, this, [id] { platform().help(id); });
    return button;
}

void TExpDialog::showSettings() {
    // The rules keep what the window shows: a text longer than its box reads
    // is cut here, once, as the box would cut it.
    for (auto [id, edit] : lineEdits_) {
        const QString text = fitted(QString::fromStdString(settings_.text(id)), S::readLimit(id));
        edit->setText(text);
        settings_.setText(id, text.toStdString());
    }
    {
        // Without the blocker, setPlainText would call commentEdited in the middle of the filling.
        // The braces end the block right after it.
        const QSignalBlocker quiet(comment_);
        const QString text = fitted(QString::fromStdString(settings_.text(S::id_Comment)),
                                    S::readLimit(S::id_Comment));
        comment_->setPlainText(text);
        settings_.setText(S::id_Comment, text.toStdString());
    }
    for (auto [id, checkBox] : checkBoxes_)
        checkBox->setChecked(settings_.isChecked(id));
    showEnabledState();
}

void TExpDialog::showEnabledState() {
    // All controls are asked again after a click, not just the clicked one, because a box's
    // handler can affect others.
    for (auto [id, control] : controls_)
        control->setEnabled(settings_.isEnabled(id));
    for (auto [id, unit] : frequencyUnits_)
        unit->setEnabled(settings_.isEnabled(id));
    showEstimate();
}

void TExpDialog::showEstimate() {
    showNote(estimate_, settings_.recordingSummary());
    // The note depends on the manager as well as on the entries, so it is worked out anew at each
    // change.
    const std::string note = settings_.sameRunNote(manager_);
    showNote(sameRunNote_, note);
}

void TExpDialog::lineEdited(int id) {
    QLineEdit* edit = lineEdits_.at(id);
    // The length limit counts characters, the rules bytes: with a limit of 8, six "é" can be typed
    // but take 12 bytes, and four are kept.
    const QString text = fitted(edit->text(), S::readLimit(id));
    // Set only when something was cut, because setText moves the cursor to the end.
    if (text != edit->text())
        edit->setText(text);
    settings_.setText(id, text.toStdString());
    showEstimate();
}

void TExpDialog::commentEdited() {
    const QString typed = comment_->toPlainText();
    const QString text = fitted(typed, S::readLimit(S::id_Comment));
    if (text != typed) {
        // Signals are blocked so that the shortened text does not call this method again.
        // setPlainText puts the cursor at the start, so it is moved back to the end for further
        // typing.
        const QSignalBlocker quiet(comment_);
        comment_->setPlainText(text);
        comment_->moveCursor(QTextCursor::End);
    }
    settings_.setText(S::id_Comment, text.toStdString());
}

void TExpDialog::checkBoxClicked(int id, bool checked) {
    // The new state is stored first, since the handler takes no argument and has only the settings
    // to read it from.
    settings_.setChecked(id, checked);
    const auto& handlers = checkBoxHandlers();
    if (auto handler = handlers.find(id); handler != handlers.end())
        (settings_.*handler->second)();
    showEnabledState();
}

void TExpDialog::ok2() {
    // When the check fails the dialog stays open with the entries as they are, and nothing is
    // transferred.
    if (!settings_.dataCorrect(manager_))
        return;
    settings_.transferDataToManager(manager_);
    accept();
}

void installExpDialog(QWidget* parent) {
    // The parent window may go before the manager asks for the dialog again.
    QPointer<QWidget> owner = parent;
    // The_Manager is looked up at each call, not when the hook is installed, so the dialog works
    // on the manager of that moment. If the parent window has gone, owner is null and the dialog
    // opens without a parent. Each call makes a new dialog, which starts from the manager's
    // values.
    runExpDialog = [owner] {
        if (!The_Manager)
            return;
        TExpDialog dialog(*The_Manager, owner);
        dialog.exec();
    };
}

} // namespace volmi::ui
