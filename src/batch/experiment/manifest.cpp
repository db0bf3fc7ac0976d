/*
 * Reads and rewrites the CSV table of an experiment's runs. Readers turn the file into maps keyed
 * by run number, matching fields to the header by name, and take no lock. Writers go through
 * rewrite, which takes the manifest lock, reads the rows, lets a callback edit the map and then
 * saves the whole table afresh. Both paths share rowsOf, so a line it drops is gone from the file
 * after the next save. ManifestLock, an flock on a file beside the table, also guards the run
 * locks.
 */
#include "batch/experiment/manifest.h"

#include "batch/experiment/run_files.h"
#include "batch/series/run_seeds.h"
#include "batch/version.h"
#include "experiments/records/record_file.h"
#include "foundations/text_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace volmi::batch {

namespace {

namespace fs = std::filesystem;

// The columns of a saved manifest, in order. The names must match the keys rowOf fills: lineOf
// writes an empty field for a name the row lacks, and a column of the old file that is not listed
// here is lost at the next save.
const std::vector<std::string> columns = {
    "run",           "seed",   "version", "species_checksum", "nest_checksum",
    "seed_checksum", "cycles", "ended",   "queens",           "workers",
    "cocoons",       "larvae", "eggs",    "series_seed",      "files"};

std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, ','))
        fields.push_back(field);
    // getline gives no last field after a closing comma: "7,s42," would yield two fields, and this
    // adds the empty third. There is no quoting, here or in joined, so a value must not hold a
    // comma.
    if (!line.empty() && line.back() == ',')
        fields.emplace_back();
    return fields;
}

std::string joined(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ',';
        line += fields[i];
    }
    return line;
}

// A manifest's rows as named fields, whatever columns its header gives:
// rows written by an earlier version keep their values.
using Row = std::map<std::string, std::string>;

// A spreadsheet that saved the manifest may have put a byte-order mark
// before its first column's name.
std::string withoutByteOrderMark(std::string line) {
    const std::string mark = "\xEF\xBB\xBF";
    if (line.rfind(mark, 0) == 0)
        line.erase(0, mark.size());
    return line;
}

std::map<int, Row> rowsOf(const fs::path& file, std::map<int, int>* lines = nullptr) {
    std::map<int, Row> rows;
    std::ifstream in(file, std::ios::binary);
    LineReader reader(in);
    const std::vector<std::string> header = fieldsOf(withoutByteOrderMark(reader.next()));
    std::string line;
    while (reader.readLine(line)) {
        const std::vector<std::string> fields = fieldsOf(line);
        Row row;
        // A short line leaves its last columns unset, and fields beyond the header are ignored.
        for (std::size_t i = 0; i < fields.size() && i < header.size(); ++i)
            row[header[i]] = fields[i];
        try {
            // Without a "run" column the lookup gives an empty string, on which stoi throws, so
            // the line is dropped. When two lines carry the same run number the later one wins, in
            // both maps.
            const int run = std::stoi(row["run"]);
            rows[run] = row;
            if (lines)
                (*lines)[run] = reader.lineNumber();
        } catch (const std::exception&) {
            // A line that is not a row of ours is dropped.
        }
    }
    return rows;
}

Row rowOf(const RunSummary& s) {
    return {{"run", std::to_string(s.run)},
            {"seed", seedText(s.seed)},
            {"version", volmiVersion},
            {"species_checksum", s.checksums.species},
            {"nest_checksum", s.checksums.nest},
            {"seed_checksum", s.checksums.seed},
            {"cycles", std::to_string(s.cycles)},
            {"ended", s.reason},
            {"queens", std::to_string(s.queens)},
            {"workers", std::to_string(s.workers)},
            {"cocoons", std::to_string(s.cocoons)},
            {"larvae", std::to_string(s.larvae)},
            {"eggs", std::to_string(s.eggs)},
            {"series_seed", seedText(s.seriesSeed)},
            {"files", filesText(s.files)}};
}

// Seeds of older rows were plain digits.
std::string asSeedText(const std::string& value) {
    const std::optional<std::uint64_t> seed = seedFromText(value);
    // A text that does not read as a seed is passed on as it stands, so rewriting the table does
    // not erase it.
    return seed ? seedText(*seed) : value;
}

// Takes a copy of the row because operator[] inserts the columns that are missing; the caller's
// map stays as it was.
std::string lineOf(Row row) {
    std::vector<std::string> fields;
    for (const char* seed : {"seed", "series_seed"})
        row[seed] = asSeedText(row[seed]);
    for (const std::string& column : columns)
        fields.push_back(row[column]);
    return joined(fields);
}

// Rewrites the manifest with `change` applied to its rows, under its lock;
// `change` answers false when it changed nothing.
template <class Change>
bool rewrite(const fs::path& directory, Change change, std::string* problem) {
    const fs::path file = directory / "manifest.csv";
    // Taken before the rows are read and held until the save is done. Reading outside the lock
    // would let two processes start from the same rows, and the later save would drop the other's
    // change.
    ManifestLock lock(directory);
    if (!lock.held()) {
        if (problem)
            *problem = lock.problem();
        return false;
    }
    std::map<int, Row> rows = rowsOf(file);
    // No change counts as success: forgetting a run that has no row returns true and leaves the
    // file untouched.
    if (!change(rows))
        return true;
    // Cleared so that an error number left by earlier calls is not reported as the reason of a
    // failed save.
    errno = 0;
    const bool written = saveAtomically(file, [&](std::ostream& out) {
        putLine(out, joined(columns));
        for (const auto& [run, row] : rows)
            putLine(out, lineOf(row));
    });
    if (!written && problem)
        *problem = file.string() + ": " + systemReason();
    return written;
}

} // namespace

std::map<int, ManifestRow> readManifest(const fs::path& directory) {
    std::map<int, ManifestRow> rows;
    for (auto& [run, row] : rowsOf(directory / "manifest.csv"))
        rows[run] = {row["ended"], seedFromText(row["series_seed"])};
    return rows;
}

std::map<int, std::map<std::string, std::string>> readManifestFields(const fs::path& directory,
                                                                    std::map<int, int>* lines) {
    std::map<int, Row> rows = rowsOf(directory / "manifest.csv", lines);
    for (auto& [run, row] : rows)
        for (const char* seed : {"seed", "series_seed"})
            row[seed] = asSeedText(row[seed]);
    return rows;
}

bool recordInManifest(const fs::path& directory, const std::vector<RunSummary>& summaries,
                      std::string* problem) {
    return rewrite(
        directory,
        [&](std::map<int, Row>& rows) {
            for (const RunSummary& summary : summaries)
                rows[summary.run] = rowOf(summary);
            return true;
        },
        problem);
}

bool forgetInManifest(const fs::path& directory, int run) {
    return rewrite(
        directory, [run](std::map<int, Row>& rows) { return rows.erase(run) > 0; }, nullptr);
}

ManifestLock::ManifestLock(const fs::path& directory) {
    // A file of its own is locked, not manifest.csv: a lock on the table would stay with the old
    // file once a save puts a new one in its place.
    const fs::path file = directory / "manifest.lock";
    fd_ = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    int locked = fd_ >= 0 ? -1 : 0;
    // Waits without a time limit, and resumes when a signal interrupts the wait. An flock belongs
    // to the opened descriptor, so a second ManifestLock on the same directory within one process
    // would wait for the first forever: do not nest them.
    while (fd_ >= 0 && (locked = flock(fd_, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (fd_ < 0 || locked != 0)
        problem_ = file.string() + ": " + std::strerror(errno);
}

bool ManifestLock::held(BatchError& error) const {
    if (!held())
        error = {exitWriteError, problem_};
    return held();
}

// Closing the descriptor lets go of the flock. The lock file stays, since deleting it could leave
// two processes holding locks on different files of the same name.
ManifestLock::~ManifestLock() {
    if (fd_ >= 0)
        close(fd_);
}

} // namespace volmi::batch
