// The experiment settings window driven as a user drives it: typing into its
// boxes, clicking its check boxes and buttons.
#include "ui/dialogs/exp_dialog.h"

#include "colony/species/species.h"
#include "experiments/manager/exp_manager.h"
#include "experiments/manager/platform.h"
#include "foundations/temp_dir.h"
#include "foundations/trace.h"
#include "kernel/global_time.h"
#include "shell/simulation/app_state.h"
#include "shell/simulation/control_ids.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTimer>
#include <QtTest>

#include <filesystem>
#include <memory>

using namespace volmi;
using ui::TExpDialog;
using S = ExperimentSettings;

namespace {

// The tests compare these wordings in full with what the dialog says, so a change of text there
// has to be repeated here.
const QString errorCaption = "Please forgive me, but...";
const QString noShortName = "You have forgotten to provide a short name (directory name)";
const QString overwriteCaption = "Overwrite existing experiment ?";
const QString sameShortName =
    "An experiment with the same short name already exists. Would you like to overwrite it ?";
// The beginning of a message: a test adds the name of the file, such as "position".
const QString noFrequency = "You have forgotten to provide a frequency for saving the ";
const QString durationTooShort = "The maximum number of cycles you have entered is less than the "
                                 "number of cycles already done in this experiment";
const QString badRepeat =
    "The number of repetitions must be a number from 0 to 32767 (0 makes one run)";

// Joins caption and message, so that one comparison checks both.
QString box(const QString& caption, const QString& text) {
    return "[" + caption + "] " + text;
}

// Answers the questions from a queue and records every box shown and every
// help asked for.
class ScriptedPlatform : public Platform {
public:
    bool askYesNo(const std::string& caption, const std::string& message) override {
        questions << box(QString::fromStdString(caption), QString::fromStdString(message));
        // Answers are used up in their order. With none left the answer is no, so a question that
        // a test did not expect is not agreed to, but it still shows up in questions.
        return !answers.isEmpty() && answers.takeFirst();
    }
    void showError(const std::string& caption, const std::string& message) override {
        errors << box(QString::fromStdString(caption), QString::fromStdString(message));
    }
    void help(int contextNumber) override { helpContexts << contextNumber; }

    QList<bool> answers;
    QStringList questions;
    QStringList errors;
    QList<int> helpContexts;
};

// One thing the user does: types `text` into a box (replacing what it held),
// or clicks a check box (the text is then unused).
struct Entry {
    int control = 0;
    QString text;
};
using Entries = QList<Entry>;

// Everything the dialog may change in the manager, to compare whole.
QString settingsOf(const TExpManager& m) {
    // Tests compare this text before and after an action. A new setting that the dialog can change
    // has to be added here, or such a comparison will not notice it. Kinds start at 1, so
    // toSave[0] is left out.
    QString s = QString::fromStdString(m.expShortName + "|" + m.expLongName + "|" + m.expComment +
                                       "|" + m.directory.string());
    for (int kind = 1; kind <= sv_max; ++kind)
        s += QString(" %1:%2:%3")
                 .arg(kind)
                 .arg(m.toSave[kind].existing)
                 .arg(m.toSave[kind].frequency);
    return s + QString(" duration %1 repeat %2 increment %3 rewrite %4 run %5")
                   .arg(m.expDuration)
                   .arg(m.expRepeat)
                   .arg(m.incrementExpIndex)
                   .arg(m.rewriteFiles)
                   .arg(m.currentExpIndex);
}

} // namespace

// Lets a column of test data hold a list of entries. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Entries)

class ExpDialogTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensOnAFiniteSeries();
    void opensOnAnEndlessSeries_data();
    void opensOnAnEndlessSeries();
    void offersTheHierarchyOnlyForPolygynousColonies_data();
    void offersTheHierarchyOnlyForPolygynousColonies();
    void checkBoxesEnableTheControlsOfTheirRow_data();
    void checkBoxesEnableTheControlsOfTheirRow();
    void boxesTakeNoMoreThanIsRead_data();
    void boxesTakeNoMoreThanIsRead();
    void refusesWrongEntriesAndChangesNothing_data();
    void refusesWrongEntriesAndChangesNothing();
    void untilTheQueensDeathLeavesTheDurationUnread();
    void transfersACorrectEntry();
    void asksBeforeTakingTheNameOfAnotherExperiment_data();
    void asksBeforeTakingTheNameOfAnotherExperiment();
    void finiteSeriesKeepsTheIncrementChoice();
    void cancelTransfersNothing();
    void helpButtonsOpenTheirContexts_data();
    void helpButtonsOpenTheirContexts();
    void managerRunsTheInstalledDialog();

private:
    // The result has to be stored in dialog_, because control() looks for widgets there.
    std::unique_ptr<TExpDialog> opened();
    template <class W> W* control(int id) const;
    void act(const Entry& entry);
    void typeInto(QWidget* widget, const QString& text);
    void clickCheckBox(QCheckBox* checkBox);
    void clickOk();
    void makeExperiment(const std::string& name, const std::string& demography = "");
    std::filesystem::path experiment(const std::string& name) const {
        return dir_->path() / "exp" / name;
    }

    std::unique_ptr<test::TempDir> dir_;
    // Taken when the test object is built, before init changes the globals, so that cleanup can
    // put them back after each test.
    std::filesystem::path savedDir_ = volmiDir;
    int savedHelpContext_ = helpContextId;
    ScriptedPlatform ui_;
    std::unique_ptr<TExpManager> manager_;
    std::unique_ptr<TExpDialog> dialog_;
};

// A program directory with exp/ inside, and a manager holding an experiment
// "trial": a simulation file of a finite series, the hierarchy not recorded.
void ExpDialogTest::init() {
    dir_ = std::make_unique<test::TempDir>();
    std::filesystem::create_directory(dir_->path() / "exp");
    volmiDir = dir_->path();
    // Empties the record and the answers of the previous test. The platform is registered by
    // address, so ui_ has to stay alive until cleanup takes it out again.
    ui_ = ScriptedPlatform();
    setPlatform(&ui_);
    // The time and the species are globals that the tests share. Each test starts at cycle 0 with
    // a single queen, and those that need something else set it before they open the dialog.
    globalTime = 0;
    the_Species->polygyny = false;

    manager_ = std::make_unique<TExpManager>();
    manager_->expShortName = "trial";
    manager_->expLongName = "Foraging in a small nest";
    manager_->expComment = "first series";
    manager_->typeOfFile = 3;
    manager_->expDuration = 1200;
    manager_->expRepeat = 3;
}

void ExpDialogTest::cleanup() {
    // The dialog goes before the manager it was built on, and the temporary directory goes last,
    // when volmiDir no longer points to it.
    dialog_.reset();
    manager_.reset();
    setPlatform(nullptr);
    volmiDir = savedDir_;
    globalTime = 0;
    the_Species->polygyny = false;
    helpContextId = savedHelpContext_;
    dir_.reset();
}

// Shows the dialog without running it modally, so the test keeps control and can send keys and
// clicks itself. The manager, globalTime and the_Species must be set beforehand, since the dialog
// fills its boxes from them.
std::unique_ptr<TExpDialog> ExpDialogTest::opened() {
    auto dialog = std::make_unique<TExpDialog>(*manager_);
    dialog->show();
    return dialog;
}

// The dialog's widgets carry their control number as object name. The result is null when no
// widget has that number or when it is of another type than W.
template <class W> W* ExpDialogTest::control(int id) const {
    return dialog_->findChild<W*>(QString::number(id));
}

// The type of the widget found decides what is done, so an entry need not say whether it types or
// clicks. On failure QVERIFY2 leaves this function alone and the calling test goes on.
void ExpDialogTest::act(const Entry& entry) {
    QWidget* widget = control<QWidget>(entry.control);
    QVERIFY2(widget, qPrintable(QString("no control %1").arg(entry.control)));
    if (auto* checkBox = qobject_cast<QCheckBox*>(widget))
        clickCheckBox(checkBox);
    else
        typeInto(widget, entry.text);
}

void ExpDialogTest::typeInto(QWidget* widget, const QString& text) {
    // Selects and deletes what the box holds, so an entry with an empty text leaves the box empty.
    QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(widget, Qt::Key_Delete);
    // keyClick knows only printable ASCII keys: a line break is the Return
    // key, other letters come as typed text.
    for (QChar c : text) {
        // For example "é" has the code 0xE9, above the ASCII range, and is sent as text in the
        // last branch.
        if (c == '\n')
            QTest::keyClick(widget, Qt::Key_Return);
        else if (c.unicode() < 0x80)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// A check box answers to clicks on its indicator and label but not on the empty space beside them.
// The style is asked where the indicator lies, since the middle of a wide widget could miss both.
void ExpDialogTest::clickCheckBox(QCheckBox* checkBox) {
    QStyleOptionButton option;
    option.initFrom(checkBox);
    const QRect indicator =
        checkBox->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, checkBox);
    QTest::mouseClick(checkBox, Qt::LeftButton, {}, indicator.center());
}

void ExpDialogTest::clickOk() {
    QTest::mouseClick(control<QPushButton>(id_Ok2), Qt::LeftButton);
}

// The given text in the demography file later shows whether the experiment was overwritten.
void ExpDialogTest::makeExperiment(const std::string& name, const std::string& demography) {
    std::filesystem::create_directory(experiment(name));
    test::writeFile(experiment(name) / "demograp.001", demography);
}

void ExpDialogTest::opensOnAFiniteSeries() {
    dialog_ = opened();
    QCOMPARE(dialog_->windowTitle(), "Experiments Control");
    QCOMPARE(helpContextId, ui::help_Settings);

    const int controls[] = {30,  31,  32,  101, 102, 103, 104, 105, 106,      201,
                            202, 203, 204, 205, 206, 301, 302, 303, 304,      305,
                            306, 401, 402, 501, 502, 503, 10,  12,  id_Cancel};
    // Later calls of control() use their result unchecked, so a missing number is reported here by
    // name.
    for (int id : controls)
        QVERIFY2(control<QWidget>(id), qPrintable(QString("no control %1").arg(id)));

    QCOMPARE(control<QLineEdit>(30)->text(), "trial");
    QCOMPARE(control<QLineEdit>(31)->text(), "Foraging in a small nest");
    QCOMPARE(control<QPlainTextEdit>(32)->toPlainText(), "first series");

    // Numbers are shown with leading zeros, to six digits for a frequency, eight for the duration
    // and seven for the repetitions. The hierarchy is not recorded, so its box is empty and
    // disabled.
    const QString frequencies[] = {"005000", "001000", "000050", "000050", "005000", ""};
    for (int kind = 1; kind <= 6; ++kind) {
        const bool recorded = kind != sv_hierarchy;
        QCOMPARE(control<QCheckBox>(100 + kind)->isChecked(), recorded);
        QCOMPARE(control<QLineEdit>(300 + kind)->text(), frequencies[kind - 1]);
        QCOMPARE(control<QLineEdit>(300 + kind)->isEnabled(), recorded);
    }
    QCOMPARE(control<QLineEdit>(401)->text(), "00001200");
    QVERIFY(!control<QCheckBox>(402)->isChecked());
    QCOMPARE(control<QLineEdit>(501)->text(), "0000003");
    QVERIFY(!control<QCheckBox>(502)->isChecked());
    // The increment choice depends on the infinite loop in 502, which is unchecked here.
    QVERIFY(!control<QCheckBox>(503)->isEnabled());
}

void ExpDialogTest::opensOnAnEndlessSeries_data() {
    QTest::addColumn<bool>("increment");
    QTest::newRow("incrementing") << true;
    QTest::newRow("same run number") << false;
}

void ExpDialogTest::opensOnAnEndlessSeries() {
    QFETCH(bool, increment);
    // -1 means without end in both fields: a run until the queen's death in expDuration and an
    // infinite loop in expRepeat. The dialog shows each as a checked box beside an empty number.
    manager_->expDuration = -1;
    manager_->expRepeat = -1;
    manager_->incrementExpIndex = increment;
    dialog_ = opened();

    QVERIFY(control<QCheckBox>(402)->isChecked());
    QCOMPARE(control<QLineEdit>(401)->text(), "");
    // The duration box stays enabled although 402 is checked, unlike a frequency box, which
    // follows its check box.
    QVERIFY(control<QLineEdit>(401)->isEnabled());
    QVERIFY(control<QCheckBox>(502)->isChecked());
    QCOMPARE(control<QLineEdit>(501)->text(), "");
    QVERIFY(control<QCheckBox>(503)->isEnabled());
    QCOMPARE(control<QCheckBox>(503)->isChecked(), increment);
}

void ExpDialogTest::offersTheHierarchyOnlyForPolygynousColonies_data() {
    QTest::addColumn<bool>("polygyny");
    QTest::newRow("one queen") << false;
    QTest::newRow("several queens") << true;
}

void ExpDialogTest::offersTheHierarchyOnlyForPolygynousColonies() {
    QFETCH(bool, polygyny);
    the_Species->polygyny = polygyny;
    dialog_ = opened();
    QCOMPARE(control<QCheckBox>(106)->isEnabled(), polygyny);

    // With one queen the box is disabled and the click must change nothing. With several it checks
    // the box and so enables the frequency.
    clickCheckBox(control<QCheckBox>(106));
    QCOMPARE(control<QCheckBox>(106)->isChecked(), polygyny);
    QCOMPARE(control<QLineEdit>(306)->isEnabled(), polygyny);
}

void ExpDialogTest::checkBoxesEnableTheControlsOfTheirRow_data() {
    QTest::addColumn<int>("checkBox");
    QTest::addColumn<int>("controlled");
    // A kind has its check box at 100 + kind and its frequency at 300 + kind: demography, kind 2,
    // pairs 102 with 302.
    for (int kind = 1; kind <= 6; ++kind)
        QTest::addRow("kind %d", kind) << 100 + kind << 300 + kind;
    QTest::newRow("infinite loop") << 502 << 503;
}

void ExpDialogTest::checkBoxesEnableTheControlsOfTheirRow() {
    QFETCH(int, checkBox);
    QFETCH(int, controlled);
    // Box 106 takes no clicks in a colony with one queen, so the case of kind 6 needs polygyny.
    the_Species->polygyny = true;
    dialog_ = opened();
    auto* box = control<QCheckBox>(checkBox);
    QWidget* row = control<QWidget>(controlled);
    // Three clicks test both directions, checking and unchecking, whichever state the box opens
    // in.
    for (int click = 0; click < 3; ++click) {
        const bool wasChecked = box->isChecked();
        clickCheckBox(box);
        QCOMPARE(box->isChecked(), !wasChecked);
        QCOMPARE(row->isEnabled(), box->isChecked());
    }
}

void ExpDialogTest::boxesTakeNoMoreThanIsRead_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("short name") << 30 << "colony12xyz"
                                << "colony12";
    // Each accented letter is two bytes of the file: four fill the name.
    QTest::newRow("short name, accented") << 30 << "ééééé"
                                          << "éééé";
    // The other limits follow from what is kept: 79 characters of the long name, 254 of the
    // comment, 7 of a frequency, 9 of the duration and 7 of the repetitions.
    QTest::newRow("long name") << 31 << QString(90, 'L') << QString(79, 'L');
    QTest::newRow("comment") << 32 << QString(260, 'c') << QString(254, 'c');
    // The last digit typed is the one that is lost, so 20 with too many leading zeros becomes 2.
    QTest::newRow("frequency") << 303 << "00000020"
                               << "0000002";
    QTest::newRow("duration") << 401 << "0000012000"
                              << "000001200";
    QTest::newRow("repeat") << 501 << "00000030"
                            << "0000003";
}

void ExpDialogTest::boxesTakeNoMoreThanIsRead() {
    QFETCH(int, id);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    dialog_ = opened();
    QWidget* widget = control<QWidget>(id);
    typeInto(widget, typed);

    auto* line = qobject_cast<QLineEdit*>(widget);
    // The comment is a QPlainTextEdit and the other boxes are QLineEdits, so the text is fetched
    // by type.
    QCOMPARE(line ? line->text() : qobject_cast<QPlainTextEdit*>(widget)->toPlainText(), kept);
}

void ExpDialogTest::refusesWrongEntriesAndChangesNothing_data() {
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<long>("cyclesDone");
    QTest::addColumn<QString>("error");
    QTest::newRow("empty short name") << Entries{{30, ""}} << 0L << noShortName;
    QTest::newRow("position frequency left empty")
        << Entries{{303, ""}} << 0L << noFrequency + "position";
    // 304 is emptied before 302, yet the message names the demography of 302: the boxes are tested
    // in the order of their kinds and the first wrong one ends the test.
    QTest::newRow("only the first empty frequency")
        << Entries{{304, ""}, {302, ""}} << 0L << noFrequency + "demography";
    QTest::newRow("frequency not a number")
        << Entries{{305, "often"}} << 0L
        << "The frequency for saving the task frequency must be a positive number of cycles";
    // A duration counts from the start of the experiment, so 500 is too short when 800 cycles are
    // done.
    QTest::newRow("duration below the cycles done")
        << Entries{{401, "500"}} << 800L << durationTooShort;
    // An empty box is refused, whereas a typed 0 is accepted as one run.
    QTest::newRow("repeat left empty") << Entries{{501, ""}} << 0L << badRepeat;
    // The second click on 502 makes the series finite again, so the emptied 501 is read after all.
    QTest::newRow("infinite loop unchecked again")
        << Entries{{502, ""}, {501, ""}, {502, ""}} << 0L << badRepeat;
}

void ExpDialogTest::refusesWrongEntriesAndChangesNothing() {
    QFETCH(Entries, entries);
    QFETCH(long, cyclesDone);
    QFETCH(QString, error);
    globalTime = cyclesDone;
    // Taken before the dialog opens, so that a change made by opening it would show as well.
    const QString before = settingsOf(*manager_);
    dialog_ = opened();
    for (const Entry& entry : entries)
        act(entry);
    clickOk();

    QCOMPARE(ui_.errors, QStringList{box(errorCaption, error)});
    QVERIFY(ui_.questions.isEmpty());
    QVERIFY(dialog_->isVisible());
    QCOMPARE(settingsOf(*manager_), before);
    // A refused entry must not leave a directory for the experiment either.
    QVERIFY(std::filesystem::is_empty(dir_->path() / "exp"));
}

void ExpDialogTest::untilTheQueensDeathLeavesTheDurationUnread() {
    globalTime = 800;
    dialog_ = opened();
    // With 800 cycles done, 500 would be refused as too short. Checking 402 makes the dialog pass
    // over the box, and -1 is stored.
    act({401, "500"});
    act({402, ""});
    clickOk();

    QVERIFY(ui_.errors.isEmpty());
    QCOMPARE(dialog_->result(), QDialog::Accepted);
    QCOMPARE(manager_->expDuration, -1L);
}

void ExpDialogTest::transfersACorrectEntry() {
    the_Species->polygyny = true;
    // None of the entries below touches the history. It is switched on here to show that
    // confirming the dialog switches it off.
    manager_->toSave[sv_history].existing = true;
    dialog_ = opened();
    // The order matters: box 306 is disabled until the click on 106 checks the hierarchy. The
    // click on 105 goes the other way and ends the recording of the task frequency.
    const Entries entries = {
        {30, "colony12"},
        {31, "Brood care under light"},
        {32, "first line\nsecond"},
        {302, "200"},
        {105, ""},
        {106, ""},
        {306, "12000"},
        {401, "3000"},
        {501, "0"},
    };
    for (const Entry& entry : entries)
        act(entry);
    clickOk();

    QVERIFY2(ui_.errors.isEmpty(), qPrintable(ui_.errors.join('\n')));
    QVERIFY(ui_.questions.isEmpty());
    QCOMPARE(dialog_->result(), QDialog::Accepted);
    QVERIFY(!dialog_->isVisible());
    QCOMPARE(manager_->expShortName, "colony12");
    QCOMPARE(manager_->expLongName, "Brood care under light");
    // The line break typed into the comment is stored as a space.
    QCOMPARE(manager_->expComment, "first line second");
    QCOMPARE(manager_->toSave[sv_demography].frequency, 200L);
    QVERIFY(!manager_->toSave[sv_taskWeight].existing);
    // Unchecking a kind ends its recording but keeps the frequency it had.
    QCOMPARE(manager_->toSave[sv_taskWeight].frequency, 5000L);
    QVERIFY(manager_->toSave[sv_hierarchy].existing);
    QCOMPARE(manager_->toSave[sv_hierarchy].frequency, 12000L);
    QVERIFY(!manager_->toSave[sv_history].existing);
    QCOMPARE(manager_->expDuration, 3000L);
    QCOMPARE(manager_->expRepeat, 0);

    QCOMPARE(manager_->directory, experiment("colony12"));
    // Confirming has already made the directory and the files of run 001 for the recorded kinds;
    // the kinds switched off get none.
    for (const char* file : {"demograp.001", "position.001", "currTask.001", "hierarch.001"})
        QVERIFY2(std::filesystem::exists(experiment("colony12") / file), file);
    for (const char* file : {"taskfreq.001", "history.001"})
        QVERIFY2(!std::filesystem::exists(experiment("colony12") / file), file);
}

void ExpDialogTest::asksBeforeTakingTheNameOfAnotherExperiment_data() {
    QTest::addColumn<bool>("answer");
    QTest::newRow("no keeps the dialog open") << false;
    QTest::newRow("yes overwrites that experiment") << true;
}

void ExpDialogTest::asksBeforeTakingTheNameOfAnotherExperiment() {
    QFETCH(bool, answer);
    const std::string oldRecords = "1000;1;20;0;4;12\r\n";
    makeExperiment("other", oldRecords);
    const QString before = settingsOf(*manager_);
    // One answer is queued, for the one question expected.
    ui_.answers = {answer};
    dialog_ = opened();
    act({30, "other"});
    clickOk();

    QCOMPARE(ui_.questions, QStringList{box(overwriteCaption, sameShortName)});
    QVERIFY(ui_.errors.isEmpty());
    const std::string demography = test::readFile(experiment("other") / "demograp.001");
    // Yes takes the name over and begins the demography file anew with a heading line. No leaves
    // the manager, the old records and the open dialog as they were.
    if (answer) {
        QCOMPARE(dialog_->result(), QDialog::Accepted);
        QCOMPARE(manager_->expShortName, "other");
        QVERIFY(manager_->rewriteFiles);
        QVERIFY(demography.starts_with("/Experiment:other, Foraging in a small nest\r\n"));
    } else {
        QVERIFY(dialog_->isVisible());
        QCOMPARE(settingsOf(*manager_), before);
        QCOMPARE(demography, oldRecords);
    }
}

void ExpDialogTest::finiteSeriesKeepsTheIncrementChoice() {
    manager_->expRepeat = -1;
    manager_->incrementExpIndex = true;
    dialog_ = opened();
    // This click has to come before the one on 502, which disables the box. The manager's
    // increment choice is true from the start and must still be so at the end.
    act({503, ""}); // unchecked, but a finite series does not read it
    act({502, ""});
    QVERIFY(!control<QCheckBox>(503)->isEnabled());
    act({501, "3"});
    clickOk();

    QCOMPARE(dialog_->result(), QDialog::Accepted);
    QCOMPARE(manager_->expRepeat, 3);
    QVERIFY(manager_->incrementExpIndex);
}

void ExpDialogTest::cancelTransfersNothing() {
    const QString before = settingsOf(*manager_);
    dialog_ = opened();
    // Both a typed text and a clicked check box have to be dropped on Cancel.
    act({30, "changed"});
    act({101, ""});
    QTest::mouseClick(control<QPushButton>(id_Cancel), Qt::LeftButton);

    QCOMPARE(dialog_->result(), QDialog::Rejected);
    QVERIFY(!dialog_->isVisible());
    QCOMPARE(settingsOf(*manager_), before);
    QVERIFY(ui_.errors.isEmpty() && ui_.questions.isEmpty());
    QVERIFY(std::filesystem::is_empty(dir_->path() / "exp"));
}

void ExpDialogTest::helpButtonsOpenTheirContexts_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("context");
    // The help button of a row has the same number as the help context it opens. The button for
    // the whole window has a number of its own and opens help_Settings.
    for (int id = ui::id_HFileOut; id <= ui::id_HHierarchy; ++id)
        QTest::addRow("row %d", id) << id << id;
    QTest::newRow("whole window") << int(id_Help) << ui::help_Settings;
}

void ExpDialogTest::helpButtonsOpenTheirContexts() {
    QFETCH(int, button);
    QFETCH(int, context);
    dialog_ = opened();
    QTest::mouseClick(control<QAbstractButton>(button), Qt::LeftButton);
    QCOMPARE(ui_.helpContexts, QList<int>{context});
    QVERIFY(dialog_->isVisible());
}

void ExpDialogTest::managerRunsTheInstalledDialog() {
    // openSaveDialog works on the global manager, so the prepared one takes its place for the
    // call. It is swapped back before the checks, which read it through manager_; a failed check
    // returns at once and would otherwise leave the globals exchanged.
    std::swap(The_Manager, manager_);
    QWidget mainWindow;
    ui::installExpDialog(&mainWindow);
    bool found = false;
    // The dialog runs modally: confirm it from the event loop that it runs.
    QTimer::singleShot(0, &mainWindow, [&] {
        TExpDialog* shown = mainWindow.findChild<TExpDialog*>();
        found = shown != nullptr;
        if (!shown) {
            // Not over the main window: close whatever runs, so the test ends.
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
            return;
        }
        // The widgets are looked up in the dialog that was found, because control() searches
        // dialog_, which is empty in this test.
        typeInto(shown->findChild<QLineEdit*>("30"), "shell");
        QTest::mouseClick(shown->findChild<QPushButton*>("10"), Qt::LeftButton);
    });
    // Returns when the function above has closed the dialog, so that function has to be queued
    // before this call.
    The_Manager->openSaveDialog();
    // Takes the installed dialog out again, since it was set up for mainWindow, which is gone when
    // this test ends.
    runExpDialog = nullptr;
    std::swap(The_Manager, manager_);

    QVERIFY(found);
    QCOMPARE(manager_->expShortName, "shell");
    QVERIFY(std::filesystem::exists(experiment("shell")));
}

QTEST_MAIN(ExpDialogTest)
#include "exp_dialog_test.moc"
