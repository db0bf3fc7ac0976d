#pragma once
// Readers of the data files a run records (demograp.NNN, position.NNN,
// currTask.NNN, taskfreq.NNN, hierarch.NNN, history.NNN), record by record,
// so that files of millions of values are never held whole. A damaged line
// stops the reading with the file, the line and what was wrong.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace volmi {

struct DataFileError {
    std::filesystem::path file;
    int line = 0; // 0: the file as a whole
    std::string what;

    // "FILE, line N: WHAT"
    std::string message() const;
};

struct DemographyRecord {
    long cycle = 0;
    long queens = 0, workers = 0, cocoons = 0, larvae = 0, eggs = 0;
};

// An agent on a place at a saving: x the column from the left, y the row
// from the top, both counted from 1.
struct AgentPosition {
    long cycle = 0;
    int agent = 0;
    int x = 0, y = 0;
};

// A line of the position file: the cycle and, for each agent by index from
// 1, the place it stood on ({0, 0} for none: dead, or carried).
struct PositionRecord {
    struct Place {
        int x = 0, y = 0;
    };
    long cycle = 0;
    std::vector<Place> places;
};

// A line of the current-task file: the time and, for each agent by index
// from 1, the task noted ("dead" for an agent that is gone).
struct TaskRecord {
    long cycle = 0;
    std::vector<std::string> tasks;
};

// The task an agent was noted at, at a time of the current-task file.
struct AgentTask {
    long cycle = 0;
    int agent = 0;
    std::string task;
};

// One column of a task-frequency record: an agent with its type, or a dead
// one (empty type).
struct FrequencyColumn {
    int agent = 0;
    std::string type;
};

// One record of the task-frequency file: the counts of the period from `from`
// to `to`, counts[task][column].
struct FrequencyPeriod {
    long from = 0, to = 0;
    std::vector<FrequencyColumn> columns;
    std::vector<std::string> tasks;
    std::vector<std::vector<long>> counts;
};

struct HierarchyRecord {
    long time = 0;
    int index = 0;
    long layingInterval = 0, ovarianState = 0;
    int fecondated = 0;
    long lineage = 0;
};

// A line of the history file: "At CYCLE cycles: TEXT".
struct HistoryRecord {
    long cycle = 0;
    std::string text;
};

// Opens a file for reading; false, with `error` saying why, when it cannot.
bool openToRead(const std::filesystem::path& file, std::ifstream& in, DataFileError& error);

// Each reader calls `take` with every record, in file order, and answers
// false at the first line it cannot read, with `error` saying why.
bool readDemographyFile(const std::filesystem::path& file,
                        const std::function<void(const DemographyRecord&)>& take,
                        DataFileError& error);
bool readPositionRecords(const std::filesystem::path& file,
                         const std::function<void(const PositionRecord&)>& take,
                         DataFileError& error);
bool readTaskRecords(const std::filesystem::path& file,
                     const std::function<void(const TaskRecord&)>& take, DataFileError& error);
// The same agent by agent: those on no place (dead, or carried) are left out.
bool readPositionFile(const std::filesystem::path& file,
                      const std::function<void(const AgentPosition&)>& take, DataFileError& error);
// Agents noted "dead" are left out.
bool readCurrentTaskFile(const std::filesystem::path& file,
                         const std::function<void(const AgentTask&)>& take, DataFileError& error);
bool readTaskFrequencyFile(const std::filesystem::path& file,
                           const std::function<void(const FrequencyPeriod&)>& take,
                           DataFileError& error);
bool readHierarchyFile(const std::filesystem::path& file,
                       const std::function<void(const HierarchyRecord&)>& take,
                       DataFileError& error);
bool readHistoryFile(const std::filesystem::path& file,
                     const std::function<void(const HistoryRecord&)>& take, DataFileError& error);

// The cycle and the five counts of the number-of-agents block of a situation
// file (a seed): the colony a run starts from.
bool readStartingDemography(const std::filesystem::path& situation, DemographyRecord& start,
                            DataFileError& error);

} // namespace volmi
