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
    if (expDuration != -1) return globalTime >= expDuration;
    return !The_Simulation || !The_Simulation->hasQueen();
}

void TExpManager::stopExperiment() {
    if (expRepeat == -1) {
        nextExperiment();
        return;
    }
    // Counted down to 0 and no further, so that a finished series never
    // turns into an endless one.
    if (expRepeat > 0) --expRepeat;
    if (expRepeat > 0)
        nextExperiment();
    else
        platform().quit();
}

bool TExpManager::readSeed() {
    const std::filesystem::path seed = directory / "seed.exp";
    LoadError failure;
    std::ifstream stream(seed, std::ios::binary);
    LineReader lines(stream);
    SectionReader in(lines, seed, failure);
    if (!stream) failure = {seed, 0, "the file cannot be opened"};
    // The run keeps the nest, display, settings and species in force.
    if (stream && fileInGlobalVars(in, false) && fileInAgents(in)) return true;
    debug("Seed not read: " + failure.message());
    platform().showError(GetStr(16), "The series of runs stops: " + failure.message());
    return false;
}

void TExpManager::nextExperiment() {
    if (!The_Simulation) return;
    platform().showWaitingNotice(GetStr(15));
    if (incrementExpIndex) ++currentExpIndex;
    The_Simulation->cleanUpEnvironment();
    addEnvirAgents();
    // Without its seed the series cannot go on.
    if (!readSeed()) {
        platform().removeWaitingNotice();
        platform().quit();
        return;
    }
    rewriteFiles = true;
    assignOrCreateFiles();
    rewriteFiles = false;
    informScheduler();
    platform().removeWaitingNotice();
    updateWindowTitle();
}

void TExpManager::openSaveDialog() {
    if (runExpDialog) runExpDialog();
    informScheduler();
    updateWindowTitle();
}

} // namespace volmi
