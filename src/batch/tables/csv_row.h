#pragma once
// One row of comma-separated values, as the tables and the files of a run's
// samples hold it: text quoted only where it holds a comma, a quote or a
// line end (and, after an apostrophe, where a spreadsheet would take it for
// a formula), whole numbers in decimal, other numbers in fixed notation with
// at most 6 decimals.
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

} // namespace volmi::batch
