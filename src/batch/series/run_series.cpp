#include "batch/series/run_series.h"

#include "batch/series/interruption.h"
#include "batch/experiment/manifest.h"
#include "batch/experiment/run_lock.h"
#include "batch/series/run_seeds.h"
#include "batch/experiment/series_options_file.h"
#include "batch/samples/sample_recorders.h"
#include "colony/adults/dino_queen_agent.h"
#include "colony/species/species.h"
#include "experiments/manager/environment_agents.h"
#include "experiments/manager/exp_manager.h"
#include "experiments/records/record_file.h"
#include "experiments/situation/restart_state.h"
#include "experiments/manager/settings_rules.h"
#include "experiments/situation/situation_state.h"
#include "foundations/random.h"
#include "foundations/text_utils.h"
#include "kernel/global_time.h"
#include "kernel/scheduler.h"
#include "kernel/simulation.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <regex>
#include <set>
#include <sstream>
#include <utility>

namespace volmi::batch {

bool hasEnded(const std::string& ended) {
    return ended == endedByDuration || ended == endedWithoutQueen || ended == endedAtCycleLimit;
}

namespace {

namespace fs = std::filesystem;

enum FileKind { predefinedFile = 1, seedFile = 2, simulationFile = 3 };

using ManifestRows = std::map<int, ManifestRow>;

std::string runName(int run) {
    return IntToPChar(run, 3);
}

// The data files the run wrote, each as it is now that the run has ended.
std::vector<RecordedFile> writtenFiles(const TExpManager& manager, const fs::path& directory) {
    std::vector<RecordedFile> files;
    for (int kind = sv_demography; kind <= sv_max; ++kind) {
        if (!manager.toSave[kind].existing)
            continue;
        const std::string name = manager.toSave[kind].dataFile.filename().string();
        if (std::optional<RecordedFile> file = recordOf(directory, name))
            files.push_back(*file);
    }
    return files;
}

void applyOverrides(TExpManager& manager, const SeriesOptions& options) {
    if (options.duration)
        manager.expDuration = *options.duration;
    if (options.kinds.empty())
        return;
    for (int kind = sv_fileOut; kind <= sv_max; ++kind)
        manager.toSave[kind].existing = false;
    for (const KindOverride& k : options.kinds) {
        manager.toSave[k.kind].existing = k.frequency > 0;
        if (k.frequency > 0)
            manager.toSave[k.kind].frequency = k.frequency;
    }
}

// The comment of a seed whose runs or duration are not those of the file it
// came from, which its comment may describe: it says what they are.
std::string seriesComment(const std::string& comment, int runs, long duration) {
    const std::string note = " [" + countOf(runs, "run") + ' ' +
                             (duration == -1 ? "until the queen's death"
                                             : "of " + std::to_string(duration) + " cycles") +
                             "]";
    const std::size_t room = ExperimentSettings::readLimit(ExperimentSettings::id_Comment);
    return comment.substr(0, room > note.size() ? room - note.size() : 0) + note;
}

// Loads a situation file into a fresh manager, as the first step of a run;
// its agents from `agentsFile` when one is given.
bool loadStart(const fs::path& file, BatchError& error, const fs::path& agentsFile = {}) {
    The_Manager = std::make_unique<TExpManager>();
    The_Manager->toSave[sv_fileOut].dataFile = file;
    The_Manager->agentsFile = agentsFile;
    LoadError failure;
    if (The_Manager->loadSituation(&failure))
        return true;
    if (const int signal = stopSignal(); signal != 0) {
        error = {128 + signal, "signal " + std::to_string(signal) + " stopped the loading of " +
                                   file.string()};
        return false;
    }
    error = {exitUnreadable, failure.message()};
    return false;
}

// ---- the experiment: the folder the file lies in ----

// A seed or simulation file belongs to the experiment whose folder holds
// it: exp/NAME/, or exp/NAME/pNNN/ for a point of the sweep NAME.
bool placeInItsFolder(SeriesPlan& plan, BatchError& error) {
    const std::string given = plan.options.situation.string();
    std::error_code ignored;
    const fs::path folder = fs::weakly_canonical(plan.options.situation, ignored).parent_path();
    const bool point = isPointFolder(folder);
    const fs::path experiment = point ? folder.parent_path() : folder;
    const std::string name = experiment.filename().string();
    if (!isSafeName(name) ||
        experiment.parent_path() != fs::weakly_canonical(TExpManager::expDir(), ignored)) {
        error = {exitUsage, given + ": a seed or simulation file runs in the folder of its "
                                    "experiment, exp/NAME/ in the program directory (exp/NAME/"
                                    "pNNN/ for a point of a sweep), NAME being 1 to 8 characters"};
        return false;
    }
    plan.shortName = name;
    plan.name = point ? name + "/" + folder.filename().string() : name;
    plan.directory = TExpManager::expDir() / plan.name;
    if (!plan.options.name.empty() && plan.options.name != plan.name) {
        error = {exitUsage, "--name names an experiment made from a predefined file; " + given +
                                " belongs to the experiment " + plan.name};
        return false;
    }
    return true;
}

// A predefined experiment becomes a new experiment named by --name.
bool namePredefined(SeriesPlan& plan, BatchError& error) {
    const SeriesOptions& options = plan.options;
    if (!isSafeName(options.name)) {
        error = {exitUsage, "a predefined experiment needs --name: a short name of 1 to 8 "
                            "characters without separators"};
        return false;
    }
    plan.name = plan.shortName = options.name;
    plan.directory = TExpManager::expDir() / options.name;
    return true;
}

// Whether the folder holds nothing but the lock of its manifest: one being
// made by another process that runs the same predefined file.
bool isNewFolder(const fs::path& folder) {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored))
        if (entry.path().filename() != "manifest.lock")
            return false;
    return true;
}

// The new experiment's folder and seed, as the settings dialog and the end
// of agent placement make them. Going on with its series (--resume, or a
// job array's --run K) keeps the seed written the first time. Under the
// experiment's lock: the tasks of a job array started at once write the
// seed once, and the others find it whole.
bool makeExperimentFromPredefined(SeriesPlan& plan, BatchError& error) {
    const SeriesOptions& options = plan.options;
    std::error_code made;
    fs::create_directories(plan.directory, made);
    if (made) {
        error = {exitWriteError, plan.directory.string() + ": " + made.message()};
        return false;
    }
    ManifestLock turn(plan.directory);
    if (!turn.held(error))
        return false;
    const bool goesOn = options.resume || options.onlyRun;
    if (goesOn && fs::exists(plan.directory / "seed.exp"))
        return true;
    if (!isNewFolder(plan.directory) && !options.overwrite) {
        error = {exitUsage, "the experiment " + options.name +
                                " already exists; use --resume to go on with its series, or "
                                "--overwrite to write its seed again"};
        return false;
    }
    return seedMayChange(plan.directory, options.name, error) &&
           writeSeed(plan.directory, options.name, options, error);
}

// ---- the runs of the series ----

// A run has been run when its simulation file holds a later cycle than its
// start, or the manifest lists it.
bool hasRun(const fs::path& directory, int run, const ManifestRows& rows) {
    const fs::path simulation = directory / TExpManager::runFileName(sv_fileOut, run);
    return rows.count(run) > 0 ||
           (fs::exists(simulation) && The_Manager->getExpGlobalTime(simulation) > 0);
}

bool planFromSeed(SeriesPlan& plan, const ManifestRows& rows, BatchError& error) {
    const SeriesOptions& options = plan.options;
    const int count = seriesRunCount(options, error);
    if (count < 1)
        return false;
    plan.runCount = count;
    for (int run = 1; run <= count; ++run)
        plan.runs.push_back(run);
    if (options.onlyRun) {
        if (*options.onlyRun > count) {
            error = {exitUsage,
                     "run " + std::to_string(*options.onlyRun) + " is not a run of the series"};
            return false;
        }
        plan.runs = {*options.onlyRun};
    }
    if (options.resume) {
        std::vector<int> toRun;
        for (int run : plan.runs) {
            const auto row = rows.find(run);
            (row != rows.end() && hasEnded(row->second.ended) ? plan.skipped : toRun)
                .push_back(run);
        }
        plan.runs = toRun;
        return true;
    }
    if (options.overwrite)
        return true;
    for (int run : plan.runs) {
        if (hasRun(plan.directory, run, rows)) {
            error = {exitUsage, "run " + runName(run) + " of " + plan.name +
                                    " has been run already; use --resume to run only the runs "
                                    "that have not ended, or --overwrite to run them all again"};
            return false;
        }
    }
    return true;
}

// A simulation file goes on with its own run from its snapshot, until the
// experiment's end, unless that run has ended.
bool planRestart(SeriesPlan& plan, const ManifestRows& rows, BatchError& error) {
    const SeriesOptions& options = plan.options;
    const TExpManager& manager = *The_Manager;
    const int run = manager.currentExpIndex;
    const std::string snapshot = TExpManager::runFileName(sv_fileOut, run);
    if (run < 1 || options.situation.filename() != snapshot) {
        error = {exitUnreadable, options.situation.string() + ": the file holds run " +
                                     std::to_string(run) + ", whose snapshot is " + snapshot};
        return false;
    }
    if (options.runs || (options.onlyRun && *options.onlyRun != run)) {
        error = {exitUsage, "a simulation file goes on with its own run, run " + runName(run) +
                                "; --runs and --run do not apply"};
        return false;
    }
    const long duration = options.duration.value_or(manager.expDuration);
    const auto row = rows.find(run);
    const bool ended = (row != rows.end() && (row->second.ended == endedByDuration ||
                                              row->second.ended == endedWithoutQueen)) ||
                       (duration != -1 ? globalTime >= duration : !The_Simulation->hasQueen());
    if (ended) {
        error = {exitUsage, "run " + runName(run) + " of " + plan.name +
                                " has ended; to run it again from the seed: run " +
                                (plan.directory / "seed.exp").string() + " --run " +
                                std::to_string(run) + " --overwrite"};
        return false;
    }
    plan.restart = true;
    plan.restartCycle = globalTime;
    plan.runs = {run};
    return true;
}

// A series that goes on (a resume, a restart) keeps the series seed of the
// runs it goes on from: the manifest's, when no seed was given.
bool keepSeriesSeed(SeriesPlan& plan, const ManifestRows& rows, BatchError& error) {
    if (!plan.options.resume && !plan.restart)
        return true;
    std::set<std::uint64_t> recorded;
    for (const auto& [run, row] : rows)
        if (row.seriesSeed)
            recorded.insert(*row.seriesSeed);
    if (recorded.empty())
        return true;
    if (plan.options.seedFromClock && recorded.size() == 1) {
        plan.options.seed = *recorded.begin();
        return true;
    }
    if (!plan.options.seedFromClock && recorded.count(plan.options.seed) > 0)
        return true;
    error = {exitUsage, "the runs of " + plan.name + " come from the series seed " +
                            seedList(recorded) + "; go on with --seed and one of them"};
    return false;
}

// ---- the options that define the series ----

// The runs write into the experiment's folder: one that this user cannot
// write into is refused before anything is written.
bool canWriteInto(const fs::path& folder, BatchError& error) {
    if (access(folder.c_str(), W_OK | X_OK) == 0)
        return true;
    error = {exitWriteError,
             folder.string() + ": " + std::strerror(errno) + " (the runs write their files there)"};
    return false;
}

// A series run again whole (--overwrite without --run) starts anew.
bool startsAnew(const SeriesOptions& options, int kind) {
    return options.overwrite && !options.onlyRun && kind != simulationFile;
}

// Takes the options kept in the experiment's folder that are not given, and
// refuses those given that contradict them, or a removal the runs cannot make.
bool adoptSeriesOptions(SeriesPlan& plan, int kind, std::optional<KeptSeries>& kept,
                        BatchError& error) {
    SeriesOptions& options = plan.options;
    if (!startsAnew(options, kind) && !readKeptSeries(plan.directory, kept, error))
        return false;
    const long duration = options.duration.value_or(The_Manager->expDuration);
    if (!adoptKeptSeries(options, kept, duration, kind == simulationFile, plan.name,
                         plan.directory, error))
        return false;
    std::string problem;
    if (options.removal && !workersHaveTask(*options.removal, problem)) {
        error = {exitUsage, problem};
        return false;
    }
    return true;
}

// Keeps the options of the planned series, its series seed among them, before
// any of its runs starts. Under the experiment's lock: the first task of a job
// array keeps the seed it drew, and the others, which found no options kept
// when they read them, take it.
bool keepSeriesOptions(SeriesPlan& plan, int kind, std::optional<KeptSeries> kept,
                       BatchError& error) {
    SeriesOptions& options = plan.options;
    const bool restart = kind == simulationFile;
    ManifestLock turn(plan.directory);
    if (!turn.held(error))
        return false;
    if (!kept && !startsAnew(options, kind) &&
        !(readKeptSeries(plan.directory, kept, error) &&
          adoptKeptSeries(options, kept, options.duration.value_or(The_Manager->expDuration),
                          restart, plan.name, plan.directory, error)))
        return false;
    const int runs = restart ? (kept ? kept->runs : std::max(The_Manager->expRepeat, 1))
                             : seriesRunCount(options, error);
    if (runs < 1)
        return false;
    const KeptSeries now = keptSeriesOf(options, runs, kept);
    return now == kept || writeKeptSeries(plan.directory, now, error);
}

// ---- changes to the seed (--set) ----

// simul003.exp, demograp.003, ...: a file of some run.
bool isRunFile(const std::string& name) {
    static const std::regex runFile("simul[0-9]{3,}\\.exp|[A-Za-z]+\\.[0-9]{3,}");
    return std::regex_match(name, runFile);
}

// Whether a file of a run holds what the run made: a snapshot later than its
// start, or a record after a data file's prolog (whose lines begin with /).
// The files that making an experiment writes for its first run hold none.
bool holdsRecords(const fs::path& file) {
    if (file.extension() == ".exp") {
        // The preview of a file's time sets the clock of the situation in hand.
        const long now = globalTime;
        const long time = The_Manager->getExpGlobalTime(file);
        globalTime = now;
        return time != 0;
    }
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line != "\r" && line.front() != '/')
            return true;
    return false;
}

// Whether a run of the experiment has left a manifest row or a file that
// holds what it made.
bool hasRuns(const fs::path& directory, const ManifestRows& rows) {
    if (!rows.empty())
        return true;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(directory, ignored))
        if (isRunFile(entry.path().filename().string()) && holdsRecords(entry.path()))
            return true;
    return false;
}

// Refuses changes that cannot be made, before anything is written.
bool checkChanges(const SeriesPlan& plan, int kind, BatchError& error) {
    if (plan.options.changes.empty())
        return true;
    if (kind == simulationFile) {
        error = {exitUsage, "--set changes the seed of an experiment; a simulation file goes on "
                            "with its run as it is"};
        return false;
    }
    for (const SpeciesChange& change : plan.options.changes)
        if (const std::string problem = checkChange(*the_Species, change); !problem.empty()) {
            error = {exitUsage, "--set: " + problem};
            return false;
        }
    return true;
}

// Makes the changes to the experiment's seed when they change it. Under the
// experiment's lock: processes of a job array given the same changes write
// the seed once, and the others find it changed.
bool changeSeed(const SeriesPlan& plan, const ManifestRows& rows, const fs::path& seed,
                BatchError& error) {
    ManifestLock turn(plan.directory);
    if (!turn.held(error))
        return false;
    bool changed = false;
    std::string problem;
    if (!loadStart(seed, error))
        return false;
    if (!applyChanges(plan.options.changes, changed, problem)) {
        error = {exitUsage, "--set: " + problem};
        return false;
    }
    if (!changed)
        return true;
    if (hasRuns(plan.directory, rows) && !(plan.options.overwrite && !plan.options.onlyRun)) {
        error = {exitUsage, "--set would change the seed of " + plan.name +
                                ", whose runs were made from it as it is; use --overwrite "
                                "(without --run) to change it and run the whole series again"};
        return false;
    }
    if (!seedMayChange(plan.directory, plan.name, error))
        return false;
    errno = 0;
    if (The_Manager->saveSituation())
        return true;
    error = {exitWriteError, seed.string() + ": " + systemReason()};
    return false;
}

// ---- one run ----

// The files an earlier try of a run left: its snapshot and its state, every
// kind's data file, and what a save cut short left of them. A directory in a file's
// place stays, and the run says that it cannot write there.
void removeRunFiles(const fs::path& directory, int run) {
    std::vector<fs::path> files;
    for (int kind = sv_fileOut; kind <= sv_max; ++kind)
        files.push_back(directory / TExpManager::runFileName(kind, run));
    files.push_back(restartStateFileOf(files.front()));
    for (const fs::path& file : files) {
        fs::path temporary = file;
        temporary += ".tmp";
        for (const fs::path& f : {file, temporary}) {
            std::error_code ignored;
            if (!fs::is_directory(f, ignored))
                fs::remove(f, ignored);
        }
    }
    removeSampleFiles(directory, run);
}

void readHierarchy(RunSummary& summary) {
    long shortest = 0, longest = 0;
    for (Agent* agent : The_Scheduler->activeAgents) {
        auto* queen = dynamic_cast<DinoQueenAgent*>(agent);
        if (!queen || queen->isDead)
            continue;
        if (queen->isFecondated)
            ++summary.fecondated;
        const long interval = queen->layEggsInterval;
        shortest = shortest == 0 ? interval : std::min(shortest, interval);
        longest = std::max(longest, interval);
    }
    if (shortest > 0)
        summary.intervalSpread = static_cast<double>(longest) / shortest;
}

void warnOfInexactRestart(const std::string& problem) {
    std::cerr << "volmi-batch: warning: " << problem
              << "; the run goes on from what the snapshot holds, and its files will not be "
                 "those of the run it continues\n";
}

// A snapshot goes on as its run would have gone on with the state beside
// it; without one, from what the snapshot holds, which differs. Answers the
// file its agents come from: the state's, whose numbers are exact.
fs::path agentsOfSnapshot(const fs::path& snapshot) {
    std::string problem;
    if (hasRestartState(snapshot, problem))
        return restartStateFileOf(snapshot);
    warnOfInexactRestart(problem);
    return {};
}

void goOnFromSnapshot(const fs::path& snapshot) {
    std::string problem;
    if (!The_Manager->agentsFile.empty() && !takeUpRestartState(snapshot, problem))
        warnOfInexactRestart(problem);
}

// Runs cycles until the run ends, a write fails, a signal asks to stop or
// the cycle limit is reached; answers which.
std::string runCycles(const SeriesOptions& options, TExpManager& manager,
                      const std::function<void(long)>& onCycle) {
    bool ended = false;
    manager.runEndedHook = [&ended] { ended = true; };
    std::optional<SpecialistRemover> remover;
    if (options.removal)
        remover.emplace(*options.removal);
    SampleRecorders samples(options.samples, manager);
    while (!ended && !manager.writeFailure && stopSignal() == 0 &&
           !(options.maxCycles && globalTime >= *options.maxCycles)) {
        The_Simulation->run();
        samples.afterCycle();
        if (remover)
            remover->afterCycle();
        if (onCycle)
            onCycle(globalTime);
    }
    manager.runEndedHook = nullptr;
    if (manager.writeFailure)
        return endedByWriteError;
    if (ended)
        return manager.expDuration != -1 && globalTime >= manager.expDuration ? endedByDuration
                                                                              : endedWithoutQueen;
    return stopSignal() != 0 ? endedByInterruption : endedAtCycleLimit;
}

// A finite series counts its runs down as it goes: the situation files of
// run r say how many of the seed's runs are left with it, as the desktop
// program's do, so that the window going on from one ends the series where
// the seed ends it.
void countRunsLeft(TExpManager& manager, int run) {
    if (manager.expRepeat > 0 && manager.incrementExpIndex)
        manager.expRepeat = std::max(manager.expRepeat - (run - 1), 0);
}

std::optional<RunSummary> runInItsFiles(const SeriesPlan& plan, int run, BatchError& error,
                                        const std::function<void(long)>& onCycle) {
    RunSummary summary;
    summary.run = run;
    summary.seriesSeed = plan.options.seed;
    summary.seed = runSeed(plan.options.seed, run);
    // Everything a run draws comes after this: its files do not depend on
    // what ran before it in this process.
    setRandomSeed(plan.restart ? restartSeed(plan.options.seed, run, plan.restartCycle)
                               : summary.seed);
    fecondationTime = 0;
    // A run loads whole, so that a signal meanwhile stops it after loading
    // with its files and manifest row as at any other cycle; the plan's own
    // load before it stops at once.
    const std::function<bool()> keptStop = std::exchange(stopLoading, nullptr);
    const bool loaded = plan.restart ? loadStart(plan.options.situation, error,
                                                 agentsOfSnapshot(plan.options.situation))
                                     : loadStart(plan.seedFile, error);
    stopLoading = keptStop;
    if (!loaded)
        return std::nullopt;
    // Until the run ends, the manifest says nothing of its files.
    forgetInManifest(plan.directory, run);
    if (!plan.restart)
        removeRunFiles(plan.directory, run);
    addEnvirAgents();
    TExpManager& manager = *The_Manager;
    applyOverrides(manager, plan.options);
    countRunsLeft(manager, run);
    manager.expShortName = plan.shortName;
    manager.currentExpIndex = run;
    // A run from the seed starts its files afresh; a run going on from its
    // snapshot appends to them, from the snapshot's cycle on.
    manager.rewriteFiles = !plan.restart;
    manager.assignOrCreateFilesIn(plan.directory);
    manager.rewriteFiles = false;
    if (plan.restart)
        manager.cutRecordsAfter(globalTime);
    manager.informScheduler();
    if (plan.restart)
        goOnFromSnapshot(plan.options.situation);
    summary.reason = runCycles(plan.options, manager, onCycle);
    if (manager.writeFailure)
        summary.failure = manager.writeFailure->message();
    manager.closeDataFiles();
    summary.cycles = globalTime;
    The_Scheduler->countActiveAgents(summary.queens, summary.workers, summary.cocoons,
                                     summary.larvae, summary.eggs);
    summary.checksums = seedChecksums(plan.seedFile).value_or(SeedChecksums{});
    readHierarchy(summary);
    if (manager.toSave[sv_taskWeight].existing)
        summary.taskFrequencyFile = manager.toSave[sv_taskWeight].dataFile;
    summary.files = writtenFiles(manager, plan.directory);
    return summary;
}

} // namespace

std::optional<SeriesPlan> planSeries(const SeriesOptions& options, BatchError& error) {
    SeriesPlan plan;
    plan.options = options;
    if (!loadStart(options.situation, error))
        return std::nullopt;
    const int kind = The_Manager->typeOfFile;
    // The options the series was started with come before its seed, which a
    // predefined file's experiment writes with them.
    std::optional<KeptSeries> kept;
    const bool placed =
        checkChanges(plan, kind, error) &&
        (kind == predefinedFile ? namePredefined(plan, error) : placeInItsFolder(plan, error)) &&
        adoptSeriesOptions(plan, kind, kept, error) &&
        (kind != predefinedFile || makeExperimentFromPredefined(plan, error));
    plan.seedFile = kind == seedFile ? options.situation : plan.directory / "seed.exp";
    const ManifestRows rows = placed ? readManifest(plan.directory) : ManifestRows{};
    const bool changed =
        placed && (options.changes.empty() || changeSeed(plan, rows, plan.seedFile, error));
    const bool planned = changed && (kind == simulationFile ? planRestart(plan, rows, error)
                                                 : planFromSeed(plan, rows, error));
    if (planned)
        removeStaleLocks(plan.directory);
    const bool ready = planned && canWriteInto(plan.directory, error) &&
                       keepSeriesSeed(plan, rows, error) &&
                       keepSeriesOptions(plan, kind, kept, error) &&
                       lockRuns(plan.directory, plan.runs, error);
    destroySimulation();
    if (!ready)
        return std::nullopt;
    return plan;
}

std::optional<RunSummary> runOne(const SeriesPlan& plan, int run, BatchError& error,
                                 const std::function<void(long)>& onCycle) {
    std::optional<RunSummary> summary = runInItsFiles(plan, run, error, onCycle);
    std::string problem;
    if (summary && !recordInManifest(plan.directory, {*summary}, &problem) &&
        summary->failure.empty())
        summary->failure = problem;
    unlockRun(plan.directory, run);
    return summary;
}

void releaseRuns(const SeriesPlan& plan) {
    for (int run : plan.runs)
        unlockRun(plan.directory, run);
}

int seriesRunCount(const SeriesOptions& options, BatchError& error) {
    const int repeat = The_Manager->expRepeat;
    if (!options.runs && repeat < 0) {
        error = {exitUsage,
                 "the experiment repeats endlessly; give the number of runs with --runs"};
        return 0;
    }
    // Runs that keep one number write over each other's files, and each
    // starts from the same seed: the series is its first run.
    if (!The_Manager->incrementExpIndex)
        return 1;
    return options.runs ? *options.runs : std::max(repeat, 1);
}

bool seedMayChange(const fs::path& folder, const std::string& name, BatchError& error) {
    const std::string busy = runInProgress(folder);
    if (busy.empty())
        return true;
    error = {exitUsage, "the seed of " + name + " stays as it is: " + busy};
    return false;
}

std::string seedList(const std::set<std::uint64_t>& seeds) {
    std::string list;
    for (std::uint64_t seed : seeds)
        list += (list.empty() ? "" : ", ") + std::to_string(seed);
    return list;
}

bool writeSeed(const fs::path& folder, const std::string& shortName, const SeriesOptions& options,
               BatchError& error) {
    TExpManager& manager = *The_Manager;
    std::error_code made;
    fs::create_directories(folder, made);
    manager.expShortName = shortName;
    manager.directory = folder;
    const long duration = manager.expDuration;
    const int repeat = manager.expRepeat;
    applyOverrides(manager, options);
    if (options.runs)
        manager.expRepeat = *options.runs;
    if (manager.expDuration != duration || manager.expRepeat != repeat)
        manager.expComment = seriesComment(manager.expComment, manager.expRepeat,
                                           manager.expDuration);
    manager.rewriteFiles = true;
    errno = 0;
    const bool written = !made && manager.saveFirstSituation();
    manager.rewriteFiles = false;
    if (!written)
        error = {exitWriteError,
                 (folder / "seed.exp").string() + ": " + (made ? made.message() : systemReason())};
    return written;
}

bool loadSituationFile(const fs::path& file, BatchError& error) {
    return loadStart(file, error);
}

int reportFailure(const BatchError& error, std::ostream& err) {
    err << "volmi-batch: " << printable(error.message) << '\n';
    return error.status;
}

bool isPointFolder(const fs::path& folder) {
    static const std::regex pointName("p[0-9]{3,}");
    return std::regex_match(folder.filename().string(), pointName);
}

} // namespace volmi::batch
