#pragma once
// The experiment settings window, "Experiments Control": the experiment's
// names, the data to record and how often, how long a run lasts and how many
// runs are made. Its rules live in ExperimentSettings; the window shows that
// state and forwards every change the user makes to it.
#include "experiments/manager/settings_rules.h"

#include <QDialog>

#include <map>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace volmi {
class TExpManager;
}

namespace volmi::ui {

// The help buttons of the rows of recorded data. Each opens the help at the
// context of its own number: 201 to 206 for kinds 1 to 6.
enum ExpDialogHelpButton : int {
    id_HFileOut = 201,
    id_HDemography = 202,
    id_HPosition = 203,
    id_HCurrentTask = 204,
    id_HTaskWeight = 205,
    id_HHierarchy = 206
};

// Help context of the whole window (its Help button), also the window's
// help context while it is open.
constexpr int help_Settings = 400;

class TExpDialog : public QDialog {
    Q_OBJECT
public:
    // Shows the manager's settings; OK hands the entries back to it once
    // they are correct. The manager must outlive the dialog.
    explicit TExpDialog(TExpManager& manager, QWidget* parent = nullptr);

private:
    QGroupBox* buildNameGroup();
    QGroupBox* buildDataGroup();
    void addDataRow(QGridLayout* grid, int kind, const char* label, const char* tip);
    QGroupBox* buildRunsGroup();
    QWidget* buildButtons();

    QLineEdit* addLineEdit(int id);
    QCheckBox* addCheckBox(int id, const char* label);
    // A small button that opens the help at the context of its own number.
    QWidget* addHelpButton(int id, const QString& tip);

    // Widgets from the rules' state.
    void showSettings();
    void showEnabledState();
    void showEstimate();
    // The user's changes, handed to the rules.
    void lineEdited(int id);
    void commentEdited();
    void checkBoxClicked(int id, bool checked);
    void ok2();

    TExpManager& manager_;
    ExperimentSettings settings_;
    // Every control that the rules enable or disable, by number.
    std::map<int, QWidget*> controls_;
    std::map<int, QLineEdit*> lineEdits_;
    std::map<int, QCheckBox*> checkBoxes_;
    QPlainTextEdit* comment_ = nullptr;
    // The "Cycles" after each frequency box, by the box's number.
    std::map<int, QLabel*> frequencyUnits_;
    // What the recording chosen writes, and the note on runs that keep one number.
    QLabel* estimate_ = nullptr;
    QLabel* sameRunNote_ = nullptr;
};

// Makes the manager's openSaveDialog run the window modally over
// *The_Manager, with `parent` as its parent window (may be null).
void installExpDialog(QWidget* parent);

} // namespace volmi::ui
