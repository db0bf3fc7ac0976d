/*
 * Merges the summaries of runs into an experiment's manifest.csv. Under a lock, recordInManifest
 * reads the present rows into a map by run number, lays the new rows over them and saves the whole
 * table. The lock has to span both the read and the save, or two processes could each write back a
 * table without the other's rows.
 */
#include "batch/manifest.h"

#include "foundations/text_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>

namespace volmi::batch {

namespace {

const char* const header =
    "run,seed,version,species_checksum,cycles,ended,queens,workers,cocoons,larvae,eggs";

// The order of the fields must match `header`; values are written without quotes.
std::string row(const RunSummary& s) {
    std::ostringstream line;
    line << s.run << ',' << s.seed << ',' << VOLMI_VERSION << ',' << s.speciesChecksum << ','
         << s.cycles << ',' << s.reason << ',' << s.queens << ',' << s.workers << ',' << s.cocoons
         << ',' << s.larvae << ',' << s.eggs;
    return line.str();
}

// The rows already in the manifest, by run number.
std::map<int, std::string> existingRows(const std::filesystem::path& file) {
    std::map<int, std::string> rows;
    std::ifstream in(file, std::ios::binary);
    LineReader reader(in);
    std::string line;
    while (reader.readLine(line)) {
        if (line.empty() || line == header) continue;
        try {
            // The text before the first comma is the key, so "12,..." becomes row 12; of two rows
            // for one run the later stays.
            rows[std::stoi(line.substr(0, line.find(',')))] = line;
        } catch (const std::exception&) {
            // A line that is not a row of ours is dropped.
        }
    }
    return rows;
}

// Holds an exclusive lock on a file beside the manifest while it lives.
class ManifestLock {
public:
    explicit ManifestLock(const std::filesystem::path& file)
        : fd_(open(file.c_str(), O_RDWR | O_CREAT, 0644)) {
        if (fd_ >= 0) flock(fd_, LOCK_EX);
    }
    // Closing the descriptor gives up the lock; the lock file itself stays.
    ~ManifestLock() {
        if (fd_ >= 0) close(fd_);
    }
    ManifestLock(const ManifestLock&) = delete;
    ManifestLock& operator=(const ManifestLock&) = delete;

private:
    int fd_;
};

} // namespace

bool recordInManifest(const std::filesystem::path& directory,
                      const std::vector<RunSummary>& summaries) {
    const std::filesystem::path file = directory / "manifest.csv";
    ManifestLock lock(directory / "manifest.lock");
    std::map<int, std::string> rows = existingRows(file);
    for (const RunSummary& summary : summaries) rows[summary.run] = row(summary);
    return saveAtomically(file, [&](std::ostream& out) {
        putLine(out, header);
        for (const auto& [run, line] : rows) putLine(out, line);
    });
}

} // namespace volmi::batch
