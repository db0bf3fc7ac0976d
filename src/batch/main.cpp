// volmi-batch: runs Volmi experiments without a window.
//
//   volmi-batch run FILE [--seed S] [--jobs J] [--run K] [--runs N] ...
//   volmi-batch create --species S --nest N --name NAME [--place P ...] ...
//   volmi-batch sweep FILE --set NAME=VALUES [--set ...] [--jobs J] ...
//
// Doubtful lines of species files (a value that is not a number, a name no
// class reads) are warned about on the error stream; with --strict they are
// errors. Exit status: see exitStatuses below.
#include "batch/provenance/command_log.h"
#include "batch/experiment/create_experiment.h"
#include "batch/tables/export_command.h"
#include "batch/series/interruption.h"
#include "batch/experiment/manifest.h"
#include "batch/experiment/option_checks.h"
#include "batch/provenance/parameters_table.h"
#include "batch/series/parallel_runs.h"
#include "batch/series/progress.h"
#include "batch/series/run_series.h"
#include "batch/experiment/species_warnings.h"
#include "batch/series/summary.h"
#include "batch/sweep/sweep_command.h"
#include "batch/sweep/sweep_grid.h"
#include "batch/tables/table_commands.h"
#include "batch/version.h"
#include "colony/species/species.h"
#include "experiments/manager/exp_manager.h"
#include "experiments/manager/settings_rules.h"
#include "experiments/situation/situation_state.h"
#include "foundations/random.h"
#include "foundations/text_utils.h"
#include "foundations/trace.h"
#include "kernel/simulation.h"
#include "kernel/tasks/stimulus.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <iostream>
#include <limits>

namespace volmi::batch {
namespace {

// The one status for bad usage: run() folds CLI11's own error codes into it, and the checks made
// after parsing return it too. It must agree with the 2 promised in exitStatuses.
constexpr int usageError = 2;

const char* const exitStatuses =
    "Exit status: 0 when all went well; 2 for a usage error or a refusal (runs that were run "
    "already, a run that another process is running, an option other than those the series "
    "was started with); 3 for an input file that could not be read; 4 when a file or folder "
    "could not be written (the run stops, its manifest row says \"write error\"); 130 after SIGINT (Ctrl-C) and 143 after SIGTERM, which stop the runs "
    "in hand (their manifest rows say \"interrupted\"; go on with --resume).";

// Handing back the status of the report lets a caller write "return fail(...)"; readKinds and
// readRemoval drop it and return false, and run() then returns usageError itself.
int fail(const BatchError& error) {
    return reportFailure(error);
}

// Prepares what planning and running rely on, so it has to come before planSeries,
// createExperiment and runSweep. The seed in use goes out through `used`. The optional keeps
// "--seed 0" apart from no seed at all: 0 is used as given, an absent seed is drawn from the time.
void startProgram(const std::filesystem::path& programDir, std::optional<std::uint64_t> seed,
                  std::uint64_t& used) {
    startTrace(programDir);
    initDefaultStimulus();
    // The manager makes an experiment's own directory inside exp/.
    std::error_code ignored;
    // The overload with an error code does not throw, and a directory that exists already is no
    // error, so every start can pass here.
    std::filesystem::create_directories(TExpManager::expDir(), ignored);
    // A seed from the time goes through setRandomSeed just as a given one does, so the series seed
    // that runSeries prints can be handed back with --seed.
    used = seed ? *seed : seedRandomFromTime();
    setRandomSeed(used);
}

// Plans the series, records the command and its parameters, runs the jobs, then reports and makes
// the tables. The value returned is the exit status of the program. `options` is a copy, because
// startProgram fills in its seed and the plan's options replace it halfway.
int runSeries(SeriesOptions options, std::optional<std::uint64_t> seed, int jobs, bool quiet,
              const std::vector<std::string>& commandLine) {
    setUpSignals();
    startProgram(options.programDir, seed, options.seed);
    // Tells the plan whether the seed was asked for or merely drawn, which the number in
    // options.seed cannot show.
    options.seedFromClock = !seed;
    BatchError error;
    // The plan may hold runs from here on. The failure just below and the normal path both give
    // them back with releaseRuns, and a new early return after this point has to consider the
    // same.
    std::optional<SeriesPlan> plan = planSeries(options, error);
    if (!plan)
        return fail(error);
    // Both records are written before a run starts. The || stops at the first failure, so `error`
    // describes that one. A restart takes its table from the situation file being restarted, any
    // other series from its seed file.
    if (!logCommand(plan->directory, commandLine, error) ||
        !writeParametersTable(plan->directory,
                              plan->restart ? plan->options.situation : plan->seedFile, error)) {
        releaseRuns(*plan);
        return fail(error);
    }
    // The options of the series: those given, and those it was started with.
    options = plan->options;
    // Comes after the options were replaced by the plan's, so the warnings concern the file the
    // series really uses.
    printSpeciesWarnings(std::cerr, options.situation);
    // Nothing left to run is a success: with --run 3 the message names run 3, otherwise every run.
    // The table step gets an empty list of runs here and exitOk as the status so far.
    if (plan->runs.empty()) {
        std::cout << (options.onlyRun ? "run " + std::to_string(*options.onlyRun) + " of "
                                      : std::string("every run of "))
                  << printable(plan->name) << " has ended; nothing to run\n";
        // A series killed while it made its tables gets them now.
        return makeTablesAfterRun({{plan->directory, {}}}, plan->runCount,
                                  options.onlyRun.has_value(), exitOk, std::cout, std::cerr);
    }
    // --duration wins over the duration stored in the experiment. The_Manager has to be read here,
    // before destroySimulation further down.
    const long cycles = options.duration.value_or(The_Manager->expDuration);
    std::vector<std::string> names;
    for (int run : plan->runs)
        names.push_back("run " + std::to_string(run));
    // A restarted series begins its progress at the restart cycle, not at 0. A duration of -1
    // (until the queen's death) has no known end and is passed as 0; a duration of 5000 is passed
    // as 5000.
    Progress progress(quiet, names, plan->restart ? plan->restartCycle : 0,
                      cycles > 0 ? cycles : 0);
    const auto ended = runJobs(jobsOf(*plan), jobs, error, progress);
    progress.finish();
    // Stands before the test of `ended`, so the runs are given back whether the jobs succeeded or
    // failed.
    releaseRuns(*plan);
    destroySimulation();
    if (!ended)
        return fail(error);
    // An entry without a value is a run that has no summary; it is left out here, so the reports
    // below can read each summary without a test.
    std::vector<RunSummary> summaries;
    for (const std::optional<RunSummary>& summary : *ended)
        if (summary)
            summaries.push_back(*summary);
    std::cout << "series seed " << plan->options.seed << ", experiment "
              << printable(plan->directory.string()) << '\n';
    printSummary(std::cout, summaries);
    printLabourReport(std::cout, summaries);
    // Pairs each summary with the experiment and run number under which reportStops names it.
    std::vector<EndedRun> stops;
    for (const RunSummary& summary : summaries)
        stops.push_back({plan->name, std::to_string(summary.run), summary});
    // reportStops is evaluated as an argument, so it finishes before the tables are begun, and its
    // status is passed on for makeTablesAfterRun to work out the final one.
    return makeTablesAfterRun({{plan->directory, plan->runs}}, plan->runCount,
                              options.onlyRun.has_value(), reportStops(stops, "series"), std::cout,
                              std::cerr);
}

// Makes an experiment from the options and prints where it was written. The placements are parsed
// before startProgram, so a malformed one is refused before anything is created on disk.
int create(CreateOptions options, const std::vector<std::string>& placements,
           std::optional<std::uint64_t> seed, const std::vector<std::string>& commandLine) {
    for (const std::string& text : placements) {
        Placement p;
        if (!parsePlacement(text, p))
            return fail({usageError, "--place: a placement reads like queen@5,7, worker*40 or "
                                     "larva@3,3*6, with at most " +
                                         std::to_string(maxPlacementCount) + " agents, not " +
                                         text});
        options.placements.push_back(p);
    }
    startProgram(options.programDir, seed, options.seed);
    BatchError error;
    std::optional<std::filesystem::path> seedFile = createExperiment(options, error);
    // Called before the result is looked at, so success and failure both pass through it.
    destroySimulation();
    // The order of the tests matters: seedFile is dereferenced only once it is known to hold a
    // path. The command is logged beside the seed; a predefined experiment gets no such log.
    if (!seedFile ||
        (!options.predefined && !logCommand(seedFile->parent_path(), commandLine, error)))
        return fail(error);
    std::cout << "written: " << seedFile->string() << '\n';
    return 0;
}

const char* const placeHelp =
    "agents of a kind (queen, worker, egg, larva, cocoon) or of a class of the species: "
    "KIND@X,Y at a place, KIND*N at N random open places, KIND@X,Y*N; X,Y count from 1,1, "
    "X the column from the left, Y the row from the top";

// The kinds to record, and the samples (null for a seed), checked whole;
// false (after saying why) when refused.
bool readKinds(const std::string& text, std::vector<KindOverride>& kinds, RunSamples* samples) {
    // The text is split in two steps: takeRunSamples takes out the samples and leaves the rest in
    // fileKinds, then parseKinds reads that rest. With nothing left over the second step is
    // skipped and `kinds` stays as it was. Both steps explain a refusal through `problem`.
    std::string problem, fileKinds;
    if (takeRunSamples(text, samples, fileKinds, problem) &&
        (fileKinds.empty() || parseKinds(fileKinds, kinds, problem)))
        return true;
    fail({usageError, "--record: " + problem});
    return false;
}

const char* const setHelp =
    "NAME=VALUE: change a class variable (AntAgent.voracity) or a task parameter "
    "(AntAgent:hungryLarva.weight) in the experiment's seed";
const char* const sweepHelp =
    "run the series of a seed or predefined file at every point of a grid of species values "
    "(or of a design file, or of a sample), each point an experiment exp/NAME/pNNN/";
const char* const sweepSetHelp =
    "NAME=VALUES: a class variable (AntAgent.voracity) or a task parameter "
    "(AntAgent:hungryLarva.weight) and its values, a list 0.01,0.02,0.05 or a range "
    "FROM:TO:STEP; several make a grid, the first varying slowest";
const char* const designHelp =
    "the points of the sweep from a CSV file: a header of names, a row of values per point";
const char* const sampleHelp =
    "lhs:N, a Latin hypercube of N points over the values of each --set, or oat, one name "
    "at a time from the middle values";
// The default named here is applied in run(), where --seed stands in for an absent --sample-seed.
const char* const sampleSeedHelp = "the seed lhs:N draws its points from (default: --seed)";
const char* const removalHelp =
    "TASK@CYCLE[:COUNT or :PERCENT%]: at that cycle, take out the workers whose most frequent "
    "task so far (idle aside) is TASK (only the COUNT most specialised, or that share of them)";
// With 10 runs per point, K = 23 gives point 22/10+1 = 3 and run 22%10+1 = 3; K = 20 gives point
// 19/10+1 = 2 and its last run, 19%10+1 = 10.
const char* const sweepRunHelp =
    "only run K of the sweep, counting over points and their runs: point (K-1)/runs+1, its "
    "run (K-1)%runs+1";

// The specialist removal, checked whole; false (after saying why) when refused.
bool readRemoval(const std::string& text, std::optional<SpecialistRemoval>& removal) {
    std::string problem;
    // An empty text means the option was not given: that is accepted, and `removal` stays unset.
    if (text.empty())
        return true;
    removal = parseSpecialistRemoval(text, problem);
    if (!removal)
        fail({usageError, "--remove-specialists: " + problem});
    return removal.has_value();
}

// Declares the options that run and sweep have in common. CLI11 keeps references to the variables
// and fills them during parse, so each one passed in must outlive the call to app.parse. The
// checks run during parse too, so a value out of range ends as a usage error before any work
// starts.
void addRunOptions(CLI::App& command, SeriesOptions& series, int& jobs, std::string& kinds,
                   bool& quiet) {
    command.add_option("file", series.situation, "seed, simulation or predefined file")->required();
    command.add_option("--jobs", jobs, "runs at once, each in its own process")
        ->check(wholeNumber(1, 256));
    command.add_option("--run", series.onlyRun, "only this run of the series")
        ->check(wholeNumber(1, 999999));
    command.add_option("--runs", series.runs, "number of runs")->check(wholeNumber(1, 100000));
    command.add_option("--duration", series.duration, "cycles per run; -1 until the queen's death")
        ->check(runDuration());
    command.add_option("--record", kinds,
                       "kinds to record, e.g. demography=1000,taskfreq=5000; also scans=N (each "
                       "worker's and queen's task and place every N cycles) and deaths");
    command
        .add_option("--max-cycles", series.maxCycles, "stop a run at this cycle whatever happens")
        ->check(wholeNumber(1L, maxDuration));
    command
        .add_option("--name", series.name,
                    "short name for an experiment made from a predefined file")
        ->check(shortName());
    // The pointer is kept so that --resume can exclude this option; giving both is a parse error,
    // since one repeats runs that have files and the other skips those that have ended.
    auto* overwrite =
        command.add_flag("--overwrite", series.overwrite, "run again runs that have files already");
    command
        .add_flag("--resume", series.resume,
                  "run only the runs that have not ended (interrupted or missing)")
        ->excludes(overwrite);
    command.add_flag("--quiet", quiet, "no progress on the error stream");
    // Bound to a variable shared by the whole program, not to a field of the options. That is why
    // --strict is not handed on to runSeries, runSweep or create.
    command.add_flag("--strict", speciesWarningsAreErrors,
                     "refuse a species block with doubtful lines instead of warning");
}

// Declares the options of create, with the same rule on lifetimes as addRunOptions: the variables
// are filled later, by parse.
void addCreateOptions(CLI::App& command, CreateOptions& creation,
                      std::vector<std::string>& placements, std::string& kinds) {
    using Limits = ExperimentSettings;
    command.add_option("--species", creation.species, "species file or name")->required();
    command.add_option("--nest", creation.nest, "nest file or name")->required();
    command.add_option("--name", creation.name, "short name (directory under exp/)")
        ->required()
        ->check(shortName());
    // The greatest length is taken from ExperimentSettings instead of being repeated here, so a
    // change of the limit there reaches the command line as well.
    command.add_option("--long-name", creation.longName, "long name of the experiment")
        ->check(oneLine(Limits::readLimit(Limits::id_LongName)));
    command.add_option("--comment", creation.comment, "comment on the experiment")
        ->check(oneLine(Limits::readLimit(Limits::id_Comment)));
    command.add_option("--place", placements, placeHelp);
    // capture_default_str copies the field's present value into the help text, so the default has
    // to be in `creation` before this line.
    command
        .add_option("--duration", creation.duration, "cycles per run; -1 until the queen's death")
        ->capture_default_str()
        ->check(runDuration());
    // Zero is accepted here, while --runs of the run command starts at 1.
    command.add_option("--repeat", creation.repeat, "number of runs")
        ->capture_default_str()
        ->check(wholeNumber(0, 32767));
    command.add_option("--record", kinds,
                       "kinds to record, e.g. demography=1000,taskfreq=5000 (default: as the "
                       "bundled default experiment)");
    command.add_flag("--polygyny", creation.polygyny, "the colony may hold several queens");
    command.add_flag("--predefined", creation.predefined,
                     "save as a predefined experiment under private/ instead of a seed");
    command.add_flag("--overwrite", creation.overwrite, "replace an experiment of that name");
    command.add_flag("--strict", speciesWarningsAreErrors,
                     "refuse a species file with doubtful lines instead of warning");
}

// Declares all commands, parses once, then carries out the command that was named. The variables
// bound to options are locals of this function, so they live through both parsing and use. What
// the option checks cannot judge alone, such as --record and --remove-specialists, is read after
// parsing and before the simulation is started.
int run(int argc, char** argv) {
    CLI::App app{"Volmi: ant colony experiments without a window"};
    // Exactly one command is needed; the end of this function relies on it when it takes create as
    // the remaining case.
    app.require_subcommand(1);
    app.footer(exitStatuses);
    // The options of the program hold before and after the command's name.
    app.fallthrough();
    app.set_version_flag("--version", std::string("volmi-batch ") + volmiVersion);
    // Replaces CLI11's message so that errors begin with the program's name, and points to --help.
    app.failure_message([](const CLI::App*, const CLI::Error& e) {
        return "volmi-batch: " + std::string(e.what()) +
               "\nRun with --help for more information.\n";
    });
    std::filesystem::path programDir = ".";
    app.add_option("--dir", programDir,
                   "program directory (species/, nests/, private/, exp/); relative files are "
                   "taken in it")
        ->check(CLI::ExistingDirectory);
    // Stays empty without --seed, which is how startProgram and seedFromClock learn that a seed
    // must be drawn.
    std::optional<std::uint64_t> seed;
    app.add_option("--seed", seed, "seed of the series: the same seed gives the same files")
        ->check(wholeNumber<std::uint64_t>(0, std::numeric_limits<std::uint64_t>::max()));

    CLI::App* runCommand = app.add_subcommand("run", "run the series of a situation file");
    SeriesOptions series;
    int jobs = 1;
    std::string kinds;
    bool quiet = false;
    addRunOptions(*runCommand, series, jobs, kinds, quiet);
    std::vector<std::string> settings;
    runCommand->add_option("--set", settings, setHelp);
    std::string removal;
    runCommand->add_option("--remove-specialists", removal, removalHelp);

    CLI::App* sweepCommand = app.add_subcommand("sweep", sweepHelp);
    SweepOptions sweep;
    std::string sweepKinds;
    // Sweep fills its own SeriesOptions and its own text of kinds, so the defaults and values of
    // the two commands never mix.
    addRunOptions(*sweepCommand, sweep.series, sweep.jobs, sweepKinds, sweep.quiet);
    sweepCommand->add_option("--set", sweep.design.settings, sweepSetHelp);
    sweepCommand->add_option("--design", sweep.design.designFile, designHelp);
    auto* sample = sweepCommand->add_option("--sample", sweep.design.sample, sampleHelp);
    std::optional<std::uint64_t> sampleSeed;
    // needs(sample) makes --sample-seed without --sample a parse error, as the seed would have
    // nothing to draw.
    sweepCommand->add_option("--sample-seed", sampleSeed, sampleSeedHelp)
        ->check(wholeNumber<std::uint64_t>(0, std::numeric_limits<std::uint64_t>::max()))
        ->needs(sample);
    std::string sweepRemoval;
    sweepCommand->add_option("--remove-specialists", sweepRemoval, removalHelp);
    // These three options come from addRunOptions with texts written for a single series. They are
    // reworded for a sweep, which must happen after that call, because get_option throws for a
    // name not yet added.
    sweepCommand->get_option("--run")->description(sweepRunHelp);
    sweepCommand->get_option("file")->description("seed or predefined file");
    sweepCommand->get_option("--name")->description(
        "the sweep's folder under exp/; by default a seed's experiment");

    CLI::App* createCommand = app.add_subcommand("create", "make an experiment and write its seed");
    CreateOptions creation;
    std::vector<std::string> placements;
    std::string createKinds;
    addCreateOptions(*createCommand, creation, placements, createKinds);

    TableCommands tableCommands;
    addTableCommands(app, tableCommands);

    try {
        // CLI11 reports --help and --version by exceptions as well. app.exit prints the text and
        // returns 0 for those; its various other codes all become usageError.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int status = app.exit(e);
        return status == 0 ? 0 : usageError;
    }
    // Copied only now, because programDir holds its default until parse has run.
    series.programDir = creation.programDir = sweep.series.programDir = programDir;
    const std::vector<std::string> commandLine(argv, argv + argc);
    sweep.commandLine = commandLine;
    ignoreWriteSignals();
    // A status means that one of the table commands was given and has been dealt with; no value
    // means that run, sweep or create is left.
    if (const std::optional<int> status = runTableCommand(tableCommands, programDir))
        return *status;
    if (runCommand->parsed()) {
        // The file was parsed as typed; it can be placed under the program directory only now that
        // --dir is known.
        series.situation = underProgramDir(programDir, series.situation);
        if (!readKinds(kinds, series.kinds, &series.samples) ||
            !readRemoval(removal, series.removal))
            return usageError;
        std::string problem;
        if (!readChanges(settings, series.changes, problem))
            return fail({usageError, problem});
        return runSeries(series, seed, jobs, quiet, commandLine);
    }
    if (sweepCommand->parsed()) {
        sweep.series.situation = underProgramDir(programDir, sweep.series.situation);
        // An empty name means no design file and must stay empty; joined to the program directory
        // it would look like a file that was given.
        if (!sweep.design.designFile.empty())
            sweep.design.designFile = underProgramDir(programDir, sweep.design.designFile);
        // An explicit --sample-seed comes first, then --seed. With neither, the value stays empty
        // and runSweep has to cope with that.
        sweep.design.sampleSeed = sampleSeed ? sampleSeed : seed;
        if (!readKinds(sweepKinds, sweep.series.kinds, &sweep.series.samples) ||
            !readRemoval(sweepRemoval, sweep.series.removal))
            return usageError;
        // The run command does these steps inside runSeries; a sweep does them here, once for all
        // its points, before runSweep takes over.
        setUpSignals();
        startProgram(programDir, seed, sweep.series.seed);
        sweep.series.seedFromClock = !seed;
        return runSweep(sweep);
    }
    // The null pointer says that samples have no place in a seed, so readKinds has nowhere to
    // store them.
    if (!readKinds(createKinds, creation.kinds, nullptr))
        return usageError;
    return create(creation, placements, seed, commandLine);
}

} // namespace
} // namespace volmi::batch

int main(int argc, char** argv) {
    return volmi::batch::run(argc, argv);
}
