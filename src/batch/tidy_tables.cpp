/*
 * Turns the data files of an experiment's runs into CSV tables. writeExperimentTables does its
 * work under the manifest lock: it reads the facts of the series, passes each run to Tables, which
 * turns records into rows as the readers hand them over, and lets SummaryTables write the rows
 * drawn from the facts. Committing starts only once all reading has succeeded, so a damaged data
 * file ends the call before any table is committed. writeRunAndSeriesTables takes facts already at
 * hand and writes the summary pair alone.
 */
#include "batch/tidy_tables.h"

#include "batch/data_file_readers.h"
#include "batch/manifest.h"
#include "batch/sample_tables.h"
#include "batch/table_file.h"
#include "experiments/exp_manager.h"

#include <map>
#include <memory>

namespace volmi::batch {

namespace {

namespace fs = std::filesystem;

// The type of each agent of a run ("ant", "queen"), as its task-frequency
// records name it; agents never listed alive there have none.
using AgentTypes = std::map<int, std::string>;

// The view points into the map's own string, so it is good only while `types` keeps that entry. An
// agent without an entry gives an empty view, and its row is still written.
std::string_view typeOf(const AgentTypes& types, int agent) {
    const auto type = types.find(agent);
    return type == types.end() ? std::string_view() : std::string_view(type->second);
}

// One instance serves a whole experiment: addRun appends the rows of each run to the same tables,
// and commit follows once after the last run. For the six tables kept here, a run that lacks a
// data file adds no rows and still succeeds.
class Tables {
public:
    explicit Tables(const fs::path& directory)
        : directory_(directory),
          demography_(table("demography.csv", {"run", "cycle", "day", "queens", "workers",
                                               "cocoons", "larvae", "eggs"})),
          positions_(table("positions.csv", {"run", "cycle", "agent", "type", "x", "y"})),
          tasks_(table("tasks.csv", {"run", "cycle", "agent", "type", "task"})),
          frequencies_(
              table("taskfreq.csv", {"run", "from", "to", "agent", "type", "task", "count"})),
          history_(table("history.csv", {"run", "cycle", "event", "kind", "agent"})),
          hierarchy_(table("hierarchy.csv", {"run", "time", "index", "laying_interval",
                                             "ovarian_state", "fecondated", "lineage"})),
          samples_(directory) {}

    // The order matters: addFrequencies and addHierarchy fill `types`, which addPositions and
    // addTasks then look up. The chain stops at the first failure, whose details are in `error`;
    // rows added before it stay in the tables, so they must not be committed after a false result.
    bool addRun(int run, DataFileError& error) {
        AgentTypes types;
        return addFrequencies(run, types, error) && addHierarchy(run, types, error) &&
               addDemography(run, error) && addPositions(run, types, error) &&
               addTasks(run, types, error) && addHistory(run, error) && samples_.addRun(run, error);
    }

    // Stops at the first table that fails, with `problem` filled by that table, and does not go on
    // to those after it.
    bool commit(std::string& problem) {
        for (TableFile* t : {demography_.get(), positions_.get(), tasks_.get(), frequencies_.get(),
                             history_.get(), hierarchy_.get()})
            if (!t->commit(problem))
                return false;
        return samples_.commit(problem);
    }

private:
    std::unique_ptr<TableFile> table(const char* name, const std::vector<std::string>& header) {
        return std::make_unique<TableFile>(directory_ / name, header);
    }
    fs::path fileOf(int kind, int run) const {
        return directory_ / TExpManager::runFileName(kind, run);
    }
    // The overload with an error code does not throw; a check that fails counts as an absent file.
    bool exists(int kind, int run) const {
        std::error_code ignored;
        return fs::exists(fileOf(kind, run), ignored);
    }

    // Turns the grid of a period, tasks by agents, into one row per agent and task. A column with
    // counts 4, 0 and 2 for three tasks gives two rows.
    bool addFrequencies(int run, AgentTypes& types, DataFileError& error) {
        if (!exists(sv_taskWeight, run))
            return true;
        TableFile& t = *frequencies_;
        return readTaskFrequencyFile(
            fileOf(sv_taskWeight, run),
            [&](const FrequencyPeriod& period) {
                for (std::size_t c = 0; c < period.columns.size(); ++c) {
                    const FrequencyColumn& column = period.columns[c];
                    if (column.type.empty())
                        continue;
                    // Noted before the counts are looked at, so an agent whose counts are all zero
                    // still has a type for the other tables. emplace keeps the first type found
                    // for an agent.
                    types.emplace(column.agent, column.type);
                    for (std::size_t task = 0; task < period.tasks.size(); ++task) {
                        if (period.counts[task][c] == 0)
                            continue;
                        // Cells are filled from left to right, so the order of these calls must
                        // follow the header given in the constructor. The same holds for the other
                        // rows of this class.
                        t.number(static_cast<long>(run)).number(period.from).number(period.to);
                        t.number(static_cast<long>(column.agent)).text(column.type);
                        t.text(period.tasks[task]).number(period.counts[task][c]);
                        t.endRow();
                    }
                }
            },
            error);
    }

    bool addHierarchy(int run, AgentTypes& types, DataFileError& error) {
        if (!exists(sv_hierarchy, run))
            return true;
        TableFile& t = *hierarchy_;
        return readHierarchyFile(
            fileOf(sv_hierarchy, run),
            [&](const HierarchyRecord& q) {
                // Gives a queen her type when the frequency records did not; an entry already
                // there is left as it is.
                types.emplace(q.index, "queen");
                t.number(static_cast<long>(run)).number(q.time).number(static_cast<long>(q.index));
                t.number(q.layingInterval).number(q.ovarianState);
                t.number(static_cast<long>(q.fecondated)).number(q.lineage);
                t.endRow();
            },
            error);
    }

    // Shared by the starting state and the recorded cycles, so both kinds of row have the same
    // cells. The day is derived from the cycle, not read from the file.
    void demographyRow(int run, const DemographyRecord& d) {
        TableFile& t = *demography_;
        t.number(static_cast<long>(run)).number(d.cycle).text(daysText(d.cycle));
        t.number(d.queens).number(d.workers).number(d.cocoons).number(d.larvae).number(d.eggs);
        t.endRow();
    }

    // The starting state comes first, from the seed every run starts from.
    bool addDemography(int run, DataFileError& error) {
        // Checked before the seed, so a run without a demography file gets no starting row either.
        if (!exists(sv_demography, run))
            return true;
        const fs::path seed = directory_ / "seed.exp";
        DemographyRecord start;
        std::error_code ignored;
        if (fs::exists(seed, ignored)) {
            // A missing seed only leaves out the starting row, but one that is there and cannot be
            // read fails the run.
            if (!readStartingDemography(seed, start, error))
                return false;
            demographyRow(run, start);
        }
        return readDemographyFile(
            fileOf(sv_demography, run), [&](const DemographyRecord& d) { demographyRow(run, d); },
            error);
    }

    // Needs `types` already filled for this run; position records carry only the agent's number.
    bool addPositions(int run, const AgentTypes& types, DataFileError& error) {
        if (!exists(sv_position, run))
            return true;
        TableFile& t = *positions_;
        return readPositionFile(
            fileOf(sv_position, run),
            [&](const AgentPosition& p) {
                t.number(static_cast<long>(run)).number(p.cycle).number(static_cast<long>(p.agent));
                t.text(typeOf(types, p.agent));
                t.number(static_cast<long>(p.x)).number(static_cast<long>(p.y));
                t.endRow();
            },
            error);
    }

    bool addTasks(int run, const AgentTypes& types, DataFileError& error) {
        if (!exists(sv_currentTask, run))
            return true;
        TableFile& t = *tasks_;
        return readCurrentTaskFile(
            fileOf(sv_currentTask, run),
            [&](const AgentTask& a) {
                t.number(static_cast<long>(run)).number(a.cycle).number(static_cast<long>(a.agent));
                t.text(typeOf(types, a.agent)).text(a.task);
                t.endRow();
            },
            error);
    }

    // "an agent larva is born." -> kind "born", agent "larva".
    bool addHistory(int run, DataFileError& error) {
        if (!exists(sv_history, run))
            return true;
        TableFile& t = *history_;
        return readHistoryFile(
            fileOf(sv_history, run),
            [&](const HistoryRecord& h) {
                t.number(static_cast<long>(run)).number(h.cycle).text(h.text);
                // The text must begin with the prefix, hold " is " after it and end with a full
                // stop. The test on `is` keeps the length of the agent's name from wrapping below
                // zero, as it would for "an agent is born.", where " is " starts at 8 and the
                // prefix is 9 long.
                const std::string an = "an agent ";
                const std::size_t is = h.text.rfind(" is ");
                if (h.text.rfind(an, 0) == 0 && is != std::string::npos && is >= an.size() &&
                    h.text.back() == '.') {
                    // In "an agent larva is born.", 23 characters long, " is " starts at 14: the
                    // kind is the 23 - 14 - 5 = 4 characters from 18, the agent the 14 - 9 = 5
                    // characters from 9.
                    t.text(h.text.substr(is + 4, h.text.size() - is - 5));
                    t.text(h.text.substr(an.size(), is - an.size()));
                } else {
                    // Two empty cells keep the row as wide as the header; the full text is already
                    // in the event cell.
                    t.empty().empty();
                }
                t.endRow();
            },
            error);
    }

    // Declared before the tables because members are initialized in this order and table() reads
    // it.
    fs::path directory_;
    std::unique_ptr<TableFile> demography_, positions_, tasks_, frequencies_, history_, hierarchy_;
    SampleTables samples_;
};

// runs.csv and series.csv of one series, or of the points of a sweep.
class SummaryTables {
public:
    // The columns come from the first series alone, and the rows of all the others are written
    // under them.
    SummaryTables(const fs::path& directory, const std::vector<SeriesFacts>& series)
        : runs_(directory / "runs.csv", runColumns(sample(series))),
          series_(directory / "series.csv", seriesColumns(sample(series))) {
        for (const SeriesFacts& facts : series) {
            writeRunRows(runs_, facts);
            writeSeriesRow(series_, facts);
        }
    }
    bool commit(std::string& problem) { return runs_.commit(problem) && series_.commit(problem); }

private:
    // Returns a value because an empty list has no element to refer to; default facts then still
    // give both tables a header. Static, since it runs before the members exist.
    static SeriesFacts sample(const std::vector<SeriesFacts>& series) {
        return series.empty() ? SeriesFacts{} : series.front();
    }

    TableFile runs_, series_;
};

} // namespace

// Either file is enough. A folder of that name does not count, and a path that cannot be examined
// gives false instead of throwing.
bool isExperimentFolder(const fs::path& directory) {
    std::error_code ignored;
    return fs::is_regular_file(directory / "seed.exp", ignored) ||
           fs::is_regular_file(directory / "manifest.csv", ignored);
}

bool writeRunAndSeriesTables(const fs::path& directory, const std::vector<SeriesFacts>& series,
                             BatchError& error) {
    removeAbandonedTables(directory);
    std::string problem;
    if (SummaryTables(directory, series).commit(problem))
        return true;
    error = {exitWriteError, problem};
    return false;
}

bool writeExperimentTables(const fs::path& directory, BatchError& error, SeriesFacts* facts) {
    // Processes that end runs of one series at once make its tables in
    // turn, and a run's files change only while it has no manifest row: the
    // last tables made have seen every ended run whole.
    ManifestLock lock(directory);
    // Done before this call makes any table of its own.
    removeAbandonedTables(directory);
    DataFileError damaged;
    SeriesFacts series;
    Tables tables(directory);
    bool read = readSeriesFacts(directory, series, damaged);
    // Once `read` is false no further run is added, so `damaged` keeps the first failure.
    for (const RunFacts& run : series.runs)
        read = read && tables.addRun(run.run, damaged);
    if (!read) {
        error = {exitUnreadable, damaged.message()};
        return false;
    }
    SummaryTables summary(directory, {series});
    std::string problem;
    // The summary is committed only after the other tables were, and `problem` comes from
    // whichever failed.
    if (!tables.commit(problem) || !summary.commit(problem)) {
        error = {exitWriteError, problem};
        return false;
    }
    // Reached only on success: after a failure the caller's facts are unchanged.
    if (facts)
        *facts = series;
    return true;
}

} // namespace volmi::batch
