/*
 * Keeps one append stream open from record to record, along with the file's length after its last
 * whole record. A record for another path, or after close(), opens the stream anew; a failed write
 * closes it and cuts the file to the remembered length.
 */
#include "experiments/records/record_file.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace volmi {

std::string systemReason() {
    return errno != 0 ? std::strerror(errno) : "the file cannot be written";
}

RecordFile& RecordFile::operator=(const RecordFile&) {
    close();
    return *this;
}

bool RecordFile::open(const std::filesystem::path& file, std::string& reason) {
    close();
    // Cleared so that systemReason() cannot report an error left by an earlier call.
    errno = 0;
    out_.open(file, std::ios::binary | std::ios::app);
    std::error_code error;
    const std::uintmax_t length = std::filesystem::file_size(file, error);
    if (!out_ || error) {
        reason = out_ ? error.message() : systemReason();
        close();
        return false;
    }
    path_ = file;
    length_ = length;
    return true;
}

bool RecordFile::append(const std::filesystem::path& file, const std::string& record,
                        std::string& reason) {
    if ((!out_.is_open() || path_ != file) && !open(file, reason))
        return false;
    errno = 0;
    out_ << record;
    out_.flush();
    if (out_) {
        length_ += record.size();
        return true;
    }
    reason = systemReason();
    // Copied before close(), which sets length_ to 0.
    const std::uintmax_t whole = length_;
    close();
    std::error_code ignored;
    std::filesystem::resize_file(file, whole, ignored);
    return false;
}

void RecordFile::close() {
    if (out_.is_open())
        out_.close();
    out_.clear();
    path_.clear();
    length_ = 0;
}

} // namespace volmi
