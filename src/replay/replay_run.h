#pragma once
// A finished run read back from the folder of its experiment, to be played
// again: the nest of its simulation file (simulNNN.exp, or the seed's when
// the run recorded no situation), where its moving
// agents stood at each record of its position file, the tasks of its
// current-task file and the counts of its demography file. A file that is
// missing or damaged is named, with its line, among the problems; what was
// read before the damage stays.
#include "experiments/records/data_file_readers.h"
#include "experiments/situation/nest_file.h"

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace volmi {

// A moving agent at a record of the position file: its place (x and y 0 when
// it stands on none: dead, or carried) and its heading (0 up, clockwise to
// 7), taken from its way since the record before.
struct ReplayAgent {
    std::uint8_t x = 0, y = 0;
    std::uint8_t heading = 0;
};

// A record of the position file; agents[i] is the agent of index i + 1.
struct ReplayFrame {
    long cycle = 0;
    std::vector<ReplayAgent> agents;
};

// A line of the current-task file; tasks[i], that of the agent of index
// i + 1, is a number of ReplayRun::taskName. A record of the file is two
// lines: the first (at half the interval) holds the task each agent was
// noted at last, the second the one it was noted at before.
struct ReplayTaskLine {
    long cycle = 0;
    bool lastTasks = false; // the first line of its record
    std::vector<std::uint32_t> tasks;
};

class ReplayRun {
public:
    // The run numbers of the runs whose files lie in `folder`, in order.
    static std::vector<int> runsIn(const std::filesystem::path& folder);

    // Reads run `run` of the experiment in `folder`.
    ReplayRun(const std::filesystem::path& folder, int run);
    ReplayRun(const ReplayRun&) = delete;
    ReplayRun& operator=(const ReplayRun&) = delete;

    // The run's nest; without a readable simulation file, an open nest as
    // wide as the position file says and as high as its agents went.
    const NestSection& nest() const { return nest_; }
    const std::vector<ReplayFrame>& frames() const { return frames_; }
    const std::vector<DemographyRecord>& demography() const { return demography_; }
    const std::vector<ReplayTaskLine>& taskLines() const { return taskLines_; }
    const std::string& taskName(std::uint32_t task) const { return taskNames_[task]; }
    // Whether the agent of that index was a queen at the end of the run (the
    // simulation file's agents); the others are drawn as workers.
    bool isQueen(int index) const { return queens_.count(index) > 0; }
    // Every cycle at which one of the files holds a record, in order.
    const std::vector<long>& cycles() const { return cycles_; }

    // The last record at or before `cycle`; null when there is none.
    const ReplayFrame* frameAt(long cycle) const;
    const DemographyRecord* demographyAt(long cycle) const;
    const ReplayTaskLine* tasksAt(long cycle) const;
    // The last line of tasks noted last at or before `cycle`; null when none.
    const ReplayTaskLine* lastTasksAt(long cycle) const;
    // The agents on place (x, y) at `cycle`, each as "queen 1: TASK" or
    // "worker 12: TASK" with the task it was last noted at, by index.
    std::vector<std::string> agentsAt(long cycle, int x, int y) const;
    // How the living workers of a task line share out their tasks: (task,
    // share) by name, the shares adding up to 1; empty with none alive.
    std::vector<std::pair<std::string, double>> taskShares(const ReplayTaskLine& line) const;

    // "FILE, line N: WHAT" for each file that is missing or damaged.
    const std::vector<std::string>& problems() const { return problems_; }

private:
    void readNest(const std::filesystem::path& simulation);
    void readQueens(const std::filesystem::path& simulation);
    void readPositions(const std::filesystem::path& file);
    void readTasks(const std::filesystem::path& file);
    void readDemography(const std::filesystem::path& file);
    void noteProblem(const DataFileError& error) { problems_.push_back(error.message()); }
    std::uint32_t taskNumber(const std::string& name);
    void gatherCycles();

    NestSection nest_;
    std::vector<ReplayFrame> frames_;
    std::vector<DemographyRecord> demography_;
    std::vector<ReplayTaskLine> taskLines_;
    std::vector<const ReplayTaskLine*> lastTaskLines_; // in taskLines_
    std::vector<std::string> taskNames_;
    std::set<int> queens_;
    std::vector<long> cycles_;
    std::vector<std::string> problems_;
};

} // namespace volmi
