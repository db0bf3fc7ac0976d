/*
 * Makes the CSV tables of one run from its data files, and decides whether those already made
 * still hold. writeRunTables has a Tables object read each data file through RunFiles, turning
 * records into rows as they come and gathering the day values for days.csv on the way. Files that
 * name the agents' types are read before those whose rows need them. All tables are committed
 * together with made-from.csv, the stamp that runTablesCurrent compares with a newly made text;
 * readDayValues reads days.csv back.
 */
#include "batch/tables/run_tables.h"

#include "batch/experiment/manifest.h"
#include "batch/experiment/run_files.h"
#include "batch/samples/run_samples.h"
#include "batch/samples/sample_tables.h"
#include "batch/tables/csv_row.h"
#include "batch/tables/table_file.h"
#include "batch/version.h"
#include "experiments/records/data_file_readers.h"
#include "experiments/manager/exp_manager.h"
#include "kernel/global_time.h"

#include <fstream>
#include <map>
#include <memory>

namespace volmi::batch {

namespace {

namespace fs = std::filesystem;

// The workers' counts of each task label over the task-frequency periods
// that end in each day, as shares of the day's counts.
class TaskShares {
public:
    // The whole period counts for the day its end falls in, even if it began on an earlier one.
    // Only "ant" columns are summed.
    void add(const FrequencyPeriod& period) {
        std::vector<long>& counts = days_[period.to / cyclesPerDay];
        for (std::size_t task = 0; task < period.tasks.size(); ++task) {
            // Counts are kept by label number, not by position in the period, so periods that list
            // their tasks in different orders still add up. The day's row grows as higher label
            // numbers come.
            const std::size_t label = labelOf(period.tasks[task]);
            counts.resize(std::max(counts.size(), label + 1));
            for (std::size_t c = 0; c < period.columns.size(); ++c)
                if (period.columns[c].type == "ant")
                    counts[label] += period.counts[task][c];
        }
    }

    // Calls `take` with the share of every label on every day whose
    // periods counted any, in day order, then label order.
    template <class Take> void each(Take take) const {
        for (const auto& [day, counts] : days_) {
            long all = 0;
            for (long count : counts)
                all += count;
            // A day without counts has no shares, and dividing by its total would fail.
            if (all == 0)
                continue;
            // Every label seen in the run is given for each such day: counts of 30 and 10 give
            // 0.75 and 0.25, and a label first met on a later day gives 0.
            for (std::size_t label = 0; label < labels_.size(); ++label)
                take(day, labels_[label],
                     label < counts.size() ? static_cast<double>(counts[label]) / all : 0.0);
        }
    }

private:
    // Labels are only ever added at the end, so a number once given stays valid for the rows in
    // days_.
    std::size_t labelOf(const std::string& task) {
        for (std::size_t label = 0; label < labels_.size(); ++label)
            if (labels_[label] == task)
                return label;
        labels_.push_back(task);
        return labels_.size() - 1;
    }

    std::vector<std::string> labels_; // in the order the files give them
    // Day -> counts by label number; a row may be shorter than labels_.
    std::map<long, std::vector<long>> days_;
};

// The type of each agent of a run ("ant", "queen"), as its task-frequency
// records name it; agents never listed alive there have none.
using AgentTypes = std::map<int, std::string>;

// The view points into the map's own string, so it must not outlive the map. An agent without a
// type gives an empty view, which becomes an empty field.
std::string_view typeOf(const AgentTypes& types, int agent) {
    const auto type = types.find(agent);
    return type == types.end() ? std::string_view() : std::string_view(type->second);
}

// The tables of one run while they are being made. It owns the table files and gathers the state
// that days.csv needs; writeRunTables commits what files() lists once addRun has succeeded.
class Tables {
public:
    // With `unread` given, the tables are made of what can be read: a file
    // that cannot be read gives no row and is listed there.
    Tables(const fs::path& directory, const fs::path& folder, std::vector<DataFileError>* unread)
        : directory_(directory), folder_(folder), unread_(unread),
          demography_(table("demography.csv")), positions_(table("positions.csv")),
          tasks_(table("tasks.csv")), frequencies_(table("taskfreq.csv")),
          history_(table("history.csv")), hierarchy_(table("hierarchy.csv")),
          days_(std::make_unique<TableFile>(
              folder / "days.csv",
              std::vector<std::string>{"run", "day", "kind", "name", "value"})),
          samples_(directory, folder) {}

    // The order matters: the task frequencies and then the hierarchy fill `types`, which positions
    // and tasks look up, and writeDays needs what the frequencies and the demography gathered.
    // Without `unread`, the first file that fails ends the chain and no day rows are written.
    bool addRun(const RunFiles& files, int run, DataFileError& error) {
        AgentTypes types;
        const bool added =
            addFrequencies(files, run, types, error) && addHierarchy(files, run, types, error) &&
            addDemography(files, run, error) && addPositions(files, run, types, error) &&
            addTasks(files, run, types, error) && addHistory(files, run, error) &&
            samples_.addRun(run, error);
        if (added)
            writeDays(run);
        return added;
    }

    // The tables in the order of runTables(), then days.csv.
    std::vector<TableFile*> files() {
        // The pointers stay owned by this object, which must therefore live until the commit is
        // over.
        std::vector<TableFile*> all = {demography_.get(),  positions_.get(), tasks_.get(),
                                       frequencies_.get(), history_.get(),   hierarchy_.get()};
        for (TableFile* table : samples_.files())
            all.push_back(table);
        all.push_back(days_.get());
        return all;
    }

private:
    // Takes the header from runTables(), so that columns are defined in one place. A name not
    // listed there gives a null pointer, which the add methods would dereference; each name the
    // constructor passes must be in that list.
    std::unique_ptr<TableFile> table(const std::string& name) {
        for (const RunTable& t : runTables())
            if (t.name == name)
                return std::make_unique<TableFile>(folder_ / name, t.header);
        return nullptr;
    }

    // The rows of the run's file of `kind`, read by `read` into `table`.
    template <class Read>
    bool readInto(TableFile& table, const RunFiles& files, int kind, DataFileError& error,
                  Read read) {
        if (!unread_)
            return files.readWith(kind, error, read);
        // Rows go into the table while the file is still being read, so a failure halfway leaves
        // some behind. hold marks where they begin, and keep or drop settles them once the outcome
        // is known.
        table.hold();
        if (files.readWith(kind, error, read)) {
            table.keep();
            return true;
        }
        table.drop();
        // The day values of a file left out go with its rows.
        if (&table == demography_.get())
            lastOfDay_.clear();
        if (&table == frequencies_.get())
            shares_ = TaskShares();
        // The failure is listed and answered as success, so that addRun goes on with the next
        // file.
        unread_->push_back(error);
        return true;
    }

    bool addFrequencies(const RunFiles& files, int run, AgentTypes& types, DataFileError& error) {
        TableFile& t = *frequencies_;
        const auto row = [&](const FrequencyPeriod& period) {
            // The shares are gathered in the same pass as the rows, so the file is read once for
            // both tables.
            shares_.add(period);
            for (std::size_t c = 0; c < period.columns.size(); ++c) {
                const FrequencyColumn& column = period.columns[c];
                if (column.type.empty())
                    continue;
                // Set before the counts are looked at, so an agent whose counts are all 0 gets a
                // type though it gets no row. emplace keeps the first type given to an agent.
                types.emplace(column.agent, column.type);
                for (std::size_t task = 0; task < period.tasks.size(); ++task) {
                    // Zero counts are left out; a missing row for an agent, task and period means
                    // 0.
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
            // Adds the type of queens the task frequencies did not name; a type already known is
            // kept.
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
        // Later records of a day replace earlier ones, so after the reading each day holds the
        // last one read. days.csv thus shows the colony as it stood at the day's last record.
        lastOfDay_[d.cycle / cyclesPerDay] = d;
        TableFile& t = *demography_;
        t.number(static_cast<long>(run)).number(d.cycle).text(daysText(d.cycle));
        t.number(d.queens).number(d.workers).number(d.cocoons).number(d.larvae).number(d.eggs);
        t.endRow();
    }

    // The starting state comes first, from the seed every run starts from.
    bool addDemography(const RunFiles& files, int run, DataFileError& error) {
        const fs::path seed = directory_ / "seed.exp";
        // The seed is read inside the callback, not before it, so that its row falls under the
        // same hold as the file's rows and is dropped with them. A seed that exists but cannot be
        // read fails the demography as a whole; without one the table starts at the file's first
        // record.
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
            // Looks up what the frequencies and the hierarchy gathered; the field is empty for an
            // agent neither of them named.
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
            // The type comes from the same lookup as in addPositions, and may be empty as there.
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
            // The last " is " parts agent from kind, so an agent's name may itself contain one. In
            // "an agent larva is born." it stands at 14 of 23 characters: the kind is the 4
            // characters from 18, the agent the 5 from 9.
            const std::size_t is = h.text.rfind(" is ");
            // In "an agent is born." the " is " begins at 8, inside the 9 characters of the
            // prefix; without the test on `is`, the agent's length would wrap below 0. The prefix
            // test comes first and also keeps back() from an empty text.
            if (h.text.rfind(an, 0) == 0 && is != std::string::npos && is >= an.size() &&
                h.text.back() == '.') {
                t.text(h.text.substr(is + 4, h.text.size() - is - 5));
                t.text(h.text.substr(an.size(), is - an.size()));
            } else {
                // An event of another form keeps its full text in "event"; the two empty fields
                // hold the places of "kind" and "agent".
                t.empty().empty();
            }
            t.endRow();
        };
        return readInto(t, files, sv_history, error, [&](const fs::path& f, DataFileError& e) {
            return readHistoryFile(f, row, e);
        });
    }

    // The values of each day, in day order: the colony, then the shares.
    void writeDays(int run) {
        // Called once, after every file has been read, since only then are the last record of each
        // day and the day totals settled.
        TableFile& t = *days_;
        const auto value = [&](long day, const char* kind, std::string_view name, double v) {
            t.number(static_cast<long>(run)).number(day).text(kind).text(name).number(v);
            t.endRow();
        };
        for (const auto& [day, d] : lastOfDay_) {
            const std::pair<const char*, long> counts[] = {{"queens", d.queens},
                                                           {"workers", d.workers},
                                                           {"cocoons", d.cocoons},
                                                           {"larvae", d.larvae},
                                                           {"eggs", d.eggs}};
            for (const auto& [name, count] : counts)
                value(day, "demography", name, static_cast<double>(count));
        }
        shares_.each([&](long day, const std::string& label, double share) {
            value(day, "task_share", label, share);
        });
    }

    // Members are initialised in this order, and table() uses folder_, so the two paths must stay
    // declared before the table files.
    fs::path directory_, folder_;
    std::vector<DataFileError>* unread_;
    std::unique_ptr<TableFile> demography_, positions_, tasks_, frequencies_, history_, hierarchy_,
        days_;
    SampleTables samples_;
    std::map<long, DemographyRecord> lastOfDay_;
    TaskShares shares_;
};

// What a run's tables are made from, as made-from.csv lists it: the
// version of the tool that makes them, the run's manifest row (which gives
// the size and checksum of each data file), and the size and checksum of
// each sample file of the run.
std::vector<std::pair<std::string, std::string>> madeFrom(const fs::path& directory,
                                                          const RunFacts& run) {
    // The order of these rows is part of the comparison in runTablesCurrent: changing it makes
    // every existing stamp differ, and so all tables be made again.
    std::vector<std::pair<std::string, std::string>> rows = {{"tables_version", volmiVersion}};
    for (const auto& [column, value] : run.manifest)
        rows.emplace_back(column, value);
    // A sample file without a record adds no row, so one that appears or goes later changes the
    // text as surely as one whose content changes.
    for (const std::string& name : {scanFileName(run.run), deathFileName(run.run)})
        if (const std::optional<RecordedFile> file = recordOf(directory, name))
            rows.emplace_back(name, filesText({*file}));
    return rows;
}

// The stamp as a table file, so that it can be committed along with the tables it vouches for.
std::unique_ptr<TableFile>
madeFromTable(const fs::path& folder,
              const std::vector<std::pair<std::string, std::string>>& rows) {
    auto table = std::make_unique<TableFile>(folder / "made-from.csv",
                                             std::vector<std::string>{"column", "value"});
    for (const auto& [column, value] : rows) {
        table->text(column).text(value);
        table->endRow();
    }
    return table;
}

// Must give, byte for byte, what madeFromTable writes for the same rows; if the header or the
// quoting of one changes without the other, no tables would ever be found current.
std::string madeFromText(const std::vector<std::pair<std::string, std::string>>& rows) {
    std::string text = "column,value\n";
    for (const auto& [column, value] : rows)
        text += csvRowOf({column, value}) + "\n";
    return text;
}

// Whether every data file the run's manifest row names is as the run left
// it; false for a row of an older manifest, which names none.
bool filesAsWritten(const fs::path& directory, const RunFacts& run) {
    const auto listed = run.manifest.find("files");
    if (listed == run.manifest.end() || listed->second.empty())
        return false;
    const RunFiles files(directory, run.run, run.manifest, run.manifestLine);
    DataFileError ignored;
    if (!files.listRead(ignored))
        return false;
    // The stamp holds only the sizes and checksums the manifest recorded, so it still matches
    // after a data file has been altered. This check compares the files themselves with that
    // record.
    for (const int kind :
         {sv_taskWeight, sv_hierarchy, sv_demography, sv_position, sv_currentTask, sv_history})
        if (!files.present(kind, ignored) || !files.unchanged(kind, ignored))
            return false;
    return true;
}

} // namespace

// Each header lists its columns in the order the matching add method writes its fields, and the
// tables come in the order Tables::files() gives them; a change on one side needs the same on the
// other. The list is built once, and the reference stays valid until the program ends.
const std::vector<RunTable>& runTables() {
    const auto withRun = [](std::vector<std::string> columns) {
        columns.insert(columns.begin(), "run");
        return columns;
    };
    static const std::vector<RunTable> tables = {
        {"demography.csv",
         {"run", "cycle", "day", "queens", "workers", "cocoons", "larvae", "eggs"}},
        {"positions.csv", {"run", "cycle", "agent", "type", "x", "y"}},
        {"tasks.csv", {"run", "cycle", "agent", "type", "task"}},
        {"taskfreq.csv", {"run", "from", "to", "agent", "type", "task", "count"}},
        {"history.csv", {"run", "cycle", "event", "kind", "agent"}},
        {"hierarchy.csv",
         {"run", "time", "index", "laying_interval", "ovarian_state", "fecondated", "lineage"}},
        {"scans.csv", withRun(scanColumns())},
        {"deaths.csv", withRun(deathColumns())}};
    return tables;
}

fs::path runTablesFolder(const fs::path& directory, int run) {
    // Pads the number with zeros to three digits: 7 gives "tables.007", 12 gives "tables.012", and
    // 1234 stays as it is, since min(3, 4) leaves nothing to insert.
    std::string number = std::to_string(run);
    number.insert(0, 3 - std::min<std::size_t>(3, number.size()), '0');
    return directory / ("tables." + number);
}

bool runTablesCurrent(const fs::path& directory, const RunFacts& run) {
    // Opened as binary so that line ends are compared as they stand. A missing stamp gives a
    // failed stream and an empty text, and so the answer false; the data files are looked at only
    // if the stamp agrees.
    std::ifstream in(runTablesFolder(directory, run.run) / "made-from.csv", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return in && !text.empty() && text == madeFromText(madeFrom(directory, run)) &&
           filesAsWritten(directory, run);
}

bool writeRunTables(const fs::path& directory, const RunFacts& run, BatchError& error,
                    std::vector<DataFileError>* unread) {
    const fs::path folder = runTablesFolder(directory, run.run);
    std::error_code made;
    fs::create_directories(folder, made);
    if (made) {
        error = {exitWriteError, folder.string() + ": " + made.message()};
        return false;
    }
    removeAbandonedTables(folder);
    const RunFiles files(directory, run.run, run.manifest, run.manifestLine);
    DataFileError damaged;
    // `unread` may already list files of earlier runs, so whether this run was read in full is
    // told by growth from this count, not by the list being empty.
    const std::size_t unreadBefore = unread ? unread->size() : 0;
    Tables tables(directory, folder, unread);
    // With `unread`, a file list that cannot be read is noted and no data file is tried; the
    // tables are then committed without rows. In every other case the branch below reads the run,
    // and a failure there returns before anything is committed.
    if (unread && !files.listRead(damaged)) {
        unread->push_back(damaged);
    } else if (!files.listRead(damaged) || !tables.addRun(files, run.run, damaged)) {
        error = {exitUnreadable, damaged.message()};
        return false;
    }
    std::vector<TableFile*> all = tables.files();
    // Tables made of part of the run's files are never taken for current.
    std::unique_ptr<TableFile> stamp;
    if (!unread || unread->size() == unreadBefore) {
        // `stamp` is declared outside this block because `all` holds only a bare pointer to it,
        // which must last until the commit.
        stamp = madeFromTable(folder, madeFrom(directory, run));
        all.push_back(stamp.get());
    } else {
        // A stamp left from an earlier full making could still match the manifest, so it goes
        // before the new tables are put in place.
        fs::remove(folder / "made-from.csv", made);
    }
    std::string problem;
    if (commitTogether(all, problem))
        return true;
    error = {exitWriteError, problem};
    return false;
}

bool readDayValues(const fs::path& directory, int run, std::vector<DayValue>& values,
                   DataFileError& error) {
    const auto take = [&](int line, const std::vector<std::string>& fields) -> std::string {
        if (line == 1)
            return {};
        // The value is added before its fields are checked, so after a failure `values` still
        // holds the rows taken so far, the bad one included.
        DayValue& value = values.emplace_back();
        char* end = nullptr;
        // The field count is tested first, so the indexing after it is in range. Each comma
        // expression stores the number and then tests that the whole field was used: "12x" stops
        // at the x and is refused.
        if (fields.size() != 5 ||
            (value.day = std::strtol(fields[1].c_str(), &end, 10), *end != '\0') ||
            (value.value = std::strtod(fields[4].c_str(), &end), *end != '\0'))
            return "a row gives run, day, kind, name and value";
        value.kind = fields[2];
        value.name = fields[3];
        return {};
    };
    return readTableFile(runTablesFolder(directory, run) / "days.csv", take, error);
}

} // namespace volmi::batch
