// The periodic data records of a run: the "Saving data" action and its
// interval, the demography, position, current-task, task-frequency and
// hierarchy records, and the history of births and deaths.
#include "colony/moving_agent.h"
#include "experiments/manager/exp_manager.h"
#include "experiments/records/hierarchy_record.h"
#include "experiments/records/record_cut.h"
#include "foundations/display.h"
#include "foundations/text_utils.h"
#include "foundations/trace.h"
#include "kernel/places/agents_place.h"
#include "kernel/global_time.h"
#include "kernel/scheduler.h"

#include <numeric>
#include <vector>

namespace volmi {

namespace {

// Used when no frequency or duration is positive, so that the end-of-run
// test still runs: the situation file's frequency at creation.
constexpr long fallbackInterval = 5000;

// The rows of a task-frequency record: label written, key counted.
struct TaskRow {
    const char* label;
    const char* key;
};
constexpr TaskRow taskRows[] = {
    {"default", "default"},         {"moveLarva", "larva"},           {"cureLarva", "cureLarva"},
    {"hungryLarva", "hungryLarva"}, {"helpLarva", "maturingLarva"},   {"moveEgg", "egg"},
    {"cureEgg", "cureEgg"},         {"helpEgg", "maturingEgg"},       {"moveCocoon", "cocoon"},
    {"cureCocoon", "cureCocoon"},   {"helpCocoon", "maturingCocoon"}, {"cureSelf", "cureAnt"},
    {"eat", "hungryAnt"},           {"killEgg", "killEgg"},           {"killLarva", "killLarva"},
    {"moveFood", "food"},           {"fleeLight", "light"},           {"aggression", "aggress"},
};

// A kind whose frequency is not positive is never due.
bool isDue(const TSaveRec& kind) {
    return kind.existing && kind.frequency > 0 && globalTime % kind.frequency == 0;
}

// One field per moving-agent index handed out so far, each after a ";".
// `field` receives the agent with that index, or null when it is gone.
template <class Field> std::string perAgent(Field field) {
    std::string fields;
    for (int i = 1; i < The_Scheduler->movingAgentIndex; ++i) {
        fields += ';';
        fields += field(The_Scheduler->agentWithIndex(i), i);
    }
    return fields;
}

std::string line(const std::string& text) {
    return text + "\r\n";
}

std::string positionOf(const Agent* agent) {
    // An agent being carried has no place: written as 0, like a dead one.
    if (!agent || !agent->place)
        return "0";
    const int x = agent->place->x(), y = agent->place->y();
    return Si(static_cast<long>(y - 1) * The_Display.envirWidth + x);
}

std::string lastTaskOf(Agent* agent, bool beforeLast) {
    auto* kernel = dynamic_cast<TKernelAgent*>(agent);
    if (!kernel)
        return "dead";
    return beforeLast ? kernel->giveBeforeLastTask() : kernel->giveLastTask();
}

std::string countOf(Agent* agent, const char* key) {
    auto* moving = dynamic_cast<TMovingAgent*>(agent);
    if (!moving)
        return "0";
    const double count = moving->taskFrequency.atKey(key);
    return Si(count < 0 ? 0 : roundHalfEven(count));
}

} // namespace

long TExpManager::savingInterval() {
    std::vector<long> recorded;
    for (int i = 1; i <= sv_max; ++i)
        if (toSave[i].existing && toSave[i].frequency > 0)
            recorded.push_back(toSave[i].frequency);
    const bool withDuration = expDuration > 0;
    long smallest = 0;
    auto consider = [&](long value) {
        if (value > 0 && (smallest == 0 || value < smallest))
            smallest = value;
    };
    consider(toSave[sv_fileOut].frequency);
    for (long frequency : recorded)
        consider(frequency);
    if (withDuration)
        consider(expDuration);
    minFrequency = smallest > 0 ? smallest : fallbackInterval;
    if (recorded.empty())
        return minFrequency;
    long common = std::accumulate(recorded.begin(), recorded.end(), 0L,
                                  [](long a, long b) { return std::gcd(a, b); });
    if (withDuration)
        common = std::gcd(common, expDuration);
    long interval = std::min(minFrequency, common);
    while (common % interval != 0)
        --interval;
    return interval;
}

void TExpManager::informScheduler() {
    const long interval = savingInterval();
    if (The_Scheduler)
        The_Scheduler->installAction(interval, "Saving data", [] {
            if (The_Manager)
                The_Manager->saveData();
        });
    saveHistory = [](const std::string& s) {
        if (The_Manager)
            The_Manager->fileOutHistory(s);
    };
}

void TExpManager::saveData() {
    // The records of a cycle go before its snapshot, and no snapshot follows
    // a failed write of its cycle: a run continued from its snapshot finds
    // every record of the snapshot's cycle in its files.
    for (int i = sv_demography; i <= sv_max; ++i)
        if (isDue(toSave[i]))
            saveThisData(i);
    if (isDue(toSave[sv_fileOut]) && lastFailedCycle_ != globalTime)
        saveThisData(sv_fileOut);
    if (experimentMustStop())
        stopExperiment();
}

void TExpManager::saveThisData(int index) {
    switch (index) {
    case sv_fileOut:
        saveSimulation();
        break;
    case sv_demography:
        saveDemography();
        break;
    case sv_position:
        savePosition();
        break;
    case sv_currentTask:
        saveCurrentTask();
        break;
    case sv_taskWeight:
        saveTaskFrequency();
        break;
    case sv_hierarchy:
        appendRecord(sv_hierarchy, hierarchyRecord());
        break;
    default:
        break; // the history is written as it happens
    }
}

void TExpManager::appendRecord(int index, const std::string& record) {
    const std::filesystem::path& file = toSave[index].dataFile;
    if (file.empty())
        return;
    std::string reason;
    if (!recordFiles_[index].append(file, record, reason))
        noteWriteFailure(file, reason);
}

void TExpManager::noteWriteFailure(const std::filesystem::path& file, std::string reason) {
    if (reason.empty())
        reason = systemReason();
    debug("Not written: " + file.string() + ": " + reason);
    lastFailedCycle_ = globalTime;
    if (!writeFailure)
        writeFailure = WriteFailure{file, reason};
}

void TExpManager::closeDataFiles() {
    for (RecordFile& file : recordFiles_)
        file.close();
}

void TExpManager::cutRecordsAfter(long cycle, int historyOfCycle) {
    for (int i = sv_demography; i <= sv_max; ++i) {
        const std::filesystem::path& file = toSave[i].dataFile;
        if (!toSave[i].existing || !fileExists(file))
            continue;
        recordFiles_[i].close();
        if (!volmi::cutRecordsAfter(file, i, cycle, i == sv_history ? historyOfCycle : -1))
            noteWriteFailure(file);
    }
}

void TExpManager::saveDemography() {
    int q, a, c, l, e;
    The_Scheduler->countActiveAgents(q, a, c, l, e);
    appendRecord(sv_demography, line(Si(globalTime) + ";" + Si(q) + ";" + Si(a) + ";" + Si(c) +
                                     ";" + Si(l) + ";" + Si(e)));
}

void TExpManager::savePosition() {
    appendRecord(sv_position, line(Si(globalTime) +
                                   perAgent([](Agent* agent, int) { return positionOf(agent); })));
}

void TExpManager::saveCurrentTask() {
    const long half = toSave[sv_currentTask].frequency / 2;
    std::string record = line(Si(globalTime - half) +
                              perAgent([](Agent* agent, int) { return lastTaskOf(agent, false); }));
    record +=
        line(Si(globalTime) + perAgent([](Agent* agent, int) { return lastTaskOf(agent, true); }));
    appendRecord(sv_currentTask, record);
}

void TExpManager::saveTaskFrequency() {
    const long period = toSave[sv_taskWeight].frequency;
    std::string record = line("");
    record += line("PERIOD FROM " + Si(globalTime - period) + " TO " + Si(globalTime));
    record += line("TASKS" + perAgent([](Agent* agent, int i) {
                       return (agent ? agent->myType().str() : std::string("dead")) + Si(i);
                   }));
    for (const TaskRow& row : taskRows)
        record +=
            line(row.label + perAgent([&](Agent* agent, int) { return countOf(agent, row.key); }));
    appendRecord(sv_taskWeight, record);
    // Each record covers the cycles since the previous one.
    for (int i = 1; i < The_Scheduler->movingAgentIndex; ++i)
        if (auto* moving = dynamic_cast<TMovingAgent*>(The_Scheduler->agentWithIndex(i)))
            moving->initializeFrequencies();
}

void TExpManager::fileOutHistory(const std::string& s) {
    if (!toSave[sv_history].existing)
        return;
    if (historyCycle_ != globalTime) {
        historyCycle_ = globalTime;
        historyRecords_ = 0;
    }
    ++historyRecords_;
    appendRecord(sv_history, line("At " + Si(globalTime) + " cycles: " + s));
}

int TExpManager::historyRecordsThisCycle() const {
    return historyCycle_ == globalTime ? historyRecords_ : 0;
}

} // namespace volmi
