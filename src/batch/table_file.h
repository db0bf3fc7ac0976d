#pragma once
// A tidy table being written: comma-separated values with one header line,
// LF line ends, text quoted only where it holds a comma, a quote or a line
// end. It is written into a temporary file of a name of its own beside its
// target and takes the target's place only when committed, so that readers,
// and other processes writing the same table, only ever see whole tables.
#include "batch/csv_row.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace volmi::batch {

class TableFile {
public:
    TableFile(std::filesystem::path target, const std::vector<std::string>& header);
    // Removes the temporary file when the table was not committed.
    ~TableFile();
    TableFile(const TableFile&) = delete;
    TableFile& operator=(const TableFile&) = delete;

    TableFile& text(std::string_view value);
    TableFile& number(long value);
    // Fixed notation with at most 6 decimals, trailing zeros dropped.
    TableFile& number(double value);
    TableFile& empty(); // a missing value
    void endRow();

    // Writes what is left and renames the file over its target; false, with
    // `problem` naming the file and the system's reason, when that fails.
    bool commit(std::string& problem);
    const std::filesystem::path& target() const { return target_; }

private:
    void flushSome();
    void failed(); // keeps the system's reason of the first failure

    std::filesystem::path target_, temporary_;
    std::FILE* out_ = nullptr;
    std::string buffer_;
    CsvRow row_;
    std::string reason_; // why the table cannot be written; empty while it can
    bool committed_ = false;
};

// Removes the temporary tables that processes of this host left in
// `directory` when they were killed while writing them.
void removeAbandonedTables(const std::filesystem::path& directory);

// A number of cycles as days of 12500 cycles, exactly: "0.08" for 1000.
std::string daysText(long cycles);

} // namespace volmi::batch
