#include "batch/tables/tidy_tables.h"

#include "batch/tables/data_file_readers.h"
#include "batch/experiment/manifest.h"
#include "batch/samples/sample_tables.h"
#include "batch/tables/table_file.h"
#include "experiments/exp_manager.h"

#include <map>
#include <memory>

namespace volmi::batch {

namespace {

namespace fs = std::filesystem;

// The type of each agent of a run ("ant", "queen"), as its task-frequency
// records name it; agents never listed alive there have none.
using AgentTypes = std::map<int, std::string>;

std::string_view typeOf(const AgentTypes& types, int agent) {
    const auto type = types.find(agent);
    return type == types.end() ? std::string_view() : std::string_view(type->second);
}

class Tables {
public:
    // With `unread` given, the tables are made of what can be read: a file
    // that cannot be read gives no row and is listed there.
    Tables(const fs::path& directory, std::vector<DataFileError>* unread)
        : directory_(directory), unread_(unread),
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

    bool addRun(const RunFiles& files, int run, DataFileError& error) {
        AgentTypes types;
        return addFrequencies(files, run, types, error) && addHierarchy(files, run, types, error) &&
               addDemography(files, run, error) && addPositions(files, run, types, error) &&
               addTasks(files, run, types, error) && addHistory(files, run, error) &&
               samples_.addRun(run, error);
    }

    std::vector<TableFile*> files() {
        std::vector<TableFile*> all = {demography_.get(), positions_.get(), tasks_.get(),
                                       frequencies_.get(), history_.get(),   hierarchy_.get()};
        for (TableFile* table : samples_.files())
            all.push_back(table);
        return all;
    }

private:
    std::unique_ptr<TableFile> table(const char* name, const std::vector<std::string>& header) {
        return std::make_unique<TableFile>(directory_ / name, header);
    }

    // The rows of the run's file of `kind`, read by `read` into `table`.
    template <class Read>
    bool readInto(TableFile& table, const RunFiles& files, int kind, DataFileError& error,
                  Read read) {
        if (!unread_)
            return files.readWith(kind, error, read);
        table.hold();
        if (files.readWith(kind, error, read)) {
            table.keep();
            return true;
        }
        table.drop();
        unread_->push_back(error);
        return true;
    }

    bool addFrequencies(const RunFiles& files, int run, AgentTypes& types, DataFileError& error) {
        TableFile& t = *frequencies_;
        const auto row = [&](const FrequencyPeriod& period) {
            for (std::size_t c = 0; c < period.columns.size(); ++c) {
                const FrequencyColumn& column = period.columns[c];
                if (column.type.empty())
                    continue;
                types.emplace(column.agent, column.type);
                for (std::size_t task = 0; task < period.tasks.size(); ++task) {
                    if (period.counts[task][c] == 0)
                        continue;
                    t.number(static_cast<long>(run)).number(period.from).number(period.to);
                    t.number(static_cast<long>(column.agent)).text(column.type);
                    t.text(period.tasks[task]).number(period.counts[task][c]);
                    t.endRow();
                }
            }
        };
        return readInto(t, files, sv_taskWeight, error, [&](const fs::path& f, DataFileError& e) {
            return readTaskFrequencyFile(f, row, e);
        });
    }

    bool addHierarchy(const RunFiles& files, int run, AgentTypes& types, DataFileError& error) {
        TableFile& t = *hierarchy_;
        const auto row = [&](const HierarchyRecord& q) {
            types.emplace(q.index, "queen");
            t.number(static_cast<long>(run)).number(q.time).number(static_cast<long>(q.index));
            t.number(q.layingInterval).number(q.ovarianState);
            t.number(static_cast<long>(q.fecondated)).number(q.lineage);
            t.endRow();
        };
        return readInto(t, files, sv_hierarchy, error, [&](const fs::path& f, DataFileError& e) {
            return readHierarchyFile(f, row, e);
        });
    }

    void demographyRow(int run, const DemographyRecord& d) {
        TableFile& t = *demography_;
        t.number(static_cast<long>(run)).number(d.cycle).text(daysText(d.cycle));
        t.number(d.queens).number(d.workers).number(d.cocoons).number(d.larvae).number(d.eggs);
        t.endRow();
    }

    // The starting state comes first, from the seed every run starts from.
    bool addDemography(const RunFiles& files, int run, DataFileError& error) {
        const fs::path seed = directory_ / "seed.exp";
        const auto read = [&](const fs::path& file, DataFileError& e) {
            DemographyRecord start;
            std::error_code ignored;
            if (fs::exists(seed, ignored)) {
                if (!readStartingDemography(seed, start, e))
                    return false;
                demographyRow(run, start);
            }
            return readDemographyFile(
                file, [&](const DemographyRecord& d) { demographyRow(run, d); }, e);
        };
        return readInto(*demography_, files, sv_demography, error, read);
    }

    bool addPositions(const RunFiles& files, int run, const AgentTypes& types,
                      DataFileError& error) {
        TableFile& t = *positions_;
        const auto row = [&](const AgentPosition& p) {
            t.number(static_cast<long>(run)).number(p.cycle).number(static_cast<long>(p.agent));
            t.text(typeOf(types, p.agent));
            t.number(static_cast<long>(p.x)).number(static_cast<long>(p.y));
            t.endRow();
        };
        return readInto(t, files, sv_position, error, [&](const fs::path& f, DataFileError& e) {
            return readPositionFile(f, row, e);
        });
    }

    bool addTasks(const RunFiles& files, int run, const AgentTypes& types, DataFileError& error) {
        TableFile& t = *tasks_;
        const auto row = [&](const AgentTask& a) {
            t.number(static_cast<long>(run)).number(a.cycle).number(static_cast<long>(a.agent));
            t.text(typeOf(types, a.agent)).text(a.task);
            t.endRow();
        };
        return readInto(t, files, sv_currentTask, error, [&](const fs::path& f, DataFileError& e) {
            return readCurrentTaskFile(f, row, e);
        });
    }

    // "an agent larva is born." -> kind "born", agent "larva".
    bool addHistory(const RunFiles& files, int run, DataFileError& error) {
        TableFile& t = *history_;
        const auto row = [&](const HistoryRecord& h) {
            t.number(static_cast<long>(run)).number(h.cycle).text(h.text);
            const std::string an = "an agent ";
            const std::size_t is = h.text.rfind(" is ");
            if (h.text.rfind(an, 0) == 0 && is != std::string::npos && is >= an.size() &&
                h.text.back() == '.') {
                t.text(h.text.substr(is + 4, h.text.size() - is - 5));
                t.text(h.text.substr(an.size(), is - an.size()));
            } else {
                t.empty().empty();
            }
            t.endRow();
        };
        return readInto(t, files, sv_history, error, [&](const fs::path& f, DataFileError& e) {
            return readHistoryFile(f, row, e);
        });
    }

    fs::path directory_;
    std::vector<DataFileError>* unread_;
    std::unique_ptr<TableFile> demography_, positions_, tasks_, frequencies_, history_, hierarchy_;
    SampleTables samples_;
};

// runs.csv and series.csv of one series, or of the points of a sweep.
class SummaryTables {
public:
    SummaryTables(const fs::path& directory, const std::vector<SeriesFacts>& series)
        : runs_(directory / "runs.csv", runColumns(sample(series))),
          series_(directory / "series.csv", seriesColumns(sample(series))) {
        for (const SeriesFacts& facts : series) {
            writeRunRows(runs_, facts);
            writeSeriesRow(series_, facts);
        }
    }
    std::vector<TableFile*> files() { return {&runs_, &series_}; }

private:
    static SeriesFacts sample(const std::vector<SeriesFacts>& series) {
        return series.empty() ? SeriesFacts{} : series.front();
    }

    TableFile runs_, series_;
};

} // namespace

bool isExperimentFolder(const fs::path& directory) {
    std::error_code ignored;
    return fs::is_regular_file(directory / "seed.exp", ignored) ||
           fs::is_regular_file(directory / "manifest.csv", ignored);
}

bool writeRunAndSeriesTables(const fs::path& directory, const std::vector<SeriesFacts>& series,
                             BatchError& error) {
    removeAbandonedTables(directory);
    std::string problem;
    if (commitTogether(SummaryTables(directory, series).files(), problem))
        return true;
    error = {exitWriteError, problem};
    return false;
}

bool writeExperimentTables(const fs::path& directory, BatchError& error, SeriesFacts* facts,
                           std::vector<DataFileError>* unread) {
    // Processes that end runs of one series at once make its tables in
    // turn, and a run's files change only while it has no manifest row: the
    // last tables made have seen every ended run whole.
    ManifestLock lock(directory);
    if (!lock.held(error))
        return false;
    removeAbandonedTables(directory);
    DataFileError damaged;
    SeriesFacts series;
    Tables tables(directory, unread);
    // The facts read the task-frequency and hierarchy files that the
    // tables read too: what they could not read is listed once.
    std::vector<DataFileError> unreadFacts;
    bool read = readSeriesFacts(directory, series, damaged, unread ? &unreadFacts : nullptr);
    for (const RunFacts& run : series.runs) {
        const RunFiles files = runFilesOf(series, run);
        if (unread && !files.listRead(damaged))
            unread->push_back(damaged);
        else
            read = read && files.listRead(damaged) && tables.addRun(files, run.run, damaged);
    }
    if (!read) {
        error = {exitUnreadable, damaged.message()};
        return false;
    }
    SummaryTables summary(directory, {series});
    std::vector<TableFile*> all = tables.files();
    for (TableFile* table : summary.files())
        all.push_back(table);
    std::string problem;
    if (!commitTogether(all, problem)) {
        error = {exitWriteError, problem};
        return false;
    }
    if (facts)
        *facts = series;
    return true;
}

} // namespace volmi::batch
