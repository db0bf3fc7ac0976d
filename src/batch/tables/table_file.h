#pragma once
// A tidy table being written: comma-separated values with one header line,
// LF line ends, text quoted only where it holds a comma, a quote or a line
// end. It is written into a temporary file of a name of its own beside its
// target and takes the target's place only when committed (commitTogether),
// so that readers, and other processes writing the same table, only ever
// see whole tables.
#include "batch/tables/csv_row.h"

#include <cstdio>
#include <filesystem>
#include <optional>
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

    // Adds the rows of the table `table` (all but its header line), each
    // after the fields `prefix` when it is not empty ("3,0.002" gives
    // "3,0.002,ROW"). False, with `problem` naming the file, when it cannot
    // be read.
    bool addRowsOf(const std::filesystem::path& table, std::string_view prefix,
                   std::string& problem);

    // Rows written after hold() stay in memory until keep() lets them go to
    // the file, or drop() takes them back (the rows of a file that turned
    // out damaged, when the tables are made of what can be read).
    void hold();
    void keep();
    void drop();

    const std::filesystem::path& target() const { return target_; }

    // Commits this table alone: commitTogether({this}, problem).
    bool commit(std::string& problem);

    // The two steps of a commit (commitTogether): writes what is left and
    // closes the temporary file; then renames it over the target. Each
    // answers false, with `problem` naming the file and the system's reason,
    // when it fails.
    bool finish(std::string& problem);
    bool replaceTarget(std::string& problem);

private:
    void flushSome();
    void failed(); // keeps the system's reason of the first failure
    bool report(std::string& problem) const;

    std::filesystem::path target_, temporary_;
    std::FILE* out_ = nullptr;
    std::string buffer_;
    CsvRow row_;
    std::string reason_; // why the table cannot be written; empty while it can
    std::optional<std::size_t> held_; // where the rows held begin in the buffer
    bool committed_ = false;
};

// Commits the tables as one: each is written out whole before any takes its
// target's place, so that a failure (a full disk, a file-size limit, a
// directory in a target's place) changes none of the targets and leaves no
// temporary file.
bool commitTogether(const std::vector<TableFile*>& tables, std::string& problem);

// Removes the temporary tables that processes of this host left in
// `directory` when they were killed while writing them.
void removeAbandonedTables(const std::filesystem::path& directory);

// A number of cycles as days of 12500 cycles, exactly: "0.08" for 1000.
std::string daysText(long cycles);

} // namespace volmi::batch
