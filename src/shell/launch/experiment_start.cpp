/*
 * Carries out what the launcher decided: it loads the species and nest files of a new experiment,
 * or a situation file, through the_Species and The_Manager, and sets the flags creation and
 * nestCreation that tell which mode follows. Agent creation begun by createExperiment ends with
 * stopCreation, which has the experiment named and its seed written.
 */
#include "shell/launch/experiment_start.h"

#include "colony/species/species.h"
#include "experiments/manager/exp_manager.h"
#include "experiments/situation/nest_file.h"
#include "experiments/manager/platform.h"
#include "kernel/global_time.h"
#include "shell/simulation/app_state.h"

namespace volmi {

namespace {

// A message is no place for a long list: the first lines say enough.
constexpr std::size_t shownWarnings = 10;

void showSpeciesWarnings(const std::filesystem::path& speciesFile) {
    const std::vector<SpeciesWarning>& warnings = the_Species->warnings;
    if (warnings.empty())
        return;
    std::string text = "The species file was read, but some of its lines may not say what "
                       "was meant:\n";
    // With 13 warnings the loop lists 10 and the line after it reads "... and 3 more".
    for (std::size_t i = 0; i < warnings.size() && i < shownWarnings; ++i) {
        text += '\n';
        text += warnings[i].message(speciesFile.filename().string());
    }
    if (warnings.size() > shownWarnings)
        text += "\n... and " + std::to_string(warnings.size() - shownWarnings) + " more";
    platform().showError("Species file", text);
}

} // namespace

bool loadDataFile(const std::filesystem::path& speciesFile, std::string* error) {
    if (!the_Species->loadFile(speciesFile, error))
        return false;
    showSpeciesWarnings(speciesFile);
    return true;
}

bool createExperiment(const std::filesystem::path& speciesFile,
                      const std::filesystem::path& nestFile, std::string* error) {
    // The species file is read first; when that fails the nest file is not touched and error holds
    // the species message.
    if (!loadDataFile(speciesFile, error) || !loadNestFile(nestFile, error))
        return false;
    // nestCreation is left alone here, since LaunchRules::ok2 has already set it from its check
    // box.
    creation = true;
    The_Manager->initSimulation();
    return true;
}

bool loadExperiment(const std::filesystem::path& file, bool predefined, std::string* error) {
    LoadError failure;
    const bool loaded = predefined ? The_Manager->initialPredefinedFile(file, &failure)
                                   : The_Manager->initialExpFile(file, &failure);
    if (!loaded && error)
        *error = failure.message();
    // Changed only on success, so a failed load leaves the current mode as it was.
    if (loaded)
        creation = nestCreation = false;
    return loaded;
}

bool isPredefinedFile(const std::filesystem::path& programDir, const std::filesystem::path& file) {
    // Compares the paths as text, without asking the disk: "exp/../private/a.exp" under programDir
    // counts, a file in a subfolder of private does not.
    return file.parent_path().lexically_normal() == (programDir / "private").lexically_normal();
}

bool stopCreation() {
    // The dialog comes first because the seed can be written only once the experiment has a short
    // name. Food is added before the save, and only at time 0, so that the seed holds it.
    The_Manager->openSaveDialog();
    if (globalTime == 0)
        the_Species->addFood();
    if (The_Manager->saveFirstSituation()) {
        The_Manager->seedInHand = true;
        return true;
    }
    platform().showError("Experiment",
                         "The experiment has no short name yet, so its seed file was not "
                         "written. Name it with \"Change save settings\" before you rely on "
                         "its files.");
    return false;
}

} // namespace volmi
