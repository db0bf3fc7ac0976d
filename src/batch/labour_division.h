#pragma once
// Division of labour measured from the task-frequency records: the worker x
// task counts summed over the records of a run, and indices of how far each
// worker is bound to its tasks (Gorelick, Bertram, Killeen and Fewell 2004).
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace volmi::batch {

// Counts per worker (rows) and task label (columns).
struct LabourCounts {
    std::vector<std::string> tasks;        // labels in file order
    std::map<int, std::vector<double>> workers; // worker index -> counts per task
};

struct LabourIndices {
    double hWorkers = 0, hTasks = 0, mutualInformation = 0;
    double dol = 0;        // I / H_tasks
    double dolWorkers = 0; // I / H_workers
    double dolBoth = 0;    // I / sqrt(H_workers H_tasks)
    int workers = 0;
    // Task label -> number of workers whose most frequent task it is.
    std::map<std::string, int> specialists;
};

// Reads a task-frequency file, keeping the records whose period starts at
// or after `fromCycle`, and the columns of workers ("ant" columns).
std::optional<LabourCounts> readTaskFrequencies(const std::filesystem::path& file,
                                                long fromCycle);
// Adds the counts of `more` into `total`, worker by worker (runs of a series
// are pooled as separate workers: the worker keys are offset by `offset`).
void pool(LabourCounts& total, const LabourCounts& more, int offset);
LabourIndices labourIndices(const LabourCounts& counts);
void printLabour(std::ostream& out, const std::string& title, const LabourIndices& indices);

} // namespace volmi::batch
