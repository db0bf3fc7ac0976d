#pragma once
// One row of comma-separated values, as the tables and the files of a run's
// samples hold it: text quoted only where it holds a comma, a quote or a
// line end (and, after an apostrophe, where a spreadsheet would take it for
// a formula), whole numbers in decimal, other numbers in fixed notation with
// at most 6 decimals; and a table of such rows read line by line.
#include "experiments/records/data_file_readers.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace volmi::batch {

class CsvRow {
public:
    CsvRow& text(std::string_view value);
    CsvRow& number(long value);
    // Fixed notation with at most 6 decimals, trailing zeros dropped.
    CsvRow& number(double value);
    CsvRow& empty(); // a missing value

    // The fields so far, without a line end.
    const std::string& fields() const { return fields_; }
    void clear();

private:
    void separate();

    std::string fields_;
    bool started_ = false;
};

// The texts as one row: "run,cycle,task".
std::string csvRowOf(const std::vector<std::string>& texts);

// The fields of a line of comma-separated values, quotes taken off; false
// when a quoted field is not closed, or a quote stands inside a field.
bool splitCsvLine(std::string_view line, std::vector<std::string>& fields);

// Reads a table of comma-separated values (sweep.csv, a run's days.csv):
// `take` is given the number and the fields of each line, the header
// first, empty lines aside (a line whose quotes are not those of a table
// has no fields), and answers what is wrong with them, or the empty text.
bool readTableFile(
    const std::filesystem::path& file,
    const std::function<std::string(int line, const std::vector<std::string>& fields)>& take,
    DataFileError& error);

} // namespace volmi::batch
