// Whole situation files: writing the situation in hand, loading one into a
// fresh simulation, and the seed, simulation and predefined files built on
// them.
#include "colony/species/species.h"
#include "experiments/manager/exp_manager.h"
#include "experiments/situation/nest_file.h"
#include "experiments/manager/platform.h"
#include "experiments/situation/restart_state.h"
#include "experiments/situation/section_reader.h"
#include "experiments/situation/situation_state.h"
#include "foundations/trace.h"
#include "kernel/simulation.h"

#include <cerrno>
#include <fstream>
#include <sstream>

namespace volmi {

namespace {

const std::string separator(24, '_');

} // namespace

// The order of the blocks is part of the format, because readSituation goes through the file once,
// forwards: nest, global variables, display, manager, species, agents. A load does not use the
// agent counts; fileInDisplay skips over them to its own keyword, and getAgentNumber reads them
// for the preview.
void TExpManager::writeSituation(std::ostream& out) const {
    writeProlog(out, sv_fileOut);
    fileOutNest(out, false);
    putLine(out, separator);
    fileOutGlobalVars(out);
    putLine(out, separator);
    fileOutNumberOfAgents(out);
    putLine(out, separator);
    fileOutDisplay(out);
    putLine(out, separator);
    fileOut(out);
    putLine(out, separator);
    fileOutSpecies(out);
    putLine(out, separator);
    fileOutAgents(out);
}

bool TExpManager::saveSituation() {
    const std::filesystem::path& file = toSave[sv_fileOut].dataFile;
    if (file.empty() || !The_Simulation || !The_Scheduler)
        return false;
    return saveAtomically(file, [this](std::ostream& out) { writeSituation(out); });
}

bool TExpManager::saveSnapshot() {
    const std::filesystem::path& file = toSave[sv_fileOut].dataFile;
    if (file.empty() || !The_Simulation || !The_Scheduler)
        return false;
    // The text is built once in memory, so that the restart state is written from exactly the text
    // that goes into the situation file. If the state cannot be saved, the && stops there and the
    // situation file is not written.
    std::ostringstream situation;
    writeSituation(situation);
    const std::string text = situation.str();
    // The state first: a snapshot whose state did not follow it is known
    // by the state's checksum, and goes on as a snapshot without one.
    return saveAtomically(restartStateFileOf(file),
                          [&](std::ostream& out) { writeRestartState(out, text, *this); }) &&
           saveAtomically(file, [&](std::ostream& out) { out << text; });
}

bool TExpManager::saveSimulation() {
    typeOfFile = 3;
    errno = 0;
    if (saveSnapshot())
        return true;
    // saveSnapshot also returns false when there is no file name or no simulation to save. Those
    // cases are ruled out here, so that only a failed write is noted.
    if (!toSave[sv_fileOut].dataFile.empty() && The_Simulation && The_Scheduler)
        noteWriteFailure(toSave[sv_fileOut].dataFile);
    return false;
}

// One LineReader serves the whole file, so each block starts where the one before it stopped. The
// order is also one of dependence: the global variables build the simulation from the nest just
// read, and the species just read creates the agents. Globals are replaced along the way and a
// failure leaves them half loaded; loadSituation undoes that.
bool TExpManager::readSituation(const std::filesystem::path& file, LoadError& error) {
    std::ifstream stream;
    std::string problem;
    if (!openForReading(stream, file, problem)) {
        error = {file, 0, problem};
        return false;
    }
    LineReader lines(stream);
    SectionReader in(lines, file, error);
    std::string nestProblem;
    if (!fileInNest(lines, file.string(), &nestProblem))
        return in.failWith(nestProblem);
    if (!fileInGlobalVars(in, true) || !fileInDisplay(in) || !fileIn(in))
        return false;
    // The saving interval follows the settings just read.
    informScheduler();
    platform().showWaitingNotice("...loading species");
    std::string speciesProblem;
    if (!fileInSpecies(lines, true, &speciesProblem))
        return in.failWith(speciesProblem);
    platform().showWaitingNotice("...loading agents");
    // With agentsFile set, the agents come from the BEGIN AGENTS block of that file instead, and
    // the one in the situation file is not reached. Errors then name agentsFile.
    if (agentsFile.empty())
        return fileInAgents(in);
    std::ifstream exact;
    if (!openForReading(exact, agentsFile, problem)) {
        error = {agentsFile, 0, problem};
        return false;
    }
    LineReader exactLines(exact, 1 << 20);
    SectionReader exactIn(exactLines, agentsFile, error);
    return fileInAgents(exactIn);
}

bool TExpManager::loadSituation(LoadError* error) {
    platform().showWaitingNotice("...loading experiment");
    // This object lives to the end of the function. After a successful load its destructor frees
    // the former simulation; after a failure restore has put that one back and the destructor does
    // nothing.
    SituationState previous(*this);
    previous.setAside();
    LoadError failure;
    const bool loaded = readSituation(toSave[sv_fileOut].dataFile, failure);
    if (!loaded) {
        previous.restore();
        debug("Situation not loaded: " + failure.message());
        if (error)
            *error = failure;
    }
    platform().removeWaitingNotice();
    return loaded;
}

bool TExpManager::loadFile(const std::filesystem::path& a_file, LoadError* error) {
    // Taken before the load, because the restore in loadSituation brings back the settings it
    // found at its start, and by then a_file is already the data file.
    const std::filesystem::path previousFile = toSave[sv_fileOut].dataFile;
    toSave[sv_fileOut].dataFile = a_file;
    if (loadSituation(error))
        return true;
    toSave[sv_fileOut].dataFile = previousFile;
    return false;
}

bool TExpManager::initialExpFile(const std::filesystem::path& a_file, LoadError* error) {
    if (!loadFile(a_file, error))
        return false;
    // A seed's run begins from it at the first start, which writes the
    // run's files afresh (after asking, when they hold records): nothing of
    // them is touched before.
    seedInHand = typeOfFile == 2 && isSafeName(expShortName);
    if (seedInHand) {
        directory = expDir() / expShortName;
        return true;
    }
    // A simulation goes on recording what its settings say: existing data
    // files are appended to, missing ones created.
    if (!expShortName.empty())
        assignOrCreateFiles();
    return true;
}

bool TExpManager::initialPredefinedFile(const std::filesystem::path& a_file, LoadError* error) {
    if (!loadFile(a_file, error))
        return false;
    // The load leaves the predefined file as the data file. Clearing it makes saveSituation return
    // false until another file is set, so a later save does not overwrite the predefined one.
    toSave[sv_fileOut].dataFile.clear();
    expShortName.clear();
    directory.clear();
    seedInHand = false;
    return true;
}

void TExpManager::initSimulation() {
    destroySimulation();
    The_Simulation = new Simulation(environ);
    informScheduler();
}

bool TExpManager::initEnvironment(std::string* error) {
    if (!The_Simulation)
        return false;
    platform().showWaitingNotice(GetStr(10));
    const bool computed = The_Simulation->computeEnvironment(error);
    platform().removeWaitingNotice();
    return computed;
}

bool TExpManager::saveFirstSituation() {
    if (directory.empty())
        return false;
    const std::filesystem::path seed = directory / "seed.exp";
    // An existing seed counts as success and stays as it is, unless rewriteFiles is set.
    if (fileExists(seed) && !rewriteFiles)
        return true;
    const std::filesystem::path keptFile = toSave[sv_fileOut].dataFile;
    const int keptType = typeOfFile;
    // saveSituation writes the members as they stand, so the file and the type are switched for
    // the call and put back whether or not it succeeded.
    toSave[sv_fileOut].dataFile = seed;
    currentExpIndex = 1;
    typeOfFile = 2;
    const bool saved = saveSituation();
    typeOfFile = keptType;
    toSave[sv_fileOut].dataFile = keptFile;
    return saved;
}

bool TExpManager::saveAsPredefined() {
    std::string name = "private";
    std::filesystem::path path;
    for (;;) {
        // Cancelling returns before any member has changed. A name that is not accepted is offered
        // again in the next round. Its 8 characters match what fileIn keeps of a short name.
        if (!platform().enterText("", GetStr(13), name, 8))
            return false;
        if (!isSafeName(name))
            continue;
        path = privateDir() / (name + ".exp");
        if (!fileExists(path) || platform().askYesNo("", GetStr(14)))
            break;
    }
    // The manager's block is written from these members, so they are replaced during the save and
    // put back afterwards, on failure too.
    const TSaveRec keptSituation = toSave[sv_fileOut];
    const std::string keptName = expShortName;
    const int keptType = typeOfFile;
    const int keptIndex = currentExpIndex;
    toSave[sv_fileOut].dataFile = path;
    expShortName = name;
    typeOfFile = 1;
    currentExpIndex = 1;
    const bool saved = saveSituation();
    toSave[sv_fileOut] = keptSituation;
    expShortName = keptName;
    typeOfFile = keptType;
    currentExpIndex = keptIndex;
    return saved;
}

} // namespace volmi
