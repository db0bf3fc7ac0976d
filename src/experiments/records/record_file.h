#pragma once
// A data file held open while a run records into it, so that a record costs
// one write and no open; every record is flushed as it is written.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace volmi {

// The system's reason for the last failed file operation (errno).
std::string systemReason();

class RecordFile {
public:
    RecordFile() = default;
    // A copy holds no open file: it opens its file again at its next record.
    RecordFile(const RecordFile&) {}
    RecordFile& operator=(const RecordFile&);

    // Appends `record` to `file`. On failure the file is cut back to its
    // length before the record, so that it only ever holds whole records,
    // and `reason` says why.
    bool append(const std::filesystem::path& file, const std::string& record, std::string& reason);
    // Before the file is replaced or cut: the next record opens it again.
    void close();

private:
    bool open(const std::filesystem::path& file, std::string& reason);

    std::filesystem::path path_;
    std::ofstream out_;
    std::uintmax_t length_ = 0; // of the file after the last whole record
};

} // namespace volmi
