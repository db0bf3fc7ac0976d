// volmi-batch: runs Volmi experiments without a window.
//
//   volmi-batch run FILE [--seed S] [--jobs J] [--run K] [--runs N] ...
//   volmi-batch create --species S --nest N --name NAME [--place P ...] ...
//
// Doubtful lines of species files (a value that is not a number, a name no
// class reads) are warned about on the error stream; with --strict they are
// errors. Exit status: see exitStatuses below.
#include "batch/create_experiment.h"
#include "batch/interruption.h"
#include "batch/labour_division.h"
#include "batch/parallel_runs.h"
#include "batch/progress.h"
#include "batch/run_series.h"
#include "batch/species_warnings.h"
#include "batch/summary.h"
#include "colony/species.h"
#include "experiments/exp_manager.h"
#include "experiments/situation_state.h"
#include "foundations/random.h"
#include "foundations/trace.h"
#include "kernel/simulation.h"
#include "kernel/stimulus.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <map>

namespace volmi::batch {
namespace {

constexpr int usageError = 2;

const char* const exitStatuses =
    "Exit status: 0 when all went well; 2 for a usage error or a refusal (runs that were run "
    "already, a run that another process is running); 3 for an input file that could not be "
    "read; 4 when a file could not be written (the run stops, its manifest row says "
    "\"write error\"); 130 after SIGINT (Ctrl-C) and 143 after SIGTERM, which stop the runs "
    "in hand (their manifest rows say \"interrupted\"; go on with --resume).";

const std::map<std::string, int> kindNames = {
    {"situation", sv_fileOut},     {"demography", sv_demography}, {"position", sv_position},
    {"currtask", sv_currentTask},  {"taskfreq", sv_taskWeight},   {"hierarchy", sv_hierarchy},
    {"history", sv_history}};

// "demography=1000,position=50": the kinds to record and their frequencies.
bool parseKinds(const std::string& text, std::vector<KindOverride>& kinds) {
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        const auto equals = item.find('=');
        const auto kind = kindNames.find(item.substr(0, equals));
        if (equals == std::string::npos || kind == kindNames.end()) return false;
        try {
            const long frequency = std::stol(item.substr(equals + 1));
            if (frequency < 1) return false;
            kinds.push_back({kind->second, frequency});
        } catch (const std::exception&) {
            return false;
        }
    }
    return !kinds.empty();
}

int fail(const BatchError& error) {
    std::cerr << "volmi-batch: " << error.message << '\n';
    return error.status;
}

void startProgram(const std::filesystem::path& programDir, std::optional<std::uint64_t> seed,
                  std::uint64_t& used) {
    startTrace(programDir);
    initDefaultStimulus();
    // The manager makes an experiment's own directory inside exp/.
    std::error_code ignored;
    std::filesystem::create_directories(TExpManager::expDir(), ignored);
    used = seed ? *seed : seedRandomFromTime();
    setRandomSeed(used);
}

void reportLabour(const std::vector<RunSummary>& summaries) {
    LabourCounts series;
    int offset = 0;
    for (const RunSummary& s : summaries) {
        if (s.taskFrequencyFile.empty()) continue;
        std::optional<LabourCounts> counts = readTaskFrequencies(s.taskFrequencyFile, s.cycles / 10);
        if (!counts) continue;
        printLabour(std::cout, "run " + std::to_string(s.run), labourIndices(*counts));
        pool(series, *counts, offset);
        offset += 1000;
    }
    if (offset > 1000) printLabour(std::cout, "series", labourIndices(series));
}

// Runs the plan's runs one after the other in this process; a signal that
// asks to stop ends the run in hand and starts no other.
std::optional<std::vector<RunSummary>> runHere(const SeriesPlan& plan, Progress& progress,
                                               BatchError& error) {
    std::vector<RunSummary> summaries;
    for (int run : plan.runs) {
        if (stopSignal() != 0)
            break;
        progress.runStarted(run);
        auto summary = runOne(plan, run, error, [&](long cycle) { progress.runCycle(run, cycle); });
        if (!summary)
            return std::nullopt;
        summaries.push_back(*summary);
        progress.runEnded(*summary);
    }
    return summaries;
}

// Says what stopped runs before their end, and answers the exit status.
int reportEnd(const SeriesPlan& plan, const std::vector<RunSummary>& summaries) {
    int status = exitOk;
    std::string interrupted;
    for (const RunSummary& s : summaries) {
        if (s.reason == endedByInterruption)
            interrupted += " " + std::to_string(s.run);
        if (s.failure.empty())
            continue;
        std::cerr << "volmi-batch: run " << s.run << " of " << plan.name
                  << " stopped: " << s.failure << '\n';
        status = exitWriteError;
    }
    if (stopSignal() == 0)
        return status;
    std::cerr << "volmi-batch: interrupted by signal " << stopSignal()
              << "; runs stopped:" << (interrupted.empty() ? " none" : interrupted)
              << " (\"interrupted\" in the manifest); run the same command with --resume to "
                 "complete the series\n";
    return 128 + stopSignal();
}

int runSeries(SeriesOptions options, std::optional<std::uint64_t> seed, int jobs, bool quiet) {
    setUpSignals();
    startProgram(options.programDir, seed, options.seed);
    options.seedFromClock = !seed;
    BatchError error;
    std::optional<SeriesPlan> plan = planSeries(options, error);
    if (!plan) return fail(error);
    printSpeciesWarnings(std::cerr, options.situation);
    if (plan->runs.empty()) {
        std::cout << "every run of " << plan->name << " has ended; nothing to run\n";
        return 0;
    }
    const long cycles = options.duration.value_or(The_Manager->expDuration);
    Progress progress(quiet, static_cast<int>(plan->runs.size()),
                      plan->restart ? plan->restartCycle : 0, cycles > 0 ? cycles : 0);
    auto summaries = jobs > 1 && plan->runs.size() > 1
                         ? runInProcesses(*plan, jobs, error, &progress)
                         : runHere(*plan, progress, error);
    progress.finish();
    releaseRuns(*plan);
    destroySimulation();
    if (!summaries)
        return fail(error);
    std::cout << "series seed " << plan->options.seed << ", experiment " << plan->directory.string()
              << '\n';
    printSummary(std::cout, *summaries);
    reportLabour(*summaries);
    return reportEnd(*plan, *summaries);
}

int create(CreateOptions options, const std::vector<std::string>& placements,
           std::optional<std::uint64_t> seed) {
    startProgram(options.programDir, seed, options.seed);
    for (const std::string& text : placements) {
        Placement p;
        if (!parsePlacement(text, p))
            return fail({usageError, "a placement reads like queen@5,7 or worker*40 or larva@3,3*6, not " + text});
        options.placements.push_back(p);
    }
    BatchError error;
    std::optional<std::filesystem::path> seedFile = createExperiment(options, error);
    destroySimulation();
    if (!seedFile) return fail(error);
    std::cout << "written: " << seedFile->string() << '\n';
    return 0;
}

int run(int argc, char** argv) {
    CLI::App app{"Volmi: ant colony experiments without a window"};
    app.require_subcommand(1);
    app.footer(exitStatuses);
    std::filesystem::path programDir = ".";
    app.add_option("--dir", programDir, "program directory (species/, nests/, private/, exp/)")
        ->check(CLI::ExistingDirectory);
    std::optional<std::uint64_t> seed;
    app.add_option("--seed", seed, "seed of the series: the same seed gives the same files");

    CLI::App* runCommand = app.add_subcommand("run", "run the series of a situation file");
    SeriesOptions series;
    int jobs = 1;
    std::string kinds;
    bool quiet = false;
    runCommand->add_option("file", series.situation, "seed, simulation or predefined file")
        ->required();
    runCommand->add_option("--jobs", jobs, "runs at once, each in its own process")->check(CLI::Range(1, 256));
    runCommand->add_option("--run", series.onlyRun, "only this run of the series")->check(CLI::PositiveNumber);
    runCommand->add_option("--runs", series.runs, "number of runs")->check(CLI::Range(1, 100000));
    runCommand->add_option("--duration", series.duration, "cycles per run; -1 until the queen's death")
        ->check(CLI::Range(-1L, 2000000000L));
    runCommand->add_option("--record", kinds, "kinds to record, e.g. demography=1000,taskfreq=5000");
    runCommand->add_option("--max-cycles", series.maxCycles, "stop a run at this cycle whatever happens")
        ->check(CLI::PositiveNumber);
    runCommand->add_option("--name", series.name, "short name for an experiment made from a predefined file");
    auto* overwrite = runCommand->add_flag("--overwrite", series.overwrite,
                                           "run again runs that have files already");
    runCommand
        ->add_flag("--resume", series.resume,
                   "run only the runs that have not ended (interrupted or missing)")
        ->excludes(overwrite);
    runCommand->add_flag("--quiet", quiet, "no progress on the error stream");
    runCommand->add_flag("--strict", speciesWarningsAreErrors,
                         "refuse a species block with doubtful lines instead of warning");

    CLI::App* createCommand = app.add_subcommand("create", "make an experiment and write its seed");
    CreateOptions creation;
    std::vector<std::string> placements;
    std::string createKinds;
    createCommand->add_option("--species", creation.species, "species file or name")->required();
    createCommand->add_option("--nest", creation.nest, "nest file or name")->required();
    createCommand->add_option("--name", creation.name, "short name (directory under exp/)")->required();
    createCommand->add_option("--long-name", creation.longName);
    createCommand->add_option("--comment", creation.comment);
    createCommand->add_option("--place", placements, "agents: queen@5,7 worker*40 larva@3,3*6");
    createCommand->add_option("--duration", creation.duration, "cycles per run; -1 until the queen's death")
        ->check(CLI::Range(-1L, 2000000000L));
    createCommand->add_option("--repeat", creation.repeat, "number of runs")->check(CLI::Range(0, 32767));
    createCommand->add_option("--record", createKinds, "kinds to record, e.g. demography=1000,taskfreq=5000");
    createCommand->add_flag("--polygyny", creation.polygyny, "the colony may hold several queens");
    createCommand->add_flag("--predefined", creation.predefined,
                            "save as a predefined experiment under private/ instead of a seed");
    createCommand->add_flag("--overwrite", creation.overwrite, "replace an experiment of that name");
    createCommand->add_flag("--strict", speciesWarningsAreErrors,
                            "refuse a species file with doubtful lines instead of warning");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int status = app.exit(e);
        return status == 0 ? 0 : usageError;
    }
    series.programDir = creation.programDir = programDir;
    if (runCommand->parsed()) {
        if (!kinds.empty() && !parseKinds(kinds, series.kinds))
            return fail({usageError, "--record takes kind=frequency items among situation, "
                                     "demography, position, currtask, taskfreq, hierarchy, history"});
        return runSeries(series, seed, jobs, quiet);
    }
    if (!createKinds.empty() && !parseKinds(createKinds, creation.kinds))
        return fail({usageError, "--record takes kind=frequency items among situation, "
                                 "demography, position, currtask, taskfreq, hierarchy, history"});
    return create(creation, placements, seed);
}

} // namespace
} // namespace volmi::batch

int main(int argc, char** argv) { return volmi::batch::run(argc, argv); }
