/*
 * Loads the files that one run left in a folder and answers what the nest, the agents and the
 * colony were like at a given cycle. The constructor reads positions, tasks and demography, then
 * the nest and the queens, and last merges the cycles of the three record lists. Positions have to
 * come before the nest, because a nest that can't be read is sized from them. Each list is sorted
 * once read, which the binary searches of the lookups depend on. Slot i of a frame or of a task
 * line stands for agent i + 1.
 */
#include "replay/replay_run.h"

#include "colony/moving_agent.h"
#include "experiments/manager/exp_manager.h"
#include "foundations/text_utils.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>

namespace volmi {

namespace fs = std::filesystem;

namespace {

int signOf(int value) {
    return (value > 0) - (value < 0);
}

// The last record whose cycle is at or before `cycle`, in records sorted by
// cycle; null when there is none.
template <class Record>
const Record* lastAtOrBefore(const std::vector<Record>& records, long cycle) {
    // The search finds the first record later than the cycle, so stepping back one gives the last
    // of those that share a cycle. For cycles 10, 20, 20 and 30, asking for 25 gives the second
    // 20, and asking for 5 gives null.
    const auto after = std::upper_bound(records.begin(), records.end(), cycle,
                                        [](long c, const Record& r) { return c < r.cycle; });
    return after == records.begin() ? nullptr : &*(after - 1);
}

// Records in the order of their cycles: a damaged file may hold them out of
// order, and the replay looks them up by cycle.
template <class Record> void sortByCycle(std::vector<Record>& records) {
    // The sort is stable, so records of the same cycle stay in file order and a lookup finds the
    // one read last.
    std::stable_sort(records.begin(), records.end(),
                     [](const Record& a, const Record& b) { return a.cycle < b.cycle; });
}

} // namespace

std::vector<int> ReplayRun::runsIn(const fs::path& folder) {
    // The whole file name has to match, and only one of the two groups is then filled. A run with
    // files of both kinds enters the set once.
    static const std::regex runFile("simul([0-9]{3,})\\.exp|position\\.([0-9]{3,})");
    std::set<int> runs;
    std::error_code error;
    // The error code keeps a missing or unreadable folder from throwing: the loop ends, and the
    // runs found so far are returned in ascending order.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        std::smatch match;
        const std::string name = entry->path().filename().string();
        int run = 0;
        if (std::regex_match(name, match, runFile) &&
            parseWhole(match[1].matched ? match[1].str() : match[2].str(), run) && run > 0)
            runs.insert(run);
    }
    return {runs.begin(), runs.end()};
}

ReplayRun::ReplayRun(const fs::path& folder, int run) {
    readPositions(folder / TExpManager::runFileName(sv_position, run));
    readTasks(folder / TExpManager::runFileName(sv_currentTask, run));
    readDemography(folder / TExpManager::runFileName(sv_demography, run));
    // A run that recorded no situation has no simulation file of its own; its
    // nest is then the seed's, from which every run of the series begins.
    fs::path simulation = folder / TExpManager::runFileName(sv_fileOut, run);
    std::error_code ignored;
    // When there is no seed file either, the run's own file name is kept, so that the problem
    // noted by readNest names that file.
    if (!fs::exists(simulation, ignored) && fs::exists(folder / "seed.exp", ignored))
        simulation = folder / "seed.exp";
    readNest(simulation);
    readQueens(simulation);
    gatherCycles();
}

void ReplayRun::readNest(const fs::path& simulation) {
    std::ifstream file;
    std::string problem;
    // The section is read into a local nest, so that a read that fails halfway leaves nothing of
    // itself in nest_.
    NestSection nest;
    if (!openForReading(file, simulation, problem)) {
        noteProblem({simulation, 0, problem});
    } else {
        LineReader in(file);
        if (readNestSection(in, simulation.string(), nest, &problem)) {
            nest_ = nest;
            return;
        }
        problems_.push_back(problem);
    }
    // An open nest that holds every place the agents stood on.
    for (const ReplayFrame& frame : frames_)
        for (const ReplayAgent& agent : frame.agents) {
            // Agents at (12, 5) and (3, 9) make the nest at least 12 wide and 9 high. An agent at
            // 0 enlarges nothing.
            nest_.width = std::max<int>(nest_.width, agent.x);
            nest_.height = std::max<int>(nest_.height, agent.y);
        }
}

// "QueenClass = X" in the species block names the queens' class; in the
// agents section a moving agent's "Index = N" line comes after the "Class"
// line of its record and before those of the agents it carries.
void ReplayRun::readQueens(const fs::path& simulation) {
    std::ifstream file;
    std::string problem;
    // A failure goes unreported here because readNest has just tried the same path and noted it;
    // the run then has no queens.
    if (!openForReading(file, simulation, problem))
        return;
    LineReader in(file);
    std::string queenClass, recordClass;
    bool inAgents = false;
    for (std::string line; in.readLine(line);) {
        // The class of the latest "Class" line holds until the next one. After "QueenClass = Q"
        // and "BEGIN AGENTS", the lines "Class = Q" and "Index = 3" make agent 3 a queen. The
        // queens' class must already be known when an index is read, since earlier lines are not
        // looked at again.
        const std::string first = firstWord(line);
        if (first == "QueenClass")
            queenClass = lastWord(line);
        else if (line == "BEGIN AGENTS")
            inAgents = true;
        else if (inAgents && first == "Class")
            recordClass = lastWord(line);
        else if (inAgents && first == "Index" && recordClass == queenClass)
            queens_.insert(ivalue(lastWord(line)));
    }
}

void ReplayRun::readPositions(const fs::path& file) {
    DataFileError error;
    const bool read = readPositionRecords(
        file,
        [this](const PositionRecord& record) {
            // This pointer is good only until the new frame is appended, which may move the
            // frames, so the append comes after its last use. The frame before is the previous one
            // in the file, as sorting waits until the reading is over.
            const ReplayFrame* before = frames_.empty() ? nullptr : &frames_.back();
            ReplayFrame frame{record.cycle, std::vector<ReplayAgent>(record.places.size())};
            for (std::size_t i = 0; i < record.places.size(); ++i) {
                ReplayAgent& agent = frame.agents[i];
                agent.x = static_cast<std::uint8_t>(record.places[i].x);
                agent.y = static_cast<std::uint8_t>(record.places[i].y);
                // An agent without a slot in the frame before has nothing to be compared with and
                // keeps the default heading.
                if (!before || i >= before->agents.size())
                    continue;
                const ReplayAgent& was = before->agents[i];
                // The old heading is carried over first, so an agent that stays where it is, or
                // was off the nest in either frame, goes on facing the same way.
                agent.heading = was.heading;
                // Only the signs count, so a move over several places still gives a single step:
                // from (5, 5) to (8, 4) it is dx 1, dy -1.
                const int dx = signOf(agent.x - was.x), dy = signOf(agent.y - was.y);
                if (was.x > 0 && agent.x > 0 && (dx != 0 || dy != 0))
                    agent.heading = static_cast<std::uint8_t>(headingOfStep(dx, dy));
            }
            frames_.push_back(std::move(frame));
        },
        error);
    // The frames taken in before a failure are kept, so a file that is cut short can still be
    // replayed up to there.
    if (!read)
        noteProblem(error);
    sortByCycle(frames_);
}

// Gives the position of the name in taskNames_, adding the name at its first use. Since new names
// go to the end, the numbers already stored in task lines stay right.
std::uint32_t ReplayRun::taskNumber(const std::string& name) {
    const auto found = std::find(taskNames_.begin(), taskNames_.end(), name);
    if (found != taskNames_.end())
        return static_cast<std::uint32_t>(found - taskNames_.begin());
    taskNames_.push_back(name);
    return static_cast<std::uint32_t>(taskNames_.size() - 1);
}

void ReplayRun::readTasks(const fs::path& file) {
    DataFileError error;
    const bool read = readTaskRecords(
        file,
        [this](const TaskRecord& record) {
            // The lines come in alternating kinds: the first, third, fifth and so on are marked as
            // last tasks. The mark depends on the place in the file, so it is set here, before the
            // sort can change the order.
            ReplayTaskLine line{record.cycle, taskLines_.size() % 2 == 0, {}};
            for (const std::string& task : record.tasks)
                line.tasks.push_back(taskNumber(task));
            taskLines_.push_back(std::move(line));
        },
        error);
    if (!read)
        noteProblem(error);
    sortByCycle(taskLines_);
    // These are pointers into taskLines_, so they are gathered only after the sort, and taskLines_
    // must not grow or be reordered afterwards. They come out in cycle order, as lastTasksAt
    // needs.
    lastTaskLines_.clear();
    for (const ReplayTaskLine& line : taskLines_)
        if (line.lastTasks)
            lastTaskLines_.push_back(&line);
}

void ReplayRun::readDemography(const fs::path& file) {
    DataFileError error;
    if (!readDemographyFile(
            file, [this](const DemographyRecord& record) { demography_.push_back(record); }, error))
        noteProblem(error);
    sortByCycle(demography_);
}

void ReplayRun::gatherCycles() {
    for (const ReplayFrame& frame : frames_)
        cycles_.push_back(frame.cycle);
    for (const ReplayTaskLine& line : taskLines_)
        cycles_.push_back(line.cycle);
    for (const DemographyRecord& record : demography_)
        cycles_.push_back(record.cycle);
    std::sort(cycles_.begin(), cycles_.end());
    // unique drops only neighbours that are equal, hence the sort before it. Frames at 0 and 50,
    // task lines at 50 and 100 and demography at 100 leave 0, 50 and 100.
    cycles_.erase(std::unique(cycles_.begin(), cycles_.end()), cycles_.end());
}

const ReplayFrame* ReplayRun::frameAt(long cycle) const {
    return lastAtOrBefore(frames_, cycle);
}

const DemographyRecord* ReplayRun::demographyAt(long cycle) const {
    return lastAtOrBefore(demography_, cycle);
}

// The line found may be of either kind; lastTasksAt considers only the marked ones.
const ReplayTaskLine* ReplayRun::tasksAt(long cycle) const {
    return lastAtOrBefore(taskLines_, cycle);
}

const ReplayTaskLine* ReplayRun::lastTasksAt(long cycle) const {
    const auto after =
        std::upper_bound(lastTaskLines_.begin(), lastTaskLines_.end(), cycle,
                         [](long c, const ReplayTaskLine* line) { return c < line->cycle; });
    return after == lastTaskLines_.begin() ? nullptr : *(after - 1);
}

std::vector<std::string> ReplayRun::agentsAt(long cycle, int x, int y) const {
    std::vector<std::string> agents;
    // The frame and the task line are looked up separately and may come from different cycles,
    // each the latest at or before the one asked for.
    const ReplayFrame* frame = frameAt(cycle);
    const ReplayTaskLine* tasks = lastTasksAt(cycle);
    for (std::size_t i = 0; frame && i < frame->agents.size(); ++i) {
        // Agents at x 0 are on no place, so they are not listed even when 0 is asked for.
        if (frame->agents[i].x != x || frame->agents[i].y != y || x == 0)
            continue;
        const int index = static_cast<int>(i + 1);
        std::string text = (isQueen(index) ? "queen " : "worker ") + Si(index);
        // The task line may hold fewer agents than the frame; those beyond its end are listed
        // without a task.
        if (tasks && i < tasks->tasks.size())
            text += ": " + taskName(tasks->tasks[i]);
        agents.push_back(text);
    }
    return agents;
}

std::vector<std::pair<std::string, double>>
ReplayRun::taskShares(const ReplayTaskLine& line) const {
    // Queens and dead agents are left out of both the counts and the total, so the shares add up
    // to 1. Four workers with tasks a, a, b and "dead" give a 2/3 and b 1/3.
    std::map<std::string, int> agents;
    int alive = 0;
    for (std::size_t i = 0; i < line.tasks.size(); ++i)
        if (taskName(line.tasks[i]) != "dead" && !isQueen(static_cast<int>(i + 1))) {
            ++agents[taskName(line.tasks[i])];
            ++alive;
        }
    std::vector<std::pair<std::string, double>> shares;
    // With no living worker the map is empty, so the division by zero never happens. The map also
    // puts the shares in order of task name.
    for (const auto& [task, count] : agents)
        shares.emplace_back(task, static_cast<double>(count) / alive);
    return shares;
}

} // namespace volmi
