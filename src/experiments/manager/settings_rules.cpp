/*
 * Keeps the state of the settings dialog apart from any window, as a map from control number to
 * text, tick and enabled flag, and applies the rules for its entries. setUpWindow() fills the map
 * from the manager, dataCorrect() checks the entries and asks the questions, and
 * transferDataToManager() writes them back and has the files assigned. The transfer does not check
 * anything itself, so it must follow a dataCorrect() that answered true. Checks and transfer both
 * take text through read(), so they see the same shortened entry.
 */
#include "experiments/manager/settings_rules.h"

#include "colony/species/species.h"
#include "experiments/manager/exp_manager.h"
#include "experiments/manager/platform.h"
#include "foundations/text_utils.h"
#include "kernel/global_time.h"
#include "kernel/scheduler.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <limits>

namespace volmi {

namespace {

// Names of the kinds of recorded data as the messages say them, by kind.
const std::array<const char*, sv_hierarchy + 1> kindNames = {
    "", "global situation", "demography", "position", "current task", "task frequency", "hierarchy",
};

// String-table texts of the dialog.
enum : int {
    // The values are string-table numbers passed to GetStr(). startRunOfSeedInHand() in
    // run_sequence.cpp asks with 21 and 20 by number, so a change to those two texts shows there
    // as well.
    txt_errorCaption = 16,
    txt_noShortName = 17,
    txt_overwriteCaption = 18,
    txt_sameShortName = 19,
    txt_seedSelected = 20,
    txt_overwriteSimulCaption = 21,
    txt_simulSelected = 22,
    txt_noFrequency = 23,
    txt_durationTooShort = 24
};

// Refusals that guard the manager against entries it cannot use.
const char* const unsafeShortName =
    "The short name becomes a directory name: it must not contain a slash or a backslash, "
    "nor be \".\" or \"..\"";
const char* const badDuration = "The duration must be a positive number of cycles";
const char* const badRepeat =
    "The number of repetitions must be a number from 0 to 32767 (0 makes one run)";

std::string badFrequency(int kind) {
    return std::string("The frequency for saving the ") + kindNames[kind] +
           " must be a positive number of cycles";
}

// The most characters read() takes from each box; anything typed beyond them is dropped without a
// message.
constexpr std::size_t shortNameLength = 8;
constexpr std::size_t longNameLength = 79;
constexpr std::size_t commentLength = 254;
constexpr std::size_t frequencyLength = 7;
// Nine digits make at most 999999999, which stays below 2147483647, the largest 32-bit signed
// integer.
constexpr std::size_t durationLength = 9;
constexpr std::size_t repeatLength = 7;

constexpr int frequencyDigits = 6;
constexpr int durationDigits = 8;
// The repeat count is shown with no more digits than its box reads, so that
// confirming the dialog unchanged keeps it.
constexpr int repeatDigits = 7;

// The check box and frequency box of a kind are found by arithmetic: kind 3 has 103 and 303.
// updateFrequencyBox() and readLimit() reach the same controls through the id_ constants, so both
// ways of numbering must agree.
int checkBoxOf(int kind) {
    return 100 + kind;
}
int frequencyBoxOf(int kind) {
    return 300 + kind;
}

// Whether PCharToInt reads `s` as a number rather than answering 0 for it.
bool isNumber(const std::string& s) {
    // Leading spaces and one sign are accepted, then only digits up to the end: "  12" and "+5"
    // pass, while "12 " and "1.5" do not.
    std::size_t i = s.find_first_not_of(' ');
    if (i == std::string::npos)
        return false;
    if (s[i] == '+' || s[i] == '-')
        ++i;
    // The size test refuses a sign with nothing after it, for which the search alone would find no
    // wrong character.
    return i < s.size() && s.find_first_not_of("0123456789", i) == std::string::npos;
}

// "-3" is a number but fails the second test; "abc" already fails the first.
bool isPositiveNumber(const std::string& s) {
    return isNumber(s) && PCharToInt(s) > 0;
}

// The comment is one line of the situation file: each line break typed in
// the box (CR LF, CR or LF) becomes one space.
std::string onOneLine(const std::string& s) {
    std::string line;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Looks one character ahead so that CR LF is skipped as a pair: "a\r\nb" gives "a b",
        // while "a\n\nb" holds two breaks and gives two spaces.
        bool crLf = s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n';
        if (s[i] == '\r' || s[i] == '\n') {
            line += ' ';
            if (crLf)
                ++i;
        } else {
            line += s[i];
        }
    }
    return line;
}

void errorMessage(const std::string& message) {
    platform().showError(GetStr(txt_errorCaption), message);
}

bool askMessage(int captionText, int messageText) {
    return platform().askYesNo(GetStr(captionText), GetStr(messageText));
}

// The first run of the series whose simulation file is not written yet.
int firstRunToDo(const TExpManager& manager, const std::string& name) {
    // Counts up from 1 and stops at the first gap: with runs 1, 2 and 4 written it answers 3.
    int run = 1;
    while (manager.hasExpNumber(name, run))
        ++run;
    return run;
}

} // namespace

// The free space is obtained through a replaceable function. The default asks about the disk that
// holds the experiments directory and answers -1 when the system cannot tell; its callers take a
// negative value as unknown and leave the free space out.
ExperimentSettings::ExperimentSettings()
    : freeDiskSpace([] {
          std::error_code error;
          const auto space = std::filesystem::space(TExpManager::expDir(), error);
          return error ? -1.0 : static_cast<double>(space.available);
      }) {}

std::size_t ExperimentSettings::readLimit(int id) {
    switch (id) {
    case id_shortName:
        return shortNameLength;
    case id_LongName:
        return longNameLength;
    case id_Comment:
        return commentLength;
    case id_CyclesNumber:
        return durationLength;
    case id_TimesNumber:
        return repeatLength;
    default:
        // For the other controls npos makes substr() in read() keep the whole text.
        return id >= id_FFileOut && id <= id_FHierarchy ? frequencyLength : std::string::npos;
    }
}

// A control without an entry reads as empty and is not added to the map. The static string gives
// the returned reference something to refer to after the call.
const std::string& ExperimentSettings::text(int id) const {
    static const std::string empty;
    auto found = controls_.find(id);
    return found == controls_.end() ? empty : found->second.text;
}

void ExperimentSettings::setText(int id, const std::string& text) {
    controls_[id].text = text;
}

bool ExperimentSettings::isChecked(int id) const {
    auto found = controls_.find(id);
    return found != controls_.end() && found->second.checked;
}

void ExperimentSettings::setChecked(int id, bool checked) {
    controls_[id].checked = checked;
}

// A control without an entry counts as enabled, whereas isChecked() counts it as unticked. So
// setUpWindow() needs to record only what departs from that.
bool ExperimentSettings::isEnabled(int id) const {
    auto found = controls_.find(id);
    return found == controls_.end() || found->second.enabled;
}

void ExperimentSettings::enableControl(int id) {
    setEnabled(id, true);
}

void ExperimentSettings::disableControl(int id) {
    setEnabled(id, false);
}

// A short name of 12 characters is therefore checked, looked up and stored as its first 8.
std::string ExperimentSettings::read(int id) const {
    return text(id).substr(0, readLimit(id));
}

// Starts from an empty map, so that no tick, text or disabled control survives from an earlier
// opening. the_Species must be set before the call, since its polygyny decides whether the
// hierarchy can be chosen.
void ExperimentSettings::setUpWindow(const TExpManager& manager) {
    controls_.clear();
    setText(id_shortName, manager.expShortName);
    // Kept to tell later whether the user renamed the experiment: checkOtherExperiment() deals
    // with a new name, checkKeptExperiment() with an unchanged one.
    initialExpShortName = manager.expShortName;
    setText(id_LongName, manager.expLongName);
    setText(id_Comment, manager.expComment);

    for (int kind = sv_fileOut; kind <= sv_hierarchy; ++kind) {
        const TSaveRec& rec = manager.toSave[kind];
        if (rec.existing) {
            setChecked(checkBoxOf(kind), true);
            setText(frequencyBoxOf(kind), IntToPChar(rec.frequency, frequencyDigits));
        } else {
            // The box stays closed until updateFrequencyBox() finds its check box ticked.
            disableControl(frequencyBoxOf(kind));
        }
    }
    // The hierarchy is recorded only for polygynous colonies.
    if (!the_Species->polygyny)
        disableControl(id_CHierarchy);

    // -1 stands for a run without a fixed duration. It is shown as a tick, and the number box
    // stays empty.
    if (manager.expDuration == -1)
        setChecked(id_CyclesIndefinite, true);
    else
        setText(id_CyclesNumber, IntToPChar(manager.expDuration, durationDigits));

    // Here -1 means a series without end. Only then can the increment box be used; for a counted
    // series it is closed and the manager's own flag stays in force.
    if (manager.expRepeat == -1) {
        setChecked(id_TimesIndefinite, true);
        setChecked(id_TimesIncrement, manager.incrementExpIndex);
    } else {
        setText(id_TimesNumber, IntToPChar(manager.expRepeat, repeatDigits));
        disableControl(id_TimesIncrement);
    }
}

void ExperimentSettings::setEnabled(int id, bool enabled) {
    controls_[id].enabled = enabled;
}

// The distance between the first frequency box and the first check box is the same for each kind,
// so adding it to a check box gives its partner.
void ExperimentSettings::updateFrequencyBox(int checkBox) {
    setEnabled(checkBox + (id_FFileOut - id_CFileOut), isChecked(checkBox));
}

void ExperimentSettings::doTimesIndefinite() {
    setEnabled(id_TimesIncrement, isChecked(id_TimesIndefinite));
}

// The checks run in this order and stop at the first that fails, so the user sees one refusal at a
// time. The size question comes last because its estimate needs frequencies and a duration already
// found usable. What the user agrees to is gathered in `agreement` and reaches the manager only
// when all checks pass: a Yes to overwriting followed by a bad duration changes nothing.
bool ExperimentSettings::dataCorrect(TExpManager& manager) const {
    const std::string name = read(id_shortName);
    Agreement agreement;
    bool ok = checkShortName(name) && checkOtherExperiment(manager, name, agreement) &&
              checkKeptExperiment(manager, name, agreement) && checkFrequencies() &&
              checkDuration() && checkRepeat() && checkRecordingSize();
    if (!ok)
        return false;
    if (agreement.rewriteFiles)
        manager.rewriteFiles = true;
    // Runs offered by firstRunToDo() start at 1, which leaves 0 free to mean that no run was
    // chosen.
    if (agreement.continueWithRun != 0)
        manager.currentExpIndex = agreement.continueWithRun;
    return true;
}

bool ExperimentSettings::checkShortName(const std::string& name) const {
    if (name.empty()) {
        errorMessage(GetStr(txt_noShortName));
        return false;
    }
    // The name becomes a directory under exp/: it must stay inside it.
    if (!isSafeName(name)) {
        errorMessage(unsafeShortName);
        return false;
    }
    return true;
}

// Asks only when the name was changed to one that already exists. No refuses the dialog; Yes asks
// for the files to be rewritten, as otherwise assignOrCreateFilesIn() would keep those it finds.
bool ExperimentSettings::checkOtherExperiment(const TExpManager& manager, const std::string& name,
                                              Agreement& agreement) const {
    if (name == initialExpShortName || !manager.alreadyExistingExp(name))
        return true;
    if (!askMessage(txt_overwriteCaption, txt_sameShortName))
        return false;
    agreement.rewriteFiles = true;
    return true;
}

bool ExperimentSettings::checkKeptExperiment(const TExpManager& manager, const std::string& name,
                                             Agreement& agreement) const {
    if (name != initialExpShortName)
        return true;
    // Only these two values of typeOfFile lead to a question; with any other the kept name is
    // accepted as it is.
    const bool fromSeed = manager.typeOfFile == 2;
    const bool fromSimulation = manager.typeOfFile == 3;
    if (fromSeed && manager.alreadyRunExp(name)) {
        // If no simulation file is to be saved, there is no question and the current run number
        // stays.
        if (!isChecked(id_CFileOut))
            return true;
        // No is not a refusal here: both answers let the dialog go on. With runs 1 to 3 written,
        // Yes rewrites the files of the current run, and No moves on to run 4.
        if (askMessage(txt_overwriteSimulCaption, txt_seedSelected))
            agreement.rewriteFiles = true;
        else
            // Continuing the series: its next run is the first one not made.
            agreement.continueWithRun = firstRunToDo(manager, name);
        return true;
    }
    // Concerns the run after the current one: with run 2 in hand, the question comes up if run 3
    // is already there and the index is to be incremented. Unlike above, No refuses the dialog.
    // Yes records nothing in `agreement`, since beginRunFromSeed() sets rewriteFiles itself for
    // the next run.
    if (fromSimulation && manager.hasExpNumber(name, manager.currentExpIndex + 1) &&
        isChecked(id_TimesIncrement))
        return askMessage(txt_overwriteSimulCaption, txt_simulSelected);
    return true;
}

bool ExperimentSettings::checkFrequencies() const {
    for (int kind = sv_fileOut; kind <= sv_hierarchy; ++kind) {
        // What stands in the box of an unticked kind does not matter, even if it is no number.
        if (!isChecked(checkBoxOf(kind)))
            continue;
        const std::string frequency = read(frequencyBoxOf(kind));
        // An empty box would fail the number test below as well; it is caught first to give its
        // own message.
        if (frequency.empty()) {
            errorMessage(GetStr(txt_noFrequency) + kindNames[kind]);
            return false;
        }
        // The saving interval is built from the frequencies: 0 or less
        // cannot be used.
        if (!isPositiveNumber(frequency)) {
            errorMessage(badFrequency(kind));
            return false;
        }
    }
    return true;
}

bool ExperimentSettings::checkDuration() const {
    if (isChecked(id_CyclesIndefinite))
        return true;
    const std::string duration = read(id_CyclesNumber);
    if (!isPositiveNumber(duration)) {
        errorMessage(badDuration);
        return false;
    }
    // The duration is compared with the simulation clock, so it is the time at which the run ends
    // and not the cycles still to go. At time 5000 an entry of 4000 is refused, while 5000 is
    // accepted and experimentMustStop() is then true at once.
    if (PCharToInt(duration) < globalTime) {
        errorMessage(GetStr(txt_durationTooShort));
        return false;
    }
    return true;
}

bool ExperimentSettings::checkRepeat() const {
    if (isChecked(id_TimesIndefinite))
        return true;
    // The count is kept in 16 bits, where a larger one would turn negative
    // and end or loop the series unasked.
    const std::string repeat = read(id_TimesNumber);
    // isNumber() has to come first: PCharToInt() answers 0 for text it cannot read, and 0 is a
    // valid count here. 32767 passes and 32768 is refused.
    if (!isNumber(repeat) || PCharToInt(repeat) < 0 ||
        PCharToInt(repeat) > std::numeric_limits<std::int16_t>::max()) {
        errorMessage(badRepeat);
        return false;
    }
    return true;
}

// Accepts entries that have not been checked, so that recordingSummary() can work from a
// half-filled dialog: a ticked kind with an unusable frequency counts as not recorded, and an
// unusable duration as indefinite.
RecordingChoice ExperimentSettings::recordingChoice() const {
    RecordingChoice choice;
    for (int kind = sv_fileOut; kind <= sv_hierarchy; ++kind)
        if (isChecked(checkBoxOf(kind)) && isPositiveNumber(read(frequencyBoxOf(kind))))
            choice.frequencies[kind] = PCharToInt(read(frequencyBoxOf(kind)));
    choice.duration = isChecked(id_CyclesIndefinite) || !isPositiveNumber(read(id_CyclesNumber))
                          ? -1
                          : PCharToInt(read(id_CyclesNumber));
    // Without a scheduler both counts stay 0, and the estimate covers only the fixed part of each
    // record.
    if (The_Scheduler) {
        choice.movingAgents = The_Scheduler->movingAgentIndex - 1;
        // countActiveAgents() fills five counts, of which only the queens are used; the others are
        // needed just for the call.
        int workers = 0, cocoons = 0, larvae = 0, eggs = 0;
        The_Scheduler->countActiveAgents(choice.queens, workers, cocoons, larvae, eggs);
    }
    return choice;
}

// For a run without a fixed duration the second size is given per 100 days, the value of
// assumedDays, instead of per run.
std::string ExperimentSettings::recordingSummary() const {
    const RecordingChoice choice = recordingChoice();
    const RecordingEstimate estimate = estimateRecording(choice);
    std::string text = "About " + sizeText(estimate.bytesPerDay) + " per simulated day, " +
                       sizeText(estimate.bytesPerRun) +
                       (estimate.durationAssumed ? " per " + std::to_string(assumedDays) + " days"
                                                 : std::string(" per run")) +
                       " (for the " + std::to_string(choice.movingAgents) +
                       " workers and queens in hand; a growing colony writes more).";
    const double free = freeDiskSpace ? freeDiskSpace() : -1;
    if (free >= 0)
        text += " Free on the disk: " + sizeText(free) + ".";
    return text;
}

// Gives an empty text when the index advances or when there is at most one run to make: a count of
// 5 without increment gets the note, a count of 1 does not.
std::string ExperimentSettings::sameRunNote(const TExpManager& manager) const {
    const bool endless = isChecked(id_TimesIndefinite);
    // For a counted series the manager's flag is used, because transferDataToManager() leaves that
    // flag as it is in this case.
    const bool increment = endless ? isChecked(id_TimesIncrement) : manager.incrementExpIndex;
    if (increment ||
        (!endless && isNumber(read(id_TimesNumber)) && PCharToInt(read(id_TimesNumber)) <= 1))
        return {};
    return "Without \"Increment index\", every run writes the files of run " +
           std::to_string(manager.currentExpIndex) +
           " again: only the last run's data are kept, and each run, begun from the same seed "
           "with the same series seed, is the same run.";
}

// Beyond this, a run's files are worth a question before they are written.
constexpr double largeRun = 100e6;

// Asks when the run would exceed either largeRun or the free space, and the user's answer is the
// result. An estimate of 60 MB is below the first limit but still leads to the question if only 50
// MB are free. When the free space is unknown, only the first limit counts.
bool ExperimentSettings::checkRecordingSize() const {
    const RecordingEstimate estimate = estimateRecording(recordingChoice());
    const double free = freeDiskSpace ? freeDiskSpace() : -1;
    const bool overFreeSpace = free >= 0 && estimate.bytesPerRun > free;
    if (estimate.bytesPerRun <= largeRun && !overFreeSpace)
        return true;
    const std::string span = estimate.durationAssumed
                                 ? std::to_string(assumedDays) + " simulated days"
                                 : std::string("a run");
    std::string message = "The data chosen would take about " + sizeText(estimate.bytesPerRun) +
                          " for " + span + " (" + sizeText(estimate.bytesPerDay) +
                          " per simulated day)";
    message += overFreeSpace ? ", more than the " + sizeText(free) + " free on the disk." : ".";
    message += " Record them all the same? (No: change the frequencies first)";
    return platform().askYesNo("Large data files", message);
}

// Relies on dataCorrect() having accepted the entries: PCharToInt() would turn an unreadable
// frequency, duration or count into 0 without notice.
void ExperimentSettings::transferDataToManager(TExpManager& manager) const {
    manager.expShortName = read(id_shortName);
    manager.expLongName = onOneLine(read(id_LongName));
    manager.expComment = onOneLine(read(id_Comment));

    for (int kind = sv_fileOut; kind <= sv_hierarchy; ++kind) {
        TSaveRec& rec = manager.toSave[kind];
        rec.existing = isChecked(checkBoxOf(kind));
        // An unticked kind keeps its earlier frequency in the manager.
        if (rec.existing)
            rec.frequency = PCharToInt(read(frequencyBoxOf(kind)));
    }
    // The history has no control: confirming the dialog stops it.
    manager.toSave[sv_history].existing = false;

    manager.expDuration = isChecked(id_CyclesIndefinite) ? -1 : PCharToInt(read(id_CyclesNumber));

    // incrementExpIndex is written only for an endless series, the one case in which its box can
    // be used.
    if (isChecked(id_TimesIndefinite)) {
        manager.expRepeat = -1;
        manager.incrementExpIndex = isChecked(id_TimesIncrement);
    } else {
        manager.expRepeat = PCharToInt(read(id_TimesNumber));
    }

    // Comes last because the paths are built from the new short name and the kinds just chosen.
    // The rewriteFiles flag and run number that dataCorrect() may have set also take effect here.
    manager.assignOrCreateFiles();
}

} // namespace volmi
