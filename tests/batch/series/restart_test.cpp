// A run going on from its snapshot takes up what the snapshot cannot hold,
// from the state file beside it: the next moving-agent index (the indices of
// agents that died before the snapshot are never handed out again), the
// actions still due in the snapshot's cycle (the food supply and the
// fecondation that follow "Saving data"), the generator and the order of the
// actions. Without that file it goes on as before, with a warning.
#include "batch/series/run_series.h"
#include "colony/adults/ant_agent.h"
#include "colony/bio_agent.h"
#include "colony/adults/dino_queen_agent.h"
#include "experiments/manager/environment_agents.h"
#include "experiments/situation/restart_state.h"
#include "experiments/situation/situation_state.h"
#include "foundations/random.h"
#include "foundations/temp_dir.h"
#include "kernel/places/agents_place.h"
#include "kernel/global_time.h"
#include "kernel/scheduler.h"
#include "kernel/simulation.h"

#include "batch/program_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace volmi::batch {
namespace {

namespace fs = std::filesystem;

// What a run holds at the end of a cycle that a snapshot cannot say.
struct RunState {
    int nextIndex = 0;
    int food = 0;
    int fecondated = 0;
    long fecondations = 0;
    std::vector<std::string> actions;
    std::string random;
    // Where each adult that rests at its work site last began its work, by index.
    std::map<int, std::pair<int, int>> workSites;

    bool operator==(const RunState&) const = default;
};

void PrintTo(const RunState& s, std::ostream* out) {
    *out << "next index " << s.nextIndex << ", food " << s.food << ", fecondated "
         << s.fecondated << ", fecondation runs " << s.fecondations << ", actions";
    for (const std::string& name : s.actions)
        *out << " [" << name << "]";
    *out << ", work sites";
    for (const auto& [index, site] : s.workSites)
        *out << " " << index << "@" << site.first << "," << site.second;
}

// Food items wherever the scheduler holds them: those supplied in a cycle
// wait in the added list until the next.
int foodItems() {
    int items = 0;
    for (const TNewCollection<Agent>* list :
         {&The_Scheduler->activeAgents, &The_Scheduler->addedAgents, &The_Scheduler->passiveAgents})
        for (const Agent* agent : *list)
            items += agent->myClass() == "FoodAgent";
    return items;
}

RunState stateInHand(const RunSummary& summary) {
    RunState state{The_Scheduler->movingAgentIndex, foodItems(), summary.fecondated,
                   fecondationTime, {}, randomState(), {}};
    for (int i = 0; i < The_Scheduler->actionsNumber; ++i)
        state.actions.push_back(The_Scheduler->actions[i].name);
    for (const Agent* agent : The_Scheduler->activeAgents)
        if (const auto* adult = dynamic_cast<const AntAgent*>(agent); adult && adult->workSite)
            state.workSites[adult->myIndex()] = {adult->workSite->x, adult->workSite->y};
    return state;
}

struct Case {
    const char* file; // under the bundled data directory
    const char* name;
    long cycle; // of the snapshot
    // A property line added to the species of the file, after its workers'
    // forgetting; none when empty.
    const char* property = "";
};

// Adds the line after the file's first line that starts with `after`.
void addLineAfter(const fs::path& file, const std::string& after, const std::string& line) {
    std::ifstream in(file, std::ios::binary);
    std::string text, each;
    bool added = false;
    while (std::getline(in, each)) {
        text += each + "\n";
        if (!added && each.rfind(after, 0) == 0) {
            text += line + "\r\n";
            added = true;
        }
    }
    in.close();
    ASSERT_TRUE(added) << file << " has no line " << after;
    std::ofstream(file, std::ios::binary) << text;
}

// Copies the bundled data into `dir`, the file given the property.
void copyData(const fs::path& dir, const char* file, const char* property) {
    for (const char* sub : {"species", "nests", "private", "exp"})
        fs::copy(fs::path(VOLMI_DATA) / sub, dir / sub, fs::copy_options::recursive);
    volmiDir = dir;
    if (*property)
        addLineAfter(dir / file, "AntAgent.forgetting", property);
}

// Workers that rest where they last worked: the state keeps their work sites.
constexpr const char* restAtWorkSite = "AntAgent.restAtWorkSite = 3";

// A snapshot at a feeding cycle (12000) of the default colony and of the
// dominance queens (also their fecondation), one of the mature colony after
// deaths, and one of the dominance colony after worker deaths.
const Case cases[] = {
    {"exp/default/seed.exp", "default", 12000},
    {"private/mature.exp", "mature", 9000},
    {"private/dominanc.exp", "dominanc", 6000},
    {"private/dominanc.exp", "dominanc", 12000},
    {"private/mature.exp", "matureR3", 9000, restAtWorkSite},
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name << " at " << c.cycle; }

class Restart : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { copyData(dir.path(), GetParam().file, GetParam().property); }

    // Runs the case's run up to the snapshot's cycle, from its seed or (with
    // `snapshot`) from its snapshot, and answers the state at its end.
    RunState runTo(const Case& c, const fs::path& snapshot = {}) {
        SeriesOptions options;
        options.situation = snapshot.empty() ? dir.path() / c.file : snapshot;
        options.seed = 5;
        options.duration = 50000;
        options.maxCycles = c.cycle;
        options.kinds = {{1, 1000}, {2, 500}, {3, 250}};
        if (snapshot.empty()) {
            options.name = std::string(c.file).rfind("exp/", 0) == 0 ? "" : c.name;
            options.runs = 1;
            options.overwrite = true;
        }
        BatchError error;
        std::optional<SeriesPlan> plan = planSeries(options, error);
        EXPECT_TRUE(plan) << error.message;
        std::optional<RunSummary> summary = plan ? runOne(*plan, 1, error, nullptr) : std::nullopt;
        EXPECT_TRUE(summary) << error.message;
        RunState state = summary ? stateInHand(*summary) : RunState{};
        destroySimulation();
        return state;
    }

    fs::path snapshotOf(const Case& c) const {
        return dir.path() / "exp" / c.name / "simul001.exp";
    }

    test::TempDir dir;
    testing::ProgramState programState;
};

TEST_P(Restart, GoesOnWithWhatTheRunHeldAtTheEndOfTheSnapshotsCycle) {
    const Case& c = GetParam();
    const RunState uninterrupted = runTo(c);
    ASSERT_TRUE(fs::exists(restartStateFileOf(snapshotOf(c))));
    EXPECT_EQ(runTo(c, snapshotOf(c)), uninterrupted);
}

// What each agent perceived is written by name, not in the order in which
// this process numbered the names, so that the desktop program and the
// batch tool write the same state for the same run.
TEST_P(Restart, StateNamesWhatEachAgentPerceivedInTheOrderOfTheNames) {
    const Case& c = GetParam();
    runTo(c);
    std::ifstream in(restartStateFileOf(snapshotOf(c)), std::ios::binary);
    int lines = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Stimuli = ", 0) != 0)
            continue;
        ++lines;
        std::istringstream perceived(line.substr(line.find('|') + 1));
        std::vector<std::string> names;
        for (std::string word; perceived >> word;)
            names.push_back(word.substr(0, word.rfind(':')));
        EXPECT_TRUE(std::is_sorted(names.begin(), names.end())) << line;
    }
    EXPECT_GT(lines, 0);
}

// The worker with the highest index dies before the snapshot: the next
// worker born after the restart takes the index after it, not its index.
TEST_P(Restart, NeverHandsOutTheIndexOfAWorkerThatDiedBeforeTheSnapshot) {
    const Case& c = GetParam();
    runTo(c);
    BatchError error;
    ASSERT_TRUE(loadSituationFile(snapshotOf(c), error)) << error.message;
    addEnvirAgents(); // as a run does after loading
    Agent* last = The_Scheduler->agentWithIndex(The_Scheduler->movingAgentIndex - 1);
    auto* worker = dynamic_cast<TBioAgent*>(last);
    ASSERT_TRUE(worker && worker->place);
    worker->place->removeAgent(worker);
    int marker = 0;
    worker->primDie(marker, 0, 0);
    The_Simulation->run();
    const int nextIndex = The_Scheduler->movingAgentIndex;
    ASSERT_TRUE(The_Manager->saveSimulation());
    const long cycle = globalTime;
    destroySimulation();
    EXPECT_EQ(runTo({c.file, c.name, cycle}, snapshotOf(c)).nextIndex, nextIndex);
}

INSTANTIATE_TEST_SUITE_P(BundledExperiments, Restart, ::testing::ValuesIn(cases),
                         [](const auto& info) {
                             return std::string(info.param.name) +
                                    std::to_string(info.param.cycle);
                         });

// Every file of a folder, by name, but the manifest and its lock, without
// the date lines (a run across midnight).
std::map<std::string, std::string> filesOf(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("manifest", 0) == 0)
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string text;
        for (std::string line; std::getline(in, line);)
            if (line.rfind("/Date: ", 0) != 0)
                text += line + "\n";
        files[name] = text;
    }
    return files;
}

struct StretchCase {
    const char* file; // under the bundled data directory
    const char* name;
    std::vector<long> stops; // snapshot cycles
    // A property line added to the species of the file, after its workers'
    // forgetting; none when empty.
    const char* property = "";
};

// Each colony stopped at three of its snapshots, one at the food supply of
// cycle 12000 (the dominance queens' fecondation too), and run on from it to
// cycle 13000: every data file, the last snapshot and its state are those of
// the run never stopped.
const StretchCase stretchCases[] = {
    {"exp/default/seed.exp", "default", {3000, 8000, 12000}},
    {"private/mature.exp", "mature", {2000, 7000, 12000}},
    {"private/dominanc.exp", "dominanc", {5000, 9000, 12000}},
    {"private/mature.exp", "matureR3", {2000, 7000, 12000}, restAtWorkSite},
};

class RestartedRun : public ::testing::TestWithParam<StretchCase> {
protected:
    void SetUp() override { copyData(dir.path(), GetParam().file, GetParam().property); }

    // From the case's file when `from` is empty, else from that snapshot.
    void run(const StretchCase& c, const fs::path& from, long until) {
        SeriesOptions options;
        options.situation = from.empty() ? dir.path() / c.file : from;
        options.seed = 3;
        options.duration = 13000;
        options.maxCycles = until;
        options.kinds = {{1, 1000}, {2, 500}, {3, 250}, {4, 250}, {5, 1000}, {6, 500}, {7, 500}};
        if (from.empty()) {
            options.name = std::string(c.file).rfind("exp/", 0) == 0 ? "" : c.name;
            options.runs = 1;
            options.overwrite = true;
        }
        BatchError error;
        std::optional<SeriesPlan> plan = planSeries(options, error);
        ASSERT_TRUE(plan) << error.message;
        ASSERT_TRUE(runOne(*plan, 1, error, nullptr)) << error.message;
        destroySimulation();
    }

    test::TempDir dir;
    testing::ProgramState programState;
};

TEST_P(RestartedRun, WritesWhatTheUninterruptedRunWrote) {
    const StretchCase& c = GetParam();
    const fs::path folder = dir.path() / "exp" / c.name;
    run(c, {}, 13000);
    const std::map<std::string, std::string> uninterrupted = filesOf(folder);
    for (long stop : c.stops) {
        SCOPED_TRACE("stopped at " + std::to_string(stop));
        run(c, {}, stop);
        run(c, folder / "simul001.exp", 13000);
        const std::map<std::string, std::string> restarted = filesOf(folder);
        ASSERT_EQ(restarted.size(), uninterrupted.size());
        for (const auto& [name, text] : uninterrupted)
            EXPECT_TRUE(restarted.at(name) == text) << name << " differs";
    }
}

INSTANTIATE_TEST_SUITE_P(BundledExperiments, RestartedRun, ::testing::ValuesIn(stretchCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A snapshot whose state is missing, damaged, or that of another snapshot
// goes on from what the snapshot holds, and says so.
TEST(RestartWithoutItsState, GoesOnFromTheSnapshotAloneWithAWarning) {
    const Case c = cases[0];
    struct Damage {
        const char* what;
        void (*apply)(const fs::path& state);
    };
    const Damage damages[] = {
        {"missing", [](const fs::path& state) { fs::remove(state); }},
        {"of another snapshot",
         [](const fs::path& state) {
             std::ofstream(state, std::ios::app) << "/";
             std::ofstream(state.parent_path() / "simul001.exp", std::ios::app) << "\r\n";
         }},
        {"damaged",
         [](const fs::path& state) {
             std::stringstream text;
             text << std::ifstream(state).rdbuf();
             std::string kept = text.str();
             kept.replace(kept.find("Next agent index = "), 19, "Next agent index = x");
             std::ofstream(state, std::ios::binary) << kept;
         }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        test::TempDir dir;
        testing::ProgramState programState;
        for (const char* sub : {"species", "nests", "private", "exp"})
            fs::copy(fs::path(VOLMI_DATA) / sub, dir.path() / sub, fs::copy_options::recursive);
        volmiDir = dir.path();
        SeriesOptions options;
        options.situation = dir.path() / c.file;
        options.seed = 5;
        options.runs = 1;
        options.overwrite = true;
        options.maxCycles = 2000;
        options.kinds = {{1, 1000}};
        BatchError error;
        std::optional<SeriesPlan> plan = planSeries(options, error);
        ASSERT_TRUE(plan) << error.message;
        ASSERT_TRUE(runOne(*plan, 1, error, nullptr));
        destroySimulation();
        const fs::path snapshot = dir.path() / "exp/default/simul001.exp";
        damage.apply(restartStateFileOf(snapshot));

        options = {};
        options.situation = snapshot;
        options.seed = 5;
        options.maxCycles = 3000;
        plan = planSeries(options, error);
        ASSERT_TRUE(plan) << error.message;
        ::testing::internal::CaptureStderr();
        const std::optional<RunSummary> summary = runOne(*plan, 1, error, nullptr);
        const std::string said = ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(summary) << error.message;
        EXPECT_EQ(summary->cycles, 3000);
        EXPECT_NE(said.find("warning: " + restartStateFileOf(snapshot).string()),
                  std::string::npos)
            << said;
        EXPECT_NE(said.find("will not be those of the run it continues"), std::string::npos);
    }
}

} // namespace
} // namespace volmi::batch
