#include "batch/sweep/sweep_command.h"

#include "batch/tables/export_command.h"
#include "batch/provenance/command_log.h"
#include "batch/experiment/manifest.h"
#include "batch/provenance/parameters_table.h"
#include "batch/series/parallel_runs.h"
#include "batch/experiment/series_options_file.h"
#include "batch/series/specialist_removal.h"
#include "batch/experiment/species_warnings.h"
#include "batch/series/summary.h"
#include "batch/sweep/sweep_grid.h"
#include "batch/tables/tidy_tables.h"
#include "colony/species/species.h"
#include "experiments/manager/exp_manager.h"
#include "experiments/records/record_file.h"
#include "experiments/situation/situation_state.h"
#include "foundations/text_file.h"
#include "foundations/text_utils.h"
#include "kernel/simulation.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <utility>

namespace volmi::batch {

namespace {

namespace fs = std::filesystem;

enum FileKind { predefinedFile = 1, seedFile = 2 };

// What a sweep will do.
struct Sweep {
    Sweep(SweepOptions given, SweepGrid its) : options(std::move(given)), grid(std::move(its)) {}

    SweepOptions options;
    SweepGrid grid;
    std::string name;              // the sweep's folder under exp/
    fs::path directory;            // exp/NAME
    int runs = 0;                  // runs of each point
    long lastCycle = 0;            // 0: until the queen's death
    std::vector<int> points;       // the points to run, counted from 1
    std::vector<SeriesPlan> plans; // theirs, in the same order, runs locked
    std::optional<KeptSeries> kept; // the options its folder kept when it was read
    // The workers' variables it sets that the swept species does not hold.
    std::set<std::string> newToWorkers;
};

fs::path pointDirectory(const Sweep& sweep, int point) {
    return sweep.directory / pointFolder(point);
}

// The sweep's folder exp/NAME, NAME given by --name. It may be new or a
// sweep's; never the folder of the experiment being swept (the sweep's
// tables would take the place of the experiment's), and another
// experiment's only with --overwrite.
bool nameSweep(Sweep& sweep, BatchError& error) {
    const SeriesOptions& series = sweep.options.series;
    if (!isSafeName(series.name)) {
        error = {exitUsage, "give the sweep's short name with --name (1 to 8 characters without "
                            "separators): the sweep goes into exp/NAME/, a folder of its own"};
        return false;
    }
    sweep.name = series.name;
    sweep.directory = TExpManager::expDir() / sweep.name;
    std::error_code ignored;
    const fs::path swept = fs::weakly_canonical(series.situation, ignored).parent_path();
    const bool own = fs::weakly_canonical(sweep.directory, ignored) == swept;
    const bool aSweeps = fs::exists(sweep.directory / "sweep.csv", ignored);
    if (own || (isExperimentFolder(sweep.directory) && !aSweeps && !series.overwrite)) {
        error = {exitUsage, sweep.directory.string() + " is the folder of the experiment " +
                                sweep.name + (own ? ", whose seed the sweep starts from" : "") +
                                "; a sweep goes into a folder of its own: give another --name" +
                                (own ? "" : ", or --overwrite to put the sweep there")};
        return false;
    }
    return true;
}

// Every value of every point, checked against the species in hand; the
// message names where the name, or the value, was given.
bool checkGrid(const SweepGrid& grid, BatchError& error) {
    const std::vector<std::string> known = changeableNames(*the_Species);
    std::set<std::pair<std::string, std::string>> checked;
    for (int point = 1; point <= grid.pointCount(); ++point)
        for (const SpeciesChange& change : grid.changesOf(point)) {
            if (!checked.insert({change.name, change.value}).second)
                continue;
            if (const std::string problem = checkChange(*the_Species, change); !problem.empty()) {
                const bool named =
                    std::find(known.begin(), known.end(), change.name) != known.end();
                error = {exitUsage,
                         (named ? grid.pointGiven(point) : grid.namesGiven()) + ": " + problem};
                return false;
            }
        }
    return true;
}

// The points to run: all of them, or the one of --run K.
bool choosePoints(Sweep& sweep, BatchError& error) {
    SeriesOptions& series = sweep.options.series;
    const int all = sweep.grid.pointCount() * sweep.runs;
    if (!series.onlyRun) {
        for (int point = 1; point <= sweep.grid.pointCount(); ++point)
            sweep.points.push_back(point);
        return true;
    }
    const int k = *series.onlyRun;
    if (k > all) {
        error = {exitUsage, "--run " + std::to_string(k) + " is not a run of the sweep: its " +
                                countOf(sweep.grid.pointCount(), "point") + " of " +
                                countOf(sweep.runs, "run") + " are runs 1 to " +
                                std::to_string(all)};
        return false;
    }
    sweep.points = {(k - 1) / sweep.runs + 1};
    series.onlyRun = (k - 1) % sweep.runs + 1;
    return true;
}

// A sweep that goes on keeps the series seed of its points' runs when no
// seed was given, so that every point's replicates keep theirs.
bool keepSeriesSeed(Sweep& sweep, BatchError& error) {
    SeriesOptions& series = sweep.options.series;
    if (!series.resume || !series.seedFromClock)
        return true;
    std::set<std::uint64_t> recorded;
    for (int point = 1; point <= sweep.grid.pointCount(); ++point)
        for (const auto& [run, row] : readManifest(pointDirectory(sweep, point)))
            if (row.seriesSeed)
                recorded.insert(*row.seriesSeed);
    if (recorded.size() > 1) {
        error = {exitUsage, "the points of " + sweep.name + " come from the series seeds " +
                                seedList(recorded) + "; go on with --seed and one of them"};
        return false;
    }
    if (recorded.size() == 1) {
        series.seed = *recorded.begin();
        series.seedFromClock = false;
    }
    return true;
}

// Takes from the sweep's folder the options that its first start kept and
// that are not given, refusing those that contradict them (a sweep run
// again whole, with --overwrite and without --run, starts anew).
bool adoptSweepOptions(Sweep& sweep, BatchError& error) {
    SeriesOptions& series = sweep.options.series;
    const bool anew = series.overwrite && !series.onlyRun;
    const long duration = series.duration.value_or(The_Manager->expDuration);
    if (!anew && !readKeptSeries(sweep.directory, sweep.kept, error))
        return false;
    return adoptKeptSeries(series, sweep.kept, duration, false, sweep.name, sweep.directory,
                           error);
}

// Keeps the options of the sweep in its folder, under the folder's lock. The
// tasks of a job array that found none there take those of the first (its
// series seed among them).
bool keepSweepOptions(Sweep& sweep, BatchError& error) {
    if (!sweep.kept) {
        std::optional<KeptSeries> first;
        if (!readKeptSeries(sweep.directory, first, error) ||
            !adoptKeptSeries(sweep.options.series, first,
                             sweep.options.series.duration.value_or(The_Manager->expDuration),
                             false, sweep.name, sweep.directory, error))
            return false;
        sweep.kept = first;
    }
    const KeptSeries now = keptSeriesOf(sweep.options.series, sweep.runs, sweep.kept);
    return now == sweep.kept || writeKeptSeries(sweep.directory, now, error);
}

// Reads the starting file and checks the whole sweep against it, before
// anything is written. The file stays loaded.
bool readStart(Sweep& sweep, BatchError& error) {
    SeriesOptions& series = sweep.options.series;
    if (!loadSituationFile(series.situation, error))
        return false;
    printSpeciesWarnings(std::cerr, series.situation);
    const int kind = The_Manager->typeOfFile;
    if (kind != seedFile && kind != predefinedFile) {
        error = {exitUsage, series.situation.string() +
                                ": a sweep starts from a seed or a predefined file, not from the "
                                "snapshot of a run"};
        return false;
    }
    std::string problem;
    if (series.removal && !workersHaveTask(*series.removal, problem)) {
        error = {exitUsage, problem};
        return false;
    }
    if (!nameSweep(sweep, error) || !adoptSweepOptions(sweep, error))
        return false;
    sweep.runs = seriesRunCount(series, error);
    const long duration = series.duration.value_or(The_Manager->expDuration);
    sweep.lastCycle = duration > 0 ? duration : 0;
    return sweep.runs > 0 && checkGrid(sweep.grid, error) && choosePoints(sweep, error) &&
           keepSeriesSeed(sweep, error);
}

std::string contentsOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes sweep.csv, refusing to mix two grids in one folder.
bool writeGridTable(const Sweep& sweep, BatchError& error) {
    const fs::path file = sweep.directory / "sweep.csv";
    const std::string table = sweep.grid.table();
    const bool exists = fs::exists(file);
    if (exists && contentsOf(file) == table)
        return true;
    if (exists && !sweep.options.series.overwrite) {
        error = {exitUsage, file.string() + " holds another grid, which this sweep's would mix "
                                            "with; use --overwrite to replace it and run the "
                                            "points again, or --name to sweep into another "
                                            "folder"};
        return false;
    }
    errno = 0;
    if (saveAtomically(file, [&](std::ostream& out) { out << table; }))
        return true;
    error = {exitWriteError, file.string() + ": " + systemReason()};
    return false;
}

// The seed of a point is written once, or again with --overwrite.
bool writePointSeed(const Sweep& sweep, int point, BatchError& error) {
    const fs::path folder = pointDirectory(sweep, point);
    const bool overwrite = sweep.options.series.overwrite;
    if (fs::exists(folder / "seed.exp") && !overwrite)
        return true;
    if (overwrite && !seedMayChange(folder, sweep.name + "/" + pointFolder(point), error))
        return false;
    // Every point sets every name: what the point before set is replaced.
    bool changed = false;
    std::string problem;
    if (!applyChanges(withQueensInheriting(sweep.grid.changesOf(point), sweep.newToWorkers), changed,
                      problem)) {
        error = {exitUsage, "--set: " + problem};
        return false;
    }
    return writeSeed(folder, sweep.name, sweep.options.series, error);
}

// The grid and the points' seeds, from the file in hand. Under the lock of
// the sweep's folder: the processes of a job array write them in turn, and
// once.
bool writePoints(Sweep& sweep, BatchError& error) {
    std::error_code made;
    fs::create_directories(sweep.directory, made);
    if (made) {
        error = {exitWriteError, sweep.directory.string() + ": " + made.message()};
        return false;
    }
    ManifestLock turn(sweep.directory);
    if (!turn.held(error))
        return false;
    if (!keepSweepOptions(sweep, error) || !writeGridTable(sweep, error))
        return false;
    // Before any point changes the species in hand.
    sweep.newToWorkers = variablesNewToWorkers(*the_Species, sweep.grid.changesOf(1));
    for (int point : sweep.points)
        if (!writePointSeed(sweep, point, error))
            return false;
    if (fs::exists(pointDirectory(sweep, sweep.grid.pointCount() + 1)))
        std::cerr << "volmi-batch: the folders of " << sweep.name << " after "
                  << pointFolder(sweep.grid.pointCount())
                  << " are not points of this grid; they are left as they are\n";
    return true;
}

void releasePoints(const Sweep& sweep) {
    for (const SeriesPlan& plan : sweep.plans)
        releaseRuns(plan);
}

// Plans the runs of every point to run, as run of its seed would, and
// keeps the start's command line and each point's parameters.
bool planPoints(Sweep& sweep, BatchError& error) {
    for (int point : sweep.points) {
        SeriesOptions series = sweep.options.series;
        series.situation = pointDirectory(sweep, point) / "seed.exp";
        series.name.clear();
        std::optional<SeriesPlan> plan = planSeries(series, error);
        if (!plan) {
            releasePoints(sweep);
            return false;
        }
        sweep.plans.push_back(std::move(*plan));
        if (!writeParametersTable(sweep.plans.back().directory, sweep.plans.back().seedFile, error)) {
            releasePoints(sweep);
            return false;
        }
    }
    if (logCommand(sweep.directory, sweep.options.commandLine, error))
        return true;
    releasePoints(sweep);
    return false;
}

std::string pointText(const Sweep& sweep, int point) {
    std::string text = "point " + std::to_string(point) + " (" + pointFolder(point) + "):";
    for (const SpeciesChange& change : sweep.grid.changesOf(point))
        text += " " + change.name + "=" + change.value;
    return text;
}

// "p002 run 3"
std::string runName(int point, int run) {
    return pointFolder(point) + " run " + std::to_string(run);
}

// The end of the sweep, however many of its runs ran: a table per point,
// and what stopped runs.
int endSweep(const Sweep& sweep, const std::vector<RunJob>& jobs, const JobSummaries& ended) {
    std::vector<EndedRuns> points;
    for (const SeriesPlan& plan : sweep.plans) {
        points.push_back({plan.directory, {}});
        for (const RunJob& job : jobs)
            if (job.plan == &plan)
                points.back().runs.push_back(job.run);
    }
    const bool arrayTask = sweep.options.series.onlyRun.has_value();
    if (jobs.empty()) {
        std::cout << (arrayTask ? runName(sweep.points.front(), *sweep.options.series.onlyRun) +
                                      " of the sweep "
                                : std::string("every run of the sweep "))
                  << printable(sweep.name) << " has ended; nothing to run\n";
        // A sweep killed while it made its tables gets them now.
        return makeTablesAfterRun(points, sweep.runs, arrayTask, exitOk, std::cout, std::cerr);
    }
    std::cout << "series seed " << sweep.options.series.seed << ", sweep "
              << printable(sweep.directory.string()) << ": " << countOf(sweep.grid.pointCount(), "point") << " of "
              << countOf(sweep.runs, "run") << "\n";
    std::map<const SeriesPlan*, std::vector<RunSummary>> byPlan;
    for (std::size_t job = 0; job < jobs.size(); ++job)
        if (ended[job])
            byPlan[jobs[job].plan].push_back(*ended[job]);
    std::vector<EndedRun> stops;
    for (std::size_t i = 0; i < sweep.plans.size(); ++i) {
        const std::vector<RunSummary>& summaries = byPlan[&sweep.plans[i]];
        if (summaries.empty())
            continue;
        std::cout << pointText(sweep, sweep.points[i]) << '\n';
        printSummary(std::cout, summaries);
        printLabourReport(std::cout, summaries);
        for (const RunSummary& summary : summaries)
            stops.push_back({sweep.plans[i].name, runName(sweep.points[i], summary.run), summary});
    }
    return makeTablesAfterRun(points, sweep.runs, arrayTask, reportStops(stops, "sweep"), std::cout,
                              std::cerr);
}

int runPoints(Sweep& sweep) {
    std::vector<RunJob> jobs;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < sweep.plans.size(); ++i)
        for (const RunJob& job : jobsOf(sweep.plans[i])) {
            jobs.push_back(job);
            names.push_back(runName(sweep.points[i], job.run));
        }
    std::optional<JobSummaries> ended = JobSummaries{};
    BatchError error;
    if (!jobs.empty()) {
        Progress progress(sweep.options.quiet, names, 0, sweep.lastCycle);
        ended = runJobs(jobs, sweep.options.jobs, error, progress);
        progress.finish();
    }
    releasePoints(sweep);
    destroySimulation();
    if (!ended)
        return reportFailure(error);
    return endSweep(sweep, jobs, *ended);
}

} // namespace

int runSweep(const SweepOptions& options) {
    BatchError error;
    std::string problem;
    std::optional<SweepGrid> grid = readSweepDesign(options.design, problem);
    if (!grid)
        return reportFailure({exitUsage, problem});
    Sweep sweep{options, std::move(*grid)};
    const bool written = readStart(sweep, error) && writePoints(sweep, error);
    destroySimulation();
    if (!written || !planPoints(sweep, error))
        return reportFailure(error);
    return runPoints(sweep);
}

} // namespace volmi::batch
