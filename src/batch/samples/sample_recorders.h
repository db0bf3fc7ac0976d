#pragma once
// The recorders of a run's samples (batch/samples/run_samples.h): they write into
// the run's folder as the run goes, and a failed write stops the run as a
// failed data file does. A run going on from its snapshot keeps the rows of
// the cycles up to it and appends the rest.
#include "batch/samples/run_samples.h"
#include "experiments/records/record_file.h"

#include <optional>

namespace volmi {
class AgentsPlace;
class TBioAgent;
class TExpManager;
enum class DeathCause;
} // namespace volmi

namespace volmi::batch {

// A file of a run's samples: comma-separated values with a header line,
// LF line ends, each batch of rows written whole.
class SampleFile {
public:
    // Keeps of `file` its rows of cycles up to the current cycle; a file that
    // is new gets its header.
    SampleFile(TExpManager& manager, std::filesystem::path file,
               const std::vector<std::string>& columns);
    void append(const std::string& rows);

private:
    void failed(const std::string& reason);

    TExpManager& manager_;
    std::filesystem::path file_;
    RecordFile out_;
};

// Records the samples asked for, from construction to destruction, into the
// folder and run of the manager; sample files of the run that are not asked
// for keep their rows up to the current cycle.
class SampleRecorders {
public:
    SampleRecorders(const RunSamples& samples, TExpManager& manager);
    ~SampleRecorders();
    SampleRecorders(const SampleRecorders&) = delete;
    SampleRecorders& operator=(const SampleRecorders&) = delete;

    // Call after every cycle: a scan is due at every multiple of its cycles.
    void afterCycle();

private:
    void scan();
    void recordDeath(const TBioAgent& agent, DeathCause cause, const AgentsPlace* place);

    long scanEvery_;
    bool recordsDeaths_;
    std::optional<SampleFile> scans_, deaths_;
};

// The fewest steps from `place` to a place holding a food item, walking
// between open neighbouring places (diagonals included); -1 when none is
// reachable.
int stepsToNearestFood(const AgentsPlace& place);

} // namespace volmi::batch
