/*
 * Writes a run's scan and death rows into files of their own while the simulation runs. Building
 * SampleRecorders cuts each file back to the current globalTime and hooks deaths through the
 * agentDied callback, while afterCycle drives the scans. Rows built with CsvRow go to SampleFile,
 * which reports a failed write in the manager's writeFailure. globalTime must therefore already
 * hold the run's starting cycle when the recorders are built.
 */
#include "batch/samples/sample_recorders.h"

#include "batch/tables/csv_row.h"
#include "colony/moving_agent.h"
#include "experiments/manager/exp_manager.h"
#include "foundations/text_file.h"
#include "foundations/text_utils.h"
#include "kernel/places/agents_place.h"
#include "kernel/global_time.h"
#include "kernel/scheduler.h"
#include "kernel/tasks/task.h"

#include <algorithm>
#include <cerrno>
#include <deque>
#include <fstream>
#include <set>

namespace volmi::batch {

namespace {

namespace fs = std::filesystem;

const TKey foodType("food");

// The rows of `file` whose cycle (first field) is at most `cycle`, after
// the header; a row cut short by an ended run goes too.
std::string rowsUpTo(const fs::path& file, long cycle) {
    std::ifstream in(file, std::ios::binary);
    std::string line, kept;
    bool header = true;
    while (std::getline(in, line)) {
        // getline meets the end of the file here only when no newline closed the line:
        // "500,3\n501,4" keeps just the row of 500. A cut header leaves nothing, and the
        // constructor then writes a new one.
        if (in.eof())
            break; // no line end: a row cut short
        long at = 0;
        // The header stays whatever it says. With `cycle` 500, a row starting "500," stays, one
        // starting "501," goes, and so does one whose first field is no whole number.
        if (header || (parseWhole(line.substr(0, line.find(',')), at) && at <= cycle))
            kept += line + "\n";
        header = false;
    }
    return kept;
}

void placeFields(CsvRow& row, const AgentsPlace* place) {
    if (place)
        row.number(static_cast<long>(place->x())).number(static_cast<long>(place->y()));
    else
        row.empty().empty();
}

// The living workers and queens, in index order.
std::vector<TMovingAgent*> movingAgents() {
    std::vector<TMovingAgent*> found;
    for (const TNewCollection<Agent>* list :
         {&The_Scheduler->activeAgents, &The_Scheduler->addedAgents})
        for (Agent* agent : *list)
            if (auto* moving = dynamic_cast<TMovingAgent*>(agent);
                moving && moving->myIndex() > 0 && !moving->isDead)
                found.push_back(moving);
    // Sorting by index brings the two entries of an agent found in both lists side by side, which
    // std::unique needs to drop the second.
    std::sort(found.begin(), found.end(), [](const TMovingAgent* a, const TMovingAgent* b) {
        return a->myIndex() < b->myIndex();
    });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

} // namespace

SampleFile::SampleFile(TExpManager& manager, fs::path file, const std::vector<std::string>& columns)
    : manager_(manager), file_(std::move(file)) {
    // With an error code, exists() doesn't throw; a file that cannot be looked up counts as
    // absent.
    std::error_code ignored;
    std::string kept = fs::exists(file_, ignored) ? rowsUpTo(file_, globalTime) : std::string();
    if (kept.empty())
        kept = csvRowOf(columns) + "\n";
    // Cleared so that the reason given below is not left over from an earlier call.
    errno = 0;
    if (!saveAtomically(file_, [&kept](std::ostream& out) { out << kept; }))
        failed(systemReason());
}

void SampleFile::append(const std::string& rows) {
    std::string reason;
    if (!out_.append(file_, rows, reason))
        failed(reason);
}

void SampleFile::failed(const std::string& reason) {
    // The first failure stays, as it names the file and cause that matter; later ones don't
    // replace it.
    if (!manager_.writeFailure)
        manager_.writeFailure = WriteFailure{file_, reason};
}

SampleRecorders::SampleRecorders(const RunSamples& samples, TExpManager& manager)
    : scanEvery_(samples.scanEvery), recordsDeaths_(samples.deaths) {
    // A run going on from its snapshot keeps its sample files whole up to
    // the snapshot, whether it records them again or not.
    const auto open = [&manager](std::optional<SampleFile>& file, bool asked,
                                 const std::string& name, const std::vector<std::string>& columns) {
        std::error_code ignored;
        // A file left from before the snapshot is opened even when not asked for, which trims it.
        // Nothing is appended to it, since scans need a positive scanEvery_ and deaths need the
        // callback below.
        if (asked || fs::exists(manager.directory / name, ignored))
            file.emplace(manager, manager.directory / name, columns);
    };
    open(scans_, scanEvery_ > 0, scanFileName(manager.currentExpIndex), scanColumns());
    open(deaths_, recordsDeaths_, deathFileName(manager.currentExpIndex), deathColumns());
    if (recordsDeaths_)
        agentDied = [this](const TBioAgent& agent, DeathCause cause, const AgentsPlace* place) {
            recordDeath(agent, cause, place);
        };
}

SampleRecorders::~SampleRecorders() {
    if (recordsDeaths_)
        agentDied = nullptr;
}

void SampleRecorders::afterCycle() {
    // Testing scanEvery_ first avoids a division by zero. A positive value also means that scans_
    // was opened, which scan() relies on.
    if (scanEvery_ > 0 && globalTime % scanEvery_ == 0)
        scan();
}

void SampleRecorders::scan() {
    std::string rows;
    CsvRow row;
    for (const TMovingAgent* agent : movingAgents()) {
        row.clear();
        row.number(globalTime).number(static_cast<long>(agent->myIndex())).text(agent->myClass());
        row.text(agent->currentTask ? agent->currentTask->name.str() : std::string("none"));
        placeFields(row, agent->place);
        rows += row.fields() + "\n";
    }
    scans_->append(rows);
}

void SampleRecorders::recordDeath(const TBioAgent& agent, DeathCause cause,
                                  const AgentsPlace* place) {
    // Food items are agents too, but their end is no death to record.
    if (agent.myType() == foodType)
        return;
    CsvRow row;
    row.number(globalTime);
    if (agent.myIndex() > 0)
        row.number(static_cast<long>(agent.myIndex()));
    else
        row.empty();
    row.text(agent.myClass()).number(agent.time).text(deathCauseName(cause));
    row.number(static_cast<double>(agent.foodLevel));
    placeFields(row, place);
    // No place and no reachable food both give -1, written as an empty field; food at the place of
    // death gives 0.
    const int steps = place ? stepsToNearestFood(*place) : -1;
    if (steps >= 0)
        row.number(static_cast<long>(steps));
    else
        row.empty();
    deaths_->append(row.fields() + "\n");
}

// Searches breadth first: places leave the queue in order of their steps, so the first one with
// food is a nearest one. Places are marked as seen when queued, so none is queued twice and the
// walk ends even where paths form loops.
int stepsToNearestFood(const AgentsPlace& start) {
    std::set<const TPlace*> seen{&start};
    std::deque<std::pair<const TPlace*, int>> walk{{&start, 0}};
    while (!walk.empty()) {
        const auto [place, steps] = walk.front();
        walk.pop_front();
        if (static_cast<const AgentsPlace*>(place)->hasAgentType(foodType))
            return steps;
        for (const TPlace* next : place->nonObstacleNeighbours)
            if (next && seen.insert(next).second)
                walk.emplace_back(next, steps + 1);
    }
    return -1;
}

} // namespace volmi::batch
