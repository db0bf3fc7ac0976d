// The runs of a series: the end-of-run test, the step to the next run from
// the seed, the end of the series, and the settings dialog.
#include "experiments/environment_agents.h"
#include "experiments/exp_manager.h"
#include "experiments/platform.h"
#include "experiments/section_reader.h"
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
    if (runEndedHook) {
        runEndedHook();
        return;
    }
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
    const std::filesystem::path seedFile = directory / "seed.exp";
    std::ifstream seed;
    if (!directory.empty())
        seed.open(seedFile, std::ios::binary);
    // Without its seed the series cannot go on; the finished run stays in view.
    if (!seed.is_open()) {
        endSeries({seedFile, 0, "the file cannot be opened"});
        return;
    }
    platform().showWaitingNotice(GetStr(15));
    if (incrementExpIndex)
        ++currentExpIndex;
    The_Simulation->cleanUpEnvironment();
    addEnvirAgents();
    LoadError failure;
    const bool seedRead = readSeed(seed, seedFile, failure);
    if (seedRead) {
        rewriteFiles = true;
        assignOrCreateFiles();
        rewriteFiles = false;
        informScheduler();
    }
    platform().removeWaitingNotice();
    if (!seedRead) {
        endSeries(failure);
        return;
    }
    updateWindowTitle();
}

void TExpManager::openSaveDialog() {
    if (runExpDialog)
        runExpDialog();
    informScheduler();
    updateWindowTitle();
}

} // namespace volmi
