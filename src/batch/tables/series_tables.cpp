/*
 * Reads the facts of an experiment folder's runs and lays them out as the cells of runs.csv and
 * series.csv. readSeriesFacts fills a SeriesFacts from the manifest and from each run's
 * task-frequency and hierarchy files; the row writers then work from that struct alone and open no
 * data file again. Headers and rows are built by separate functions, so the cells of writeRunRows
 * and writeSeriesRow have to follow runColumns and seriesColumns step by step. A labour or
 * hierarchy figure that is missing becomes an empty cell, which keeps the later columns in place.
 */
#include "batch/tables/series_tables.h"

#include "batch/experiment/manifest.h"
#include "batch/experiment/series_options_file.h"
#include "batch/series/run_seeds.h"
#include "batch/sweep/sweep_tables.h"
#include "batch/tables/replicate_statistics.h"
#include "experiments/manager/exp_manager.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>

namespace volmi::batch {

namespace {

namespace fs = std::filesystem;

// Both the header cells and the manifest keys looked up for each row. "run" has to stay first:
// writeRunRows writes that cell from RunFacts::run and starts this list at index 1.
const std::vector<std::string> manifestColumns = {
    "run",           "seed",          "series_seed", "version", "species_checksum",
    "nest_checksum", "seed_checksum", "cycles",      "ended",   "queens",
    "workers",       "cocoons",       "larvae",      "eggs",    "files"};

// The order is shared with labourFigures: its figure i belongs to column i + 1, as column 0 is the
// count of workers. A new index has to be added at the same place in both.
const std::vector<std::string> labourColumns = {
    "labour_workers",  "dol", "dol_workers", "dol_both", "dol_no_idle", "dol_workers_no_idle",
    "dol_both_no_idle"};

// A point's swept values, or the values a plain experiment's seed was given.
const std::vector<std::pair<std::string, std::string>>& sweptValues(const SeriesFacts& facts) {
    return facts.point ? facts.point->values : facts.settings;
}

// Has to name as many columns as writeLeading writes cells. The swept names come from one sample
// series, so the other series of the table need the same names in the same order.
std::vector<std::string> leadingColumns(const SeriesFacts& sample) {
    std::vector<std::string> columns = {"experiment", "point"};
    for (const auto& [name, value] : sweptValues(sample))
        columns.push_back(name);
    return columns;
}

void writeLeading(TableFile& table, const SeriesFacts& facts) {
    table.text(facts.experiment);
    if (facts.point)
        table.number(static_cast<long>(facts.point->point));
    else
        table.empty();
    for (const auto& [name, value] : sweptValues(facts))
        table.text(value);
}

// The six indices of labourColumns after labour_workers, each none where
// it cannot be computed: no counts, or an entropy of 0 to divide by.
std::vector<std::optional<double>> labourFigures(const LabourCounts& counts) {
    // Three figures over all tasks come first, then the same three with the idle task taken out,
    // as labourColumns has them.
    std::vector<std::optional<double>> figures;
    for (const LabourIndices& i :
         {labourIndices(counts), labourIndices(withoutTask(counts, idleTask))}) {
        // The entropy tested is the divisor of the index, so a zero one gives none instead of a
        // division's infinity or NaN. dolBoth needs both entropies above 0.
        const auto when = [](bool defined, double value) {
            return defined ? std::optional<double>(value) : std::nullopt;
        };
        figures.push_back(when(i.hTasks > 0, i.dol));
        figures.push_back(when(i.hWorkers > 0, i.dolWorkers));
        figures.push_back(when(i.hWorkers > 0 && i.hTasks > 0, i.dolBoth));
    }
    return figures;
}

void writeMaybe(TableFile& table, const std::optional<double>& value) {
    if (value)
        table.number(*value);
    else
        table.empty();
}

void writeLabour(TableFile& table, const std::optional<LabourCounts>& counts) {
    if (!counts) {
        // One empty cell for each labour column, the count of workers included, so that the
        // columns after them do not shift.
        for (std::size_t i = 0; i < labourColumns.size(); ++i)
            table.empty();
        return;
    }
    table.number(static_cast<long>(labourIndices(*counts).workers));
    for (const std::optional<double>& figure : labourFigures(*counts))
        writeMaybe(table, figure);
}

// A column that is absent, empty or not a number counts as 0, so callers cannot tell a missing
// value from a true zero.
long numberIn(const RunFacts& run, const std::string& column) {
    const auto value = run.manifest.find(column);
    return value == run.manifest.end() ? 0 : std::atol(value->second.c_str());
}

// The last saving of the hierarchy file: how many queens are fecondated,
// and the spread of their laying intervals.
bool readLastSaving(const fs::path& file, RunFacts& facts, DataFileError& error) {
    // No record seen yet is told by last = -1, which the test after the reading relies on.
    long last = -1, shortest = 0, longest = 0;
    int fecondated = 0;
    const bool read = readHierarchyFile(
        file,
        [&](const HierarchyRecord& queen) {
            // A new time starts a new saving and throws away the figures of the one before, so the
            // last saving's remain at the end. Intervals 50 and 80 at time 100, then 60 at time
            // 200, leave shortest and longest at 60. This needs the records of one saving to stand
            // together in the file.
            if (queen.time != last) {
                last = queen.time;
                shortest = longest = queen.layingInterval;
                fecondated = 0;
            }
            shortest = std::min(shortest, queen.layingInterval);
            longest = std::max(longest, queen.layingInterval);
            fecondated += queen.fecondated == 1 ? 1 : 0;
        },
        error);
    // A file read without any record is no error: the facts stay none and the answer is true.
    if (!read || last < 0)
        return read;
    facts.fecondated = fecondated;
    // Intervals of 20 and 30 give 1.5. A shortest interval of 0 gives a spread of 0 in place of a
    // division by zero.
    facts.intervalSpread = shortest > 0 ? static_cast<double>(longest) / shortest : 0.0;
    return true;
}

bool readRunFacts(const RunFiles& files, RunFacts& facts, DataFileError& error) {
    // Whole-number division: 12345 cycles give a start at 1234. A run without a cycles value is
    // read from 0.
    const long from = numberIn(facts, "cycles") / 10;
    // The steps stop at the first failure, whose error is the one reported. Labour may already be
    // set when the hierarchy file then fails; readSeriesFacts clears it in that case.
    return files.listRead(error) &&
           files.readWith(sv_taskWeight, error,
                          [&](const fs::path& file, DataFileError& e) {
                              facts.labour = readTaskFrequencies(file, from, facts.run, &e);
                              return facts.labour.has_value();
                          }) &&
           files.readWith(sv_hierarchy, error, [&](const fs::path& file, DataFileError& e) {
               return readLastSaving(file, facts, e);
           });
}

// A measure of a run whose spread over the runs series.csv gives; none for
// a run that has no value of it.
struct Measure {
    std::string name;
    std::function<std::optional<double>(const RunFacts&)> value;
};

const std::vector<Measure>& measures() {
    // Sums manifest columns, so brood is 18 for 3 cocoons, 5 larvae and 10 eggs. It gives a value
    // for every run, with missing columns counted as 0, unlike the labour and hierarchy measures,
    // which can be none.
    const auto count = [](std::vector<const char*> columns) {
        return [columns](const RunFacts& run) {
            long sum = 0;
            for (const char* column : columns)
                sum += numberIn(run, column);
            return std::optional<double>(sum);
        };
    };
    const auto labour = [](std::size_t figure) {
        return [figure](const RunFacts& run) {
            return run.labour ? labourFigures(*run.labour)[figure] : std::nullopt;
        };
    };
    // Built once, at the first call. The order is that of the spread columns in series.csv, and
    // writeSeriesRow looks up "workers", "brood" and "fecondated" by name with at(), which throws
    // if one of them is renamed here.
    static const std::vector<Measure> all = [&] {
        std::vector<Measure> list = {{"cycles", count({"cycles"})},
                                     {"queens", count({"queens"})},
                                     {"workers", count({"workers"})},
                                     {"brood", count({"cocoons", "larvae", "eggs"})}};
        for (std::size_t figure = 0; figure + 1 < labourColumns.size(); ++figure)
            list.push_back({labourColumns[figure + 1], labour(figure)});
        list.push_back({"fecondated", [](const RunFacts& run) {
                            return run.fecondated ? std::optional<double>(*run.fecondated)
                                                  : std::nullopt;
                        }});
        list.push_back(
            {"laying_interval_spread", [](const RunFacts& run) { return run.intervalSpread; }});
        return list;
    }();
    return all;
}

} // namespace

bool readSeriesFacts(const fs::path& directory, SeriesFacts& facts, DataFileError& error,
                     std::vector<DataFileError>* unread) {
    facts = {};
    facts.folder = directory;
    facts.experiment = directory.filename().string();
    if (!sweepPointOf(directory, facts.point, error))
        return false;
    // A sweep point goes under the name of the sweep, its parent folder, and its own swept values;
    // only a plain experiment takes its settings from the kept species changes.
    if (facts.point)
        facts.experiment = directory.parent_path().filename().string();
    else
        for (const SpeciesChange& change : keptChanges(directory))
            facts.settings.emplace_back(change.name, change.value);
    std::map<int, int> lines;
    for (auto& [run, row] : readManifestFields(directory, &lines)) {
        // This reference holds only until the next emplace_back, which may move the runs. Number,
        // row and line have to be set before runFilesOf, which builds the file list from them.
        RunFacts& runFacts = facts.runs.emplace_back();
        runFacts.run = run;
        runFacts.manifest = row;
        runFacts.manifestLine = lines[run];
        if (readRunFacts(runFilesOf(facts, runFacts), runFacts, error))
            continue;
        if (!unread)
            return false;
        unread->push_back(error);
        // Drops what was read before the failure too, so that a run has the facts of all its files
        // or of none. The run itself stays, with its manifest row, and still gets its line in
        // runs.csv.
        runFacts.labour.reset();
        runFacts.fecondated.reset();
        runFacts.intervalSpread.reset();
    }
    return true;
}

RunFiles runFilesOf(const SeriesFacts& series, const RunFacts& run) {
    return RunFiles(series.folder, run.run, run.manifest, run.manifestLine);
}

// The order in which writeRunRows writes its cells: leading, manifest, labour, hierarchy.
std::vector<std::string> runColumns(const SeriesFacts& sample) {
    std::vector<std::string> columns = leadingColumns(sample);
    columns.insert(columns.end(), manifestColumns.begin(), manifestColumns.end());
    columns.insert(columns.end(), labourColumns.begin(), labourColumns.end());
    columns.insert(columns.end(), {"fecondated", "laying_interval_spread"});
    return columns;
}

std::vector<std::string> seriesColumns(const SeriesFacts& sample) {
    std::vector<std::string> columns = leadingColumns(sample);
    columns.insert(columns.end(),
                   {"runs", "series_seed", "no_queen_runs", "mean_workers", "mean_brood"});
    columns.insert(columns.end(), labourColumns.begin(), labourColumns.end());
    columns.push_back("mean_fecondated");
    // One group of spread columns for each measure, in the order in which writeSeriesRow calls
    // writeSpread.
    for (const Measure& measure : measures()) {
        const std::vector<std::string> spread = spreadColumns(measure.name);
        columns.insert(columns.end(), spread.begin(), spread.end());
    }
    return columns;
}

void writeRunRows(TableFile& table, const SeriesFacts& facts) {
    for (const RunFacts& run : facts.runs) {
        writeLeading(table, facts);
        table.number(static_cast<long>(run.run));
        for (std::size_t c = 1; c < manifestColumns.size(); ++c) {
            // A column missing from an older or shorter row and a column left blank both give an
            // empty cell.
            const auto value = run.manifest.find(manifestColumns[c]);
            if (value == run.manifest.end() || value->second.empty())
                table.empty();
            else
                table.text(value->second);
        }
        writeLabour(table, run.labour);
        writeMaybe(table, run.fecondated ? std::optional<double>(*run.fecondated) : std::nullopt);
        writeMaybe(table, run.intervalSpread);
        table.endRow();
    }
}

void writeSeriesRow(TableFile& table, const SeriesFacts& facts) {
    writeLeading(table, facts);
    table.number(static_cast<long>(facts.runs.size()));
    // A set, so that a seed shared by all runs counts once. Runs without the column add nothing
    // and do not prevent the others' common seed from being written.
    std::set<std::string> seeds;
    long withoutQueen = 0;
    for (const RunFacts& run : facts.runs) {
        const auto seed = run.manifest.find("series_seed");
        if (seed != run.manifest.end())
            seeds.insert(seed->second);
        withoutQueen +=
            run.manifest.count("ended") && run.manifest.at("ended") == endedWithoutQueen;
    }
    if (seeds.size() == 1)
        table.text(*seeds.begin());
    else
        table.empty(); // runs of several series seeds, or none
    table.number(withoutQueen);
    std::map<std::string, std::optional<Spread>> spreads;
    for (const Measure& measure : measures()) {
        // Runs without a value are left out and not counted as 0: fecondated counts of 1, 3 and
        // none have a mean of 2, over two runs.
        std::vector<double> values;
        for (const RunFacts& run : facts.runs)
            if (const std::optional<double> value = measure.value(run))
                values.push_back(*value);
        spreads[measure.name] = spreadOf(values);
    }
    const auto writeMean = [&](const std::string& measure) {
        const std::optional<Spread>& spread = spreads.at(measure);
        writeMaybe(table, spread ? std::optional<double>(spread->mean) : std::nullopt);
    };
    writeMean("workers");
    writeMean("brood");
    // The plain labour columns hold indices computed once from the counts of all runs together.
    // The means of the runs' own indices are in the spread columns, and the two can differ.
    const LabourCounts pooled = pooledLabour(facts);
    // With no counts at all the cells are left empty, where an empty LabourCounts would still
    // write a number of workers.
    writeLabour(table, pooled.workers.empty() && pooled.tasks.empty()
                           ? std::nullopt
                           : std::optional<LabourCounts>(pooled));
    writeMean("fecondated");
    for (const Measure& measure : measures())
        writeSpread(table, spreads.at(measure.name));
    table.endRow();
}

// Unlike the tables, the summary has no missing values: a run without hierarchy records shows 0
// for both hierarchy figures, and absent counts are 0 through numberIn.
RunSummary summaryOf(const RunFacts& run) {
    RunSummary summary;
    summary.run = run.run;
    summary.cycles = numberIn(run, "cycles");
    const auto ended = run.manifest.find("ended");
    summary.reason = ended == run.manifest.end() ? "" : ended->second;
    summary.queens = static_cast<int>(numberIn(run, "queens"));
    summary.workers = static_cast<int>(numberIn(run, "workers"));
    summary.cocoons = static_cast<int>(numberIn(run, "cocoons"));
    summary.larvae = static_cast<int>(numberIn(run, "larvae"));
    summary.eggs = static_cast<int>(numberIn(run, "eggs"));
    summary.fecondated = run.fecondated.value_or(0);
    summary.intervalSpread = run.intervalSpread.value_or(0);
    return summary;
}

// Runs without task-frequency counts add nothing; when no run has any, the result is empty, which
// writeSeriesRow tests for.
LabourCounts pooledLabour(const SeriesFacts& facts) {
    LabourCounts pooled;
    for (const RunFacts& run : facts.runs)
        if (run.labour)
            pool(pooled, *run.labour);
    return pooled;
}

} // namespace volmi::batch
