// The runs of a series: the end-of-run test, the step to the next run from
// the seed, the end of the series, and the settings dialog.
#include "colony/adults/dino_queen_agent.h"
#include "experiments/manager/environment_agents.h"
#include "experiments/manager/exp_manager.h"
#include "experiments/manager/platform.h"
#include "experiments/situation/section_reader.h"
#include "foundations/random.h"
#include "foundations/trace.h"
#include "kernel/global_time.h"
#include "kernel/simulation.h"

#include <fstream>

namespace volmi {

bool TExpManager::experimentMustStop() const {
    if (expDuration != -1)
        return globalTime >= expDuration;
    return !The_Simulation || !The_Simulation->hasQueen();
}

void TExpManager::stopExperiment() {
    if (runEndedHook)
        runEndedHook();
    else
        continueSeries();
}

void TExpManager::continueSeries() {
    if (expRepeat == -1) {
        nextExperiment();
        return;
    }
    // Counted down to 0 and no further, so that a finished series never
    // turns into an endless one.
    if (expRepeat > 0)
        --expRepeat;
    if (expRepeat > 0)
        nextExperiment();
    else
        platform().quit();
}

bool TExpManager::readSeed(std::istream& seed, const std::filesystem::path& file,
                           LoadError& failure) {
    LineReader lines(seed);
    SectionReader in(lines, file, failure);
    // The run keeps the nest, display, settings and species in force.
    return fileInGlobalVars(in, false) && fileInAgents(in);
}

void TExpManager::endSeries(const LoadError& failure) {
    debug("Seed not read: " + failure.message());
    platform().showError(GetStr(16), "The series of runs stops: " + failure.message());
    platform().quit();
}

void TExpManager::nextExperiment() {
    if (!The_Simulation)
        return;
    platform().showWaitingNotice(GetStr(15));
    if (incrementExpIndex)
        ++currentExpIndex;
    const bool begun = beginRunFromSeed();
    platform().removeWaitingNotice();
    if (begun)
        updateWindowTitle();
}

bool TExpManager::beginRunFromSeed() {
    if (!The_Simulation)
        return false;
    const std::filesystem::path seedFile = directory / "seed.exp";
    std::ifstream seed;
    if (!directory.empty())
        seed.open(seedFile, std::ios::binary);
    // Without its seed the series cannot go on; the finished run stays in view.
    if (!seed.is_open()) {
        platform().removeWaitingNotice();
        endSeries({seedFile, 0, "the file cannot be opened"});
        return false;
    }
    // As in a run of the command-line tool: the numbers drawn, the dominance
    // queens' clock, the seed's agents read before the nest's light,
    // humidity and feeding-place agents are put down.
    if (seriesSeed)
        setRandomSeed(runSeed(*seriesSeed, currentExpIndex));
    fecondationTime = 0;
    The_Simulation->cleanUpEnvironment();
    LoadError failure;
    const bool seedRead = readSeed(seed, seedFile, failure);
    addEnvirAgents();
    seedInHand = false;
    if (!seedRead) {
        platform().removeWaitingNotice();
        endSeries(failure);
        return false;
    }
    rewriteFiles = true;
    assignOrCreateFiles();
    rewriteFiles = false;
    informScheduler();
    return true;
}

namespace {

// Whether a data file holds a record after its prolog of "/" lines.
bool holdsRecord(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '/' && line != "\r")
            return true;
    return false;
}

} // namespace

bool TExpManager::runHasRecords(int run) const {
    if (directory.empty())
        return false;
    if (savedTime(directory / runFileName(sv_fileOut, run)) > 0)
        return true;
    for (int kind = sv_demography; kind <= sv_max; ++kind)
        if (holdsRecord(directory / runFileName(kind, run)))
            return true;
    return false;
}

bool TExpManager::startRunOfSeedInHand() {
    if (!rewriteFiles && runHasRecords(currentExpIndex) &&
        !platform().askYesNo(GetStr(21), GetStr(20)))
        while (runHasRecords(currentExpIndex))
            ++currentExpIndex;
    const bool begun = beginRunFromSeed();
    if (begun)
        updateWindowTitle();
    return begun;
}

void TExpManager::openSaveDialog() {
    const bool predefined = typeOfFile == 1;
    if (runExpDialog)
        runExpDialog();
    // A predefined experiment becomes an experiment of its own once named:
    // its seed is written then, for every run of its series to begin from.
    if (predefined && !directory.empty() && saveFirstSituation())
        seedInHand = true;
    informScheduler();
    updateWindowTitle();
}

} // namespace volmi
