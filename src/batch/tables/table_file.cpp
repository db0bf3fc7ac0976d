/*
 * Writes a table through a memory buffer into a temporary file and renames that over the target at
 * commit. A failure to open or write does not stop the caller: the first reason is kept, later
 * rows are discarded, and finish or replaceTarget reports it. Committing a group goes through all
 * the finishes before the first rename. Temporary names carry the writer's process id, by which
 * removeAbandonedTables finds those whose process is gone.
 */
#include "batch/tables/table_file.h"

#include "experiments/records/record_file.h"
#include "kernel/global_time.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace volmi::batch {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t flushSize = 1 << 16;

// A name no other table being written has, in this process or another.
fs::path temporaryBeside(const fs::path& target) {
    // The process id tells processes apart and the counter tells the tables of one process apart;
    // it is atomic so that threads can open tables at once.
    static std::atomic<int> count{0};
    fs::path temporary = target;
    for (const std::string& part : {std::to_string(getpid()), std::to_string(++count)}) {
        temporary += '.';
        temporary += part;
    }
    temporary += ".tmp";
    return temporary;
}

// The process that writes a temporary table "NAME.csv.PID.N.tmp"; 0 for
// another file.
pid_t writerOf(const std::string& name) {
    const std::size_t csv = name.find(".csv.");
    if (csv == std::string::npos || name.size() < 4 ||
        name.compare(name.size() - 4, 4, ".tmp") != 0)
        return 0;
    // Skips the five characters of ".csv." and reads up to the next dot: "deaths.csv.4321.7.tmp"
    // gives 4321.
    return static_cast<pid_t>(std::atol(name.c_str() + csv + 5));
}

} // namespace

TableFile::TableFile(fs::path target, const std::vector<std::string>& header)
    : target_(std::move(target)), temporary_(temporaryBeside(target_)) {
    // Cleared so that an old error is not taken for the reason of this failure.
    errno = 0;
    out_ = std::fopen(temporary_.c_str(), "wb");
    if (!out_)
        failed();
    for (const std::string& column : header)
        text(column);
    endRow();
}

TableFile::~TableFile() {
    if (out_)
        std::fclose(out_);
    if (!committed_) {
        std::error_code ignored;
        fs::remove(temporary_, ignored);
    }
}

TableFile& TableFile::text(std::string_view value) {
    row_.text(value);
    return *this;
}

TableFile& TableFile::number(long value) {
    row_.number(value);
    return *this;
}

TableFile& TableFile::number(double value) {
    row_.number(value);
    return *this;
}

TableFile& TableFile::empty() {
    row_.empty();
    return *this;
}

void TableFile::endRow() {
    buffer_ += row_.fields();
    buffer_ += '\n';
    row_.clear();
    // While rows are held the buffer may grow past flushSize, since drop() can only take back what
    // has not reached the file.
    if (buffer_.size() >= flushSize && !held_)
        flushSome();
}

bool TableFile::addRowsOf(const fs::path& table, std::string_view prefix, std::string& problem) {
    std::FILE* in = std::fopen(table.c_str(), "rb");
    if (!in) {
        problem = table.string() + ": " + systemReason();
        return false;
    }
    std::vector<char> chunk(flushSize);
    // Both carry over from one chunk to the next, as a chunk can end inside a line. With prefix
    // "7", the chunk "a,b\n1,2\n3" adds "7,1,2\n7,3", and a following ",4\n" is added without a
    // second prefix.
    bool header = true, lineStart = false;
    std::size_t got = 0;
    while ((got = std::fread(chunk.data(), 1, chunk.size(), in)) > 0) {
        std::string_view rest(chunk.data(), got);
        if (!header && prefix.empty()) {
            buffer_ += rest; // whole rows, as they are
            rest = {};
        }
        while (!rest.empty()) {
            const std::size_t end = rest.find('\n');
            const std::string_view part = rest.substr(0, end == rest.npos ? rest.size() : end + 1);
            rest.remove_prefix(part.size());
            if (!header) {
                if (lineStart && !prefix.empty())
                    (buffer_ += prefix) += ',';
                buffer_ += part;
            }
            lineStart = part.back() == '\n';
            header = header && !lineStart;
        }
        if (buffer_.size() >= flushSize && !held_)
            flushSome();
    }
    // fread gives 0 at the end and on an error alike; only ferror tells them apart. Rows added
    // before an error stay in the buffer unless the caller held them and drops them.
    const bool read = std::ferror(in) == 0;
    std::fclose(in);
    if (!read)
        problem = table.string() + ": " + std::strerror(EIO);
    return read;
}

void TableFile::hold() {
    held_ = buffer_.size();
}

void TableFile::keep() {
    held_.reset();
    if (buffer_.size() >= flushSize)
        flushSome();
}

void TableFile::drop() {
    if (held_)
        buffer_.resize(*held_);
    held_.reset();
    // Also clears the fields of a row that was begun but not ended.
    row_.clear();
}

void TableFile::failed() {
    if (reason_.empty())
        reason_ = systemReason();
}

void TableFile::flushSome() {
    errno = 0;
    if (out_ && reason_.empty() &&
        std::fwrite(buffer_.data(), 1, buffer_.size(), out_) != buffer_.size())
        failed();
    // Emptied even after a failure, so that a table that cannot be written does not pile up in
    // memory.
    buffer_.clear();
}

bool TableFile::report(std::string& problem) const {
    if (reason_.empty())
        return true;
    problem = target_.string() + ": " + reason_;
    return false;
}

bool TableFile::finish(std::string& problem) {
    flushSome();
    errno = 0;
    // Closing writes out what the C library still buffers, so a full disk may show only here. out_
    // is then nulled because the stream is gone even when fclose fails, and the destructor must
    // not close it again.
    if (out_ && std::fclose(out_) != 0)
        failed();
    out_ = nullptr;
    return report(problem);
}

bool TableFile::replaceTarget(std::string& problem) {
    std::error_code renamed;
    if (reason_.empty())
        fs::rename(temporary_, target_, renamed);
    if (renamed)
        reason_ = renamed.message();
    // Unless this is set, the destructor removes the temporary file.
    committed_ = reason_.empty();
    return report(problem);
}

bool TableFile::commit(std::string& problem) {
    return commitTogether({this}, problem);
}

bool commitTogether(const std::vector<TableFile*>& tables, std::string& problem) {
    for (TableFile* table : tables)
        if (!table->finish(problem))
            return false;
    // A directory in a target's place is the one thing that can still stop
    // a rename in the directory that holds both files.
    for (TableFile* table : tables) {
        std::error_code ignored;
        if (fs::is_directory(table->target(), ignored)) {
            problem = table->target().string() + ": " + std::strerror(EISDIR);
            return false;
        }
    }
    for (TableFile* table : tables)
        if (!table->replaceTarget(problem))
            return false;
    return true;
}

void removeAbandonedTables(const fs::path& directory) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(directory, error)) {
        const pid_t writer = writerOf(entry.path().filename().string());
        // Signal 0 sends nothing and only asks whether the process exists. Only ESRCH means it is
        // gone; a refusal for lack of permission means it lives, and its file stays. Ids of 0 are
        // excluded because kill would address the caller's own process group.
        if (writer > 0 && kill(writer, 0) != 0 && errno == ESRCH)
            fs::remove(entry.path(), error);
    }
}

std::string daysText(long cycles) {
    std::string text = std::to_string(cycles / cyclesPerDay);
    long rest = cycles % cyclesPerDay;
    if (rest != 0)
        text += '.';
    // A day is 2^2 5^5 cycles: the decimals end, after five at most.
    for (; rest != 0; rest = rest * 10 % cyclesPerDay)
        text += static_cast<char>('0' + rest * 10 / cyclesPerDay);
    return text;
}

} // namespace volmi::batch
