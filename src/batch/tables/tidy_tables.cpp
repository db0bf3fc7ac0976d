#include "batch/tables/tidy_tables.h"

#include "batch/experiment/manifest.h"
#include "batch/tables/replicate_statistics.h"
#include "batch/tables/run_tables.h"
#include "batch/tables/table_file.h"
#include "experiments/records/data_file_readers.h"

#include <map>
#include <memory>

namespace volmi::batch {

namespace {

namespace fs = std::filesystem;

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

namespace {

// The experiment's tables: the rows of its runs' tables, in run order, and
// daily.csv.
bool putTogether(const fs::path& directory, const SeriesFacts& series,
                 std::vector<std::unique_ptr<TableFile>>& tables, BatchError& error) {
    std::string problem;
    DataFileError damaged;
    for (const RunTable& table : runTables()) {
        tables.push_back(std::make_unique<TableFile>(directory / table.name, table.header));
        for (const RunFacts& run : series.runs)
            if (!tables.back()->addRowsOf(runTablesFolder(directory, run.run) / table.name, "",
                                          problem)) {
                error = {exitUnreadable, problem};
                return false;
            }
    }
    std::vector<DayValue> days;
    for (const RunFacts& run : series.runs)
        if (!readDayValues(directory, run.run, days, damaged)) {
            error = {exitUnreadable, damaged.message()};
            return false;
        }
    tables.push_back(std::make_unique<TableFile>(directory / "daily.csv", dailyColumns()));
    writeDailyRows(*tables.back(), days);
    return true;
}

} // namespace

bool writeTablesOfRuns(const fs::path& directory, const std::vector<int>& runs, BatchError& error) {
    std::map<int, int> lines;
    auto rows = readManifestFields(directory, &lines);
    for (int run : runs) {
        if (!rows.count(run))
            continue; // stopped before its row was written
        const RunFacts facts{run, rows[run], lines[run], {}, {}, {}};
        if (!writeRunTables(directory, facts, error))
            return false;
    }
    return true;
}

bool writeExperimentTables(const fs::path& directory, BatchError& error, SeriesFacts* facts,
                           std::vector<DataFileError>* unread, RunTablesUse use) {
    // Processes that end runs of one series at once make its tables in
    // turn, and a run's files change only while it has no manifest row: the
    // last tables made have seen every ended run whole.
    ManifestLock lock(directory);
    if (!lock.held(error))
        return false;
    removeAbandonedTables(directory);
    DataFileError damaged;
    SeriesFacts series;
    // The facts read the task-frequency and hierarchy files that the
    // tables read too: what they could not read is listed once.
    std::vector<DataFileError> unreadFacts;
    if (!readSeriesFacts(directory, series, damaged, unread ? &unreadFacts : nullptr)) {
        error = {exitUnreadable, damaged.message()};
        return false;
    }
    for (const RunFacts& run : series.runs)
        if ((use == RunTablesUse::remade || !runTablesCurrent(directory, run)) &&
            !writeRunTables(directory, run, error, unread))
            return false;
    std::vector<std::unique_ptr<TableFile>> tables;
    if (!putTogether(directory, series, tables, error))
        return false;
    SummaryTables summary(directory, {series});
    std::vector<TableFile*> all;
    for (const auto& table : tables)
        all.push_back(table.get());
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
