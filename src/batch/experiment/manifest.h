#pragma once
// The manifest of an experiment's runs: one CSV row per run, beside the data
// files, saying which seeds, program version and species produced them and
// how the run ended. A row is added when its run ends, so that a series cut
// short keeps the rows of the runs it finished.
#include "batch/series/run_series.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace volmi::batch {

// What the manifest says of a run.
struct ManifestRow {
    std::string ended;
    std::optional<std::uint64_t> seriesSeed; // none in rows of older manifests
};

// The rows of `directory`/manifest.csv by run number; none without a manifest.
std::map<int, ManifestRow> readManifest(const std::filesystem::path& directory);

// The rows of `directory`/manifest.csv by run number, each as its values by
// column name (seeds as the manifest writes them now, "s42"); `lines`, when
// given, receives the line of each run's row.
std::map<int, std::map<std::string, std::string>>
readManifestFields(const std::filesystem::path& directory, std::map<int, int>* lines = nullptr);

// Adds or replaces the rows of these runs in `directory`/manifest.csv. Rows
// stay in run order; processes updating one manifest take turns (a lock
// file), so runs spread over several processes or hosts all get their row.
// False, with `problem` saying why, when the manifest cannot be written.
bool recordInManifest(const std::filesystem::path& directory,
                      const std::vector<RunSummary>& summaries, std::string* problem = nullptr);

// Takes the row of `run` out, as the run starts again: until it ends, the
// manifest says nothing of files that are being replaced.
bool forgetInManifest(const std::filesystem::path& directory, int run);

// Holds the lock of an experiment's manifest while it lives: the manifest
// and the run locks change only under it. A lock that cannot be taken (its
// file cannot be opened for writing: a directory, another user's) is a
// failure: whoever asked for it must change nothing.
class ManifestLock {
public:
    explicit ManifestLock(const std::filesystem::path& directory);
    ~ManifestLock();
    ManifestLock(const ManifestLock&) = delete;
    ManifestLock& operator=(const ManifestLock&) = delete;

    bool held() const { return problem_.empty(); }
    // held(); when not, `error` says why, as a file that cannot be written.
    bool held(BatchError& error) const;
    // "DIR/manifest.lock: REASON" when the lock is not held.
    const std::string& problem() const { return problem_; }

private:
    int fd_;
    std::string problem_;
};

} // namespace volmi::batch
