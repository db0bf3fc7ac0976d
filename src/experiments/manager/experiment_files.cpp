// The files of an experiment: its directory, the names of the run's files,
// and the prolog that begins each of them.
#include "experiments/manager/exp_manager.h"
#include "experiments/records/hierarchy_record.h"
#include "experiments/manager/platform.h"
#include "foundations/display.h"
#include "foundations/text_utils.h"
#include "foundations/trace.h"

#include <cerrno>
#include <system_error>
#include <vector>

namespace volmi {

namespace {

// Prefix of the data file of each kind 2 to 7.
const std::array<std::string, sv_max + 1> files = {
    "", "", "demograp.", "position.", "currTask.", "taskfreq.", "hierarch.", "history.",
};

// Shared by the three per-agent kinds (position, current task, task frequency), whose columns are
// these indices.
const std::string perAgentIndex = "/Each moving agent (i.e. ant or queen) has an unique index. ";

// The comment lines that follow the three prolog lines, by kind.
std::vector<std::string> kindComments(int index) {
    // Read at each call, so a position file states the nest width in force when its prolog was
    // written.
    const std::string w = Si(The_Display.envirWidth);
    switch (index) {
    case sv_demography:
        return {"/Format of the File:", "/TIME;QUEENS;ANTS;COCOONS;LARVAE;EGGS"};
    case sv_position:
        // With a width of 100, X = 5 and Y = 3 are stored as 2 * 100 + 5 = 205, and read back as
        // 205 mod 100 = 5 and 1 + 205 div 100 = 3.
        return {"/Format of the File:",
                perAgentIndex,
                "/Its position (X,Y) is saved as an integer I = (Y-1) * " + w + " + X, where " + w +
                    " is the width of the nest",
                "/X and Y are retrieved by the formulaes: X = I mod " + w + "; Y = 1 + I div " + w,
                "/The position is set to 0 when the agent is dead",
                "/The format is then: TIME;POS AGENT 1;POS AGENT 2;POS AGENT 3;..."};
    case sv_currentTask:
        return {"/Format of the File:",
                perAgentIndex,
                "/This file provides its two last tasks during the interval between two savings",
                "/The keyword \"dead\" is used when the agent is dead",
                "/The format is then: TIME1;TASK AGENT 1;TASK AGENT 2;TASK AGENT 3;...",
                "/                    TIME2;TASK AGENT 1;TASK AGENT 2;TASK AGENT 3;...",
                "/where TIME1 is equal to half the interval"};
    case sv_taskWeight:
        return {"/Format of the File:",
                perAgentIndex,
                "/This file provides the number of times it has triggered a given task.",
                "/Each row identifies a particular task, each column an agent",
                "/The format is then: PERIOD FROM XXX TO YYY (where YYY - XXX = frequency of save",
                "/                    TASKS;AGENT1;AGENT2;AGENT3;AGENT4;....",
                "/                    TASK1;  2000;   300;   100;    10;....",
                "/This file is usually intended to be saved for short period of times (i.e. a "
                "week)"};
    case sv_hierarchy:
        return hierarchyComments();
    case sv_history:
        return {"/This FILE contains some qualitative information about the life OF the colony"};
    // A kind without lines of its own gets none, and its prolog then ends after the three common
    // lines.
    default:
        return {};
    }
}

} // namespace

// The simulation file carries the run number inside its name, while a data file carries it after
// the dot that ends its prefix. The simulation kind is handled before the table, where its entry
// is empty. `kind` indexes the table unchecked, so it must lie within 0 to sv_max.
std::string TExpManager::runFileName(int kind, int run) {
    if (kind == sv_fileOut)
        return "simul" + IntToPChar(run, 3) + ".exp";
    return files[kind] + IntToPChar(run, 3);
}

// Each line written here begins with "/". holdsRecord() in run_sequence.cpp relies on that to tell
// a file with only a prolog from one with records, so a new prolog line needs the slash too.
void TExpManager::writeProlog(std::ostream& out, int index) const {
    // Asked once, so that day, month and year belong to the same date.
    const Date date = platform().today();
    putLine(out, "/Experiment:" + expShortName + ", " + expLongName);
    putLine(out, "/Frequency: " + Si(toSave[index].frequency) + " cycles");
    putLine(out, "/Date: " + Si(date.month) + "/" + Si(date.day) + "/" + Si(date.year));
    for (const std::string& line : kindComments(index))
        putLine(out, line);
}

// Replaces the kind's file by one holding only the prolog, so records already in it are lost.
// Callers decide beforehand whether that may happen. A kind whose path was never assigned is left
// alone.
void TExpManager::writeFileProlog(int index) {
    const std::filesystem::path& file = toSave[index].dataFile;
    if (file.empty())
        return;
    // The file is replaced: the one held open for records is the old one.
    recordFiles_[index].close();
    // Cleared first, so that a value left by an earlier call cannot pass for the cause of a
    // failure in this save.
    errno = 0;
    if (!saveAtomically(file, [&](std::ostream& out) { writeProlog(out, index); }))
        noteWriteFailure(file);
}

// Answers false only when the short name is refused. A directory or file that cannot be written is
// noted through noteWriteFailure(), and the answer is still true.
bool TExpManager::assignOrCreateFiles() {
    if (!isSafeName(expShortName)) {
        debug("Experiment files not assigned: \"" + expShortName +
              "\" cannot be the name of a directory.");
        return false;
    }
    // The name has to be checked before this join: std::filesystem drops the left side when the
    // right side is an absolute path.
    assignOrCreateFilesIn(expDir() / expShortName);
    return true;
}

void TExpManager::assignOrCreateFilesIn(const std::filesystem::path& folder) {
    directory = folder;
    // Cleared here, so that a failure noted earlier is not taken for one of this assignment.
    writeFailure.reset();
    std::error_code error;
    // Only the experiment's own directory is made; "exp" must exist.
    if (!fileExists(directory) && !std::filesystem::create_directory(directory, error))
        noteWriteFailure(directory, error.message());
    // An existing file is kept unless rewriteFiles is set, which lets a continued run add to its
    // records. beginRunFromSeed() sets the flag just around its call to start with new files.
    auto mustCreate = [this](const std::filesystem::path& file) {
        return rewriteFiles || !fileExists(file);
    };
    // Handled apart from the loop below because this file is written by saveSimulation(), not
    // begun with a prolog.
    if (toSave[sv_fileOut].existing) {
        toSave[sv_fileOut].dataFile = directory / runFileName(sv_fileOut, currentExpIndex);
        if (mustCreate(toSave[sv_fileOut].dataFile))
            saveSimulation();
    }
    for (int i = sv_demography; i <= sv_max; ++i) {
        if (!toSave[i].existing)
            continue;
        // The path is set even when the file exists already and nothing is written to it now. A
        // kind not recorded is skipped and keeps the path it had.
        toSave[i].dataFile = directory / runFileName(i, currentExpIndex);
        if (mustCreate(toSave[i].dataFile))
            writeFileProlog(i);
    }
}

} // namespace volmi
