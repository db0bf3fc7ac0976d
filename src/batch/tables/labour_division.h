#pragma once
// Division of labour measured from the task-frequency records: the worker x
// task counts summed over the records of a run, and indices of how far each
// worker is bound to its tasks (Gorelick, Bertram, Killeen and Fewell 2004).
#include "experiments/records/data_file_readers.h"

#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace volmi::batch {

// The label of the workers' idle task in task-frequency records: the task
// the species names `default`, done when no stimulus calls for another.
inline const std::string idleTask = "default";

// A worker of a series: its run, and its index in that run.
using WorkerKey = std::pair<int, int>;

// Counts per worker (rows) and task label (columns).
struct LabourCounts {
    std::vector<std::string> tasks;                   // labels in file order
    std::map<WorkerKey, std::vector<double>> workers; // (run, index) -> counts per task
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
// or after `fromCycle`, and the columns of workers ("ant" columns); the
// workers are keyed by `run` and their index. None when the file cannot be
// read; then `error`, when given, says where and why.
std::optional<LabourCounts> readTaskFrequencies(const std::filesystem::path& file,
                                                long fromCycle, int run = 0,
                                                DataFileError* error = nullptr);
// Adds the counts of the workers of `period` (a record of run `run`) into
// `counts`.
void addPeriod(LabourCounts& counts, const FrequencyPeriod& period, int run);
// Adds the workers of `more` into `total`: workers of different runs stay
// apart, as their keys hold their run.
void pool(LabourCounts& total, const LabourCounts& more);
// The counts without the task `task`: what the workers did when not idle.
LabourCounts withoutTask(const LabourCounts& counts, const std::string& task);
LabourIndices labourIndices(const LabourCounts& counts);
void printLabour(std::ostream& out, const std::string& title, const LabourIndices& indices);

} // namespace volmi::batch
