/*
 * Plans the runs of an experiment's series and carries them out one at a time. planSeries loads
 * the starting file, makes an experiment of it if it is a predefined one, and settles the
 * directory, the seed file and the run numbers; runOne takes that plan and loads the situation
 * again for its run, simulates it to its end and sums it up. Both work through the global manager,
 * scheduler and simulation, which loadStart sets up anew, so one process can hold only one run at
 * a time.
 */
#include "batch/run_series.h"

#include "batch/run_seeds.h"
#include "colony/dino_queen_agent.h"
#include "colony/species.h"
#include "experiments/environment_agents.h"
#include "experiments/exp_manager.h"
#include "experiments/situation_state.h"
#include "foundations/random.h"
#include "foundations/text_utils.h"
#include "foundations/trace.h"
#include "kernel/global_time.h"
#include "kernel/scheduler.h"
#include "kernel/simulation.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace volmi::batch {

namespace {

namespace fs = std::filesystem;

enum FileKind { predefinedFile = 1, seedFile = 2, simulationFile = 3 };

// FNV-1a over the species block as a situation file holds it.
std::string speciesChecksum() {
    std::ostringstream block;
    the_Species->fileOut(block);
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : block.str()) hash = (hash ^ c) * 0x100000001b3ull;
    std::ostringstream hex;
    hex << std::hex;
    // The width holds for the next output only, so it is set just before the hash; with the fill
    // it keeps leading zeros and thus 16 digits.
    hex.width(16);
    hex.fill('0');
    hex << hash;
    return hex.str();
}

// Called after each load, since the values read from the file would otherwise replace the options.
// The kinds given replace the file's whole choice: all are switched off first, then those with a
// frequency above 0 switched on. When a kind is named twice the later one decides whether it is
// recorded. `kind` indexes toSave directly, so it must be one of its kinds.
void applyOverrides(TExpManager& manager, const SeriesOptions& options) {
    if (options.duration) manager.expDuration = *options.duration;
    if (options.kinds.empty()) return;
    for (int kind = sv_fileOut; kind <= sv_max; ++kind) manager.toSave[kind].existing = false;
    for (const KindOverride& k : options.kinds) {
        manager.toSave[k.kind].existing = k.frequency > 0;
        if (k.frequency > 0) manager.toSave[k.kind].frequency = k.frequency;
    }
}

// Loads a situation file into a fresh manager, as the first step of a run.
bool loadStart(const fs::path& file, BatchError& error) {
    // The old manager is destroyed here, so references to it or its members must not be kept
    // across a load.
    The_Manager = std::make_unique<TExpManager>();
    The_Manager->toSave[sv_fileOut].dataFile = file;
    LoadError failure;
    if (The_Manager->loadSituation(&failure)) return true;
    error = {3, failure.message()};
    return false;
}

// A predefined experiment becomes a new experiment: its name, its files and
// its seed, as the settings dialog and the end of agent placement make them.
bool makeExperimentFromPredefined(const SeriesOptions& options, BatchError& error) {
    if (!isSafeName(options.name)) {
        error = {2, "a predefined experiment needs --name: a short name of 1 to 8 characters "
                    "without separators"};
        return false;
    }
    if (The_Manager->alreadyExistingExp(options.name) && !options.overwrite) {
        error = {2, "the experiment " + options.name + " already exists; use --overwrite"};
        return false;
    }
    The_Manager->expShortName = options.name;
    // The name and the overrides must be in place before the files are made and the first
    // situation is saved from this manager.
    applyOverrides(*The_Manager, options);
    // Set only while the files are made; the first situation is not saved when that fails.
    The_Manager->rewriteFiles = true;
    const bool written = The_Manager->assignOrCreateFiles() && The_Manager->saveFirstSituation();
    The_Manager->rewriteFiles = false;
    if (!written) error = {3, "the experiment's files cannot be written in " +
                                  The_Manager->directory.string()};
    return written;
}

// A run has been run when its simulation file holds a later cycle than its
// start, or the manifest lists it.
bool hasRun(const fs::path& directory, int run) {
    const fs::path simulation = directory / ("simul" + IntToPChar(run, 3) + ".exp");
    // A simulation file still at cycle 0 does not count as a run. The manager must be loaded, as
    // it reads the file's time.
    if (fs::exists(simulation) && The_Manager->getExpGlobalTime(simulation) > 0) return true;
    std::ifstream manifest(directory / "manifest.csv", std::ios::binary);
    std::string line;
    // The comma keeps run 1 from matching the row of run 12. Without a manifest no line is read
    // and the answer is false.
    const std::string prefix = std::to_string(run) + ",";
    while (std::getline(manifest, line))
        if (line.rfind(prefix, 0) == 0) return true;
    return false;
}

void readHierarchy(RunSummary& summary) {
    long shortest = 0, longest = 0;
    for (Agent* agent : The_Scheduler->activeAgents) {
        auto* queen = dynamic_cast<DinoQueenAgent*>(agent);
        if (!queen || queen->isDead) continue;
        if (queen->isFecondated) ++summary.fecondated;
        const long interval = queen->layEggsInterval;
        // 0 stands for no queen seen yet. Living queens with intervals 40, 60 and 100 give a
        // spread of 100 / 40 = 2.5, a single one gives 1.
        shortest = shortest == 0 ? interval : std::min(shortest, interval);
        longest = std::max(longest, interval);
    }
    if (shortest > 0) summary.intervalSpread = static_cast<double>(longest) / shortest;
}

// The option goes before the file's own count, where 0 means one run and a negative number an
// endless series. That last case answers 0 with `error` filled in; a count below 1 from the option
// comes back as it is, and planSeries then supplies the message.
int runCount(const SeriesOptions& options, int expRepeat, BatchError& error) {
    if (options.runs) return *options.runs;
    if (expRepeat > 0) return expRepeat;
    if (expRepeat == 0) return 1;
    error = {2, "the experiment repeats endlessly; give the number of runs with --runs"};
    return 0;
}

} // namespace

std::optional<SeriesPlan> planSeries(const SeriesOptions& options, BatchError& error) {
    SeriesPlan plan;
    plan.options = options;
    if (!loadStart(options.situation, error)) return std::nullopt;
    // Read before a predefined file is turned into an experiment; the choices below rest on the
    // kind of the file given.
    const int kind = The_Manager->typeOfFile;
    if (kind == predefinedFile && !makeExperimentFromPredefined(options, error)) return std::nullopt;
    if (The_Manager->expShortName.empty() || !isSafeName(The_Manager->expShortName)) {
        error = {3, options.situation.string() + ": the file names no experiment directory"};
        return std::nullopt;
    }
    plan.directory = TExpManager::expDir() / The_Manager->expShortName;
    // Only a simulation file is resumed, under the run number it holds; the other kinds start at
    // run 1 from the seed.
    plan.firstFromSeed = kind != simulationFile;
    plan.seedFile = kind == seedFile ? options.situation : plan.directory / "seed.exp";
    plan.firstRun = plan.firstFromSeed ? 1 : The_Manager->currentExpIndex;
    const int count = runCount(options, The_Manager->expRepeat, error);
    if (count < 1) {
        if (error.message.empty()) error = {2, "the number of runs must be at least 1"};
        return std::nullopt;
    }
    const bool increment = The_Manager->incrementExpIndex;
    // From run 4 with a count of 3 this gives 4, 5, 6, or 4 three times when the file does not
    // increment the number.
    for (int i = 0; i < count; ++i) plan.runs.push_back(plan.firstRun + (increment ? i : 0));
    if (options.onlyRun) {
        // Looked for among the planned runs, so that a run done alone has a number, and thus a
        // seed, that it would have in the series.
        if (std::find(plan.runs.begin(), plan.runs.end(), *options.onlyRun) == plan.runs.end()) {
            error = {2, "run " + std::to_string(*options.onlyRun) + " is not a run of the series"};
            return std::nullopt;
        }
        plan.runs = {*options.onlyRun};
    }
    for (int run : plan.runs) {
        // A resumed first run is exempt from the check: it carries on files that are there
        // already.
        const bool fresh = plan.firstFromSeed || run != plan.firstRun;
        if (fresh && !options.overwrite && hasRun(plan.directory, run)) {
            error = {2, "run " + IntToPChar(run, 3) + " of " + The_Manager->expShortName +
                            " has been run already; use --overwrite to run it again"};
            return std::nullopt;
        }
    }
    // The plan holds copies of all it needs, so what was loaded for planning can go; runOne loads
    // its own.
    destroySimulation();
    return plan;
}

std::optional<RunSummary> runOne(const SeriesPlan& plan, int run, BatchError& error,
                                 const std::function<void(long)>& onCycle) {
    const bool fromSeed = plan.firstFromSeed || run != plan.firstRun;
    RunSummary summary;
    summary.run = run;
    summary.seed = runSeed(plan.options.seed, run);
    // Everything a run draws comes after this: its files do not depend on
    // what ran before it in this process.
    setRandomSeed(summary.seed);
    // A global that would otherwise keep its value from the run before in this process.
    fecondationTime = 0;
    if (!loadStart(fromSeed ? plan.seedFile : plan.options.situation, error)) return std::nullopt;
    addEnvirAgents();
    TExpManager& manager = *The_Manager;
    applyOverrides(manager, plan.options);
    manager.currentExpIndex = run;
    // A run from the seed starts its files afresh; a run resumed from its
    // simulation file appends to them.
    manager.rewriteFiles = fromSeed;
    const bool assigned = manager.assignOrCreateFiles();
    manager.rewriteFiles = false;
    if (!assigned) {
        error = {3, "the files of run " + manager.runNumber() + " cannot be written"};
        return std::nullopt;
    }
    manager.informScheduler();
    bool ended = false;
    // The hook refers to the local `ended`, so it is taken off before the function returns.
    manager.runEndedHook = [&ended] { ended = true; };
    summary.reason = "cycle limit";
    while (!ended) {
        The_Simulation->run();
        if (onCycle) onCycle(globalTime);
        // Tested after the step, so even a limit already reached lets one step through. The limit
        // is compared with the simulation's time, not with the cycles done here, which matters for
        // a resumed run.
        if (plan.options.maxCycles && globalTime >= *plan.options.maxCycles) break;
    }
    // A run that ends by itself on the very cycle of the limit gets its own reason, not the
    // limit's. With a duration of 500, an end at 500 is "duration" and one at 320 "no queen"; -1
    // means no duration, which leaves "no queen".
    if (ended) summary.reason = manager.expDuration != -1 && globalTime >= manager.expDuration
                                    ? "duration"
                                    : "no queen";
    summary.cycles = globalTime;
    The_Scheduler->countActiveAgents(summary.queens, summary.workers, summary.cocoons,
                                     summary.larvae, summary.eggs);
    summary.speciesChecksum = speciesChecksum();
    readHierarchy(summary);
    if (manager.toSave[sv_taskWeight].existing)
        summary.taskFrequencyFile = manager.toSave[sv_taskWeight].dataFile;
    manager.runEndedHook = nullptr;
    return summary;
}

} // namespace volmi::batch
