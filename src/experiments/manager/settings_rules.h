#pragma once
// The rules of the experiment settings dialog, free of any window toolkit:
// the values of its controls, what it shows when it opens, what it checks
// (asking the user through the platform) and what it hands to the manager.
// The desktop dialog shows this state and forwards the user's actions.
#include "experiments/manager/recording_estimate.h"

#include <functional>
#include <map>
#include <string>

namespace volmi {

class TExpManager;

class ExperimentSettings {
public:
    ExperimentSettings();

    // Ids of the controls whose state is held here. The check box of a kind
    // of recorded data is 100 + kind, its frequency box 300 + kind.
    enum ControlId : int {
        id_shortName = 30,
        id_LongName = 31,
        id_Comment = 32,
        id_CFileOut = 101,
        id_CDemography = 102,
        id_CPosition = 103,
        id_CCurrentTask = 104,
        id_CTaskWeight = 105,
        id_CHierarchy = 106,
        id_FFileOut = 301,
        id_FDemography = 302,
        id_FPosition = 303,
        id_FCurrentTask = 304,
        id_FTaskWeight = 305,
        id_FHierarchy = 306,
        id_CyclesNumber = 401,
        id_CyclesIndefinite = 402,
        id_TimesNumber = 501,
        id_TimesIndefinite = 502,
        id_TimesIncrement = 503
    };

    // How many characters of a text box are read; npos for other controls.
    static std::size_t readLimit(int id);

    // Control state. A control never set is empty, unchecked and enabled.
    const std::string& text(int id) const;
    void setText(int id, const std::string& text);
    bool isChecked(int id) const;
    void setChecked(int id, bool checked);
    bool isEnabled(int id) const;
    void enableControl(int id);
    void disableControl(int id);

    // Fills the controls from the manager, as the dialog opens.
    void setUpWindow(const TExpManager& manager);

    // Check-box handlers: each enables its row's frequency box while checked.
    void doFileOut() { updateFrequencyBox(id_CFileOut); }
    void doDemography() { updateFrequencyBox(id_CDemography); }
    void doPosition() { updateFrequencyBox(id_CPosition); }
    void doCurrentTask() { updateFrequencyBox(id_CCurrentTask); }
    void doTaskWeight() { updateFrequencyBox(id_CTaskWeight); }
    void doHierarchy() { updateFrequencyBox(id_CHierarchy); }
    // "Increment index" can be chosen only for an infinite loop.
    void doTimesIndefinite();

    // Checks the entries, asking and showing errors through platform().
    // Answers whether the dialog may close; on a refusal the manager is left
    // as it was.
    bool dataCorrect(TExpManager& manager) const;
    // Copies the entries into the manager and names or creates its files.
    void transferDataToManager(TExpManager& manager) const;

    // What the entries would record, for the colony in hand.
    RecordingChoice recordingChoice() const;
    // What the recording chosen writes per simulated day and per run, and
    // the free space on the experiments' disk.
    std::string recordingSummary() const;
    // Said when every run of the series writes the files of one run again;
    // empty otherwise.
    std::string sameRunNote(const TExpManager& manager) const;
    // Bytes free where the experiments are written.
    std::function<double()> freeDiskSpace;

    // The short name shown when the dialog opened.
    std::string initialExpShortName;

private:
    struct Control {
        std::string text;
        bool checked = false;
        bool enabled = true;
    };
    // What the user agreed to while the entries were checked; applied to the
    // manager only when every check passed.
    struct Agreement {
        bool rewriteFiles = false;
        int continueWithRun = 0; // 0: keep the manager's run number
    };

    // The text of a box as the dialog reads it: cut to its limit.
    std::string read(int id) const;
    void setEnabled(int id, bool enabled);
    void updateFrequencyBox(int checkBox);

    bool checkShortName(const std::string& name) const;
    bool checkOtherExperiment(const TExpManager& manager, const std::string& name,
                              Agreement& agreement) const;
    bool checkKeptExperiment(const TExpManager& manager, const std::string& name,
                             Agreement& agreement) const;
    bool checkFrequencies() const;
    bool checkDuration() const;
    bool checkRepeat() const;
    bool checkRecordingSize() const;

    std::map<int, Control> controls_;
};

} // namespace volmi
