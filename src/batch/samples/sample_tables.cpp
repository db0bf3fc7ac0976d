/*
 * Gathers the runs' scan and death files into two CSV tables, with the run's number before each
 * row. addRun takes both kinds in turn, and copyRows checks the header, the field count and each
 * value before passing it on. The first bad line ends the work with its file, line and reason, but
 * the values before it have already gone to the table, so the tables are fit to commit only if
 * every addRun answered true.
 */
#include "batch/samples/sample_tables.h"

#include "batch/tables/csv_row.h"
#include "batch/samples/run_samples.h"
#include "foundations/text_file.h"
#include "foundations/text_utils.h"

#include <fstream>

namespace volmi::batch {

namespace {

namespace fs = std::filesystem;

std::vector<std::string> withRun(std::vector<std::string> columns) {
    columns.insert(columns.begin(), "run");
    return columns;
}

// What a field of a sample file holds, by its column's name.
bool fieldIsValid(const std::string& column, const std::string& value) {
    if (column == "class" || column == "task" || column == "cause")
        return !value.empty();
    // The recorder leaves a field empty when it has nothing to put there, such as the place of an
    // agent without one; the cycle and a death's age are written in every row.
    if (value.empty())
        return column != "cycle" && column != "age";
    if (column == "food_level")
        return realValue(value).has_value();
    long number = 0;
    return parseWhole(value, number);
}

// Copies the rows of one sample file into `table`, after the run's number.
bool copyRows(const fs::path& file, const std::vector<std::string>& columns, int run,
              TableFile& table, DataFileError& error) {
    std::ifstream in;
    if (!openToRead(file, in, error))
        return false;
    LineReader reader(in);
    std::string line;
    std::vector<std::string> fields;
    // An empty file fails here too, having no first line to read.
    if (!reader.readLine(line) || !splitCsvLine(line, fields) || fields != columns) {
        error = {file, 1, "the header is not " + csvRowOf(columns)};
        return false;
    }
    while (reader.readLine(line)) {
        if (!splitCsvLine(line, fields) || fields.size() != columns.size()) {
            error = {file, reader.lineNumber(),
                     "a row holds " + std::to_string(columns.size()) + " comma-separated fields"};
            return false;
        }
        // The row is built while its fields are still being checked, so a bad field leaves it
        // unfinished in the table.
        table.number(static_cast<long>(run));
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (!fieldIsValid(columns[i], fields[i])) {
                error = {file, reader.lineNumber(),
                         "\"" + fields[i] + "\" is no value of " + columns[i]};
                return false;
            }
            table.text(fields[i]);
        }
        table.endRow();
    }
    return true;
}

} // namespace

SampleTables::SampleTables(const fs::path& directory, const fs::path& tables)
    : directory_(directory), scans_(tables / "scans.csv", withRun(scanColumns())),
      deaths_(tables / "deaths.csv", withRun(deathColumns())) {}

bool SampleTables::addRun(int run, DataFileError& error) {
    for (const auto& [name, columns, table] :
         {std::tuple{scanFileName(run), &scanColumns(), &scans_},
          std::tuple{deathFileName(run), &deathColumns(), &deaths_}}) {
        std::error_code ignored;
        // A missing file is no error: the run may not have recorded that kind.
        if (fs::exists(directory_ / name, ignored) &&
            !copyRows(directory_ / name, *columns, run, *table, error))
            return false;
    }
    return true;
}

std::vector<TableFile*> SampleTables::files() {
    // The pointers lead into this object, which must outlive their use.
    return {&scans_, &deaths_};
}

} // namespace volmi::batch
