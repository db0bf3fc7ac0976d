// Removing specialists during a run: at the cycle asked, the workers whose
// most frequent task so far (idle aside) is the task named are taken out,
// and no others; the run goes on, the same for the same seed.
#include "batch/batch_tool.h"
#include "batch/series/run_series.h"
#include "batch/series/specialist_removal.h"
#include "colony/moving_agent.h"
#include "experiments/situation/situation_state.h"
#include "foundations/trace.h"
#include "kernel/scheduler.h"
#include "kernel/simulation.h"
#include "kernel/tasks/task.h"

#include "batch/program_state.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

namespace volmi::batch {
namespace {

namespace fs = std::filesystem;
using testing::Files;
using testing::filesOf;
using testing::noFiles;
using testing::ProgramDir;
using testing::runTool;

// Accepted rows carry either a count, a percent or neither, and what the text leaves out is 0 in
// the struct. The refused rows set the bounds: a cycle or count of 0 is refused, and a percent
// must be a whole number from 1 to 100.
TEST(SpecialistRemovalOption, ReadsTaskCycleAndCount) {
    struct Case {
        const char* text;
        bool valid;
        const char* task;
        long cycle;
        int count;
        int percent;
    } cases[] = {
        {"food@625000", true, "food", 625000, 0, 0},
        {"cureLarva@1:3", true, "cureLarva", 1, 3, 0},
        {"food@625000:20%", true, "food", 625000, 0, 20},
        {"food@625000:100%", true, "food", 625000, 0, 100},
        {"food@625000:0%", false, "", 0, 0, 0},
        {"food@625000:101%", false, "", 0, 0, 0},
        {"food@625000:%", false, "", 0, 0, 0},
        {"food@625000:2.5%", false, "", 0, 0, 0},
        {"food", false, "", 0, 0, 0},
        {"@100", false, "", 0, 0, 0},
        {"food@", false, "", 0, 0, 0},
        {"food@0", false, "", 0, 0, 0},
        {"food@12x", false, "", 0, 0, 0},
        {"food@100:", false, "", 0, 0, 0},
        {"food@100:0", false, "", 0, 0, 0},
        {"food@100:-2", false, "", 0, 0, 0},
    };
    for (const Case& c : cases) {
        std::string problem;
        const std::optional<SpecialistRemoval> removal = parseSpecialistRemoval(c.text, problem);
        ASSERT_EQ(removal.has_value(), c.valid) << c.text;
        if (!removal) {
            // The problem has to quote the refused text in full, so that the message shows which
            // argument was meant.
            EXPECT_NE(problem.find(c.text), std::string::npos) << problem;
            continue;
        }
        EXPECT_EQ(removal->task, c.task);
        EXPECT_EQ(removal->cycle, c.cycle);
        EXPECT_EQ(removal->count, c.count);
        EXPECT_EQ(removal->percent, c.percent);
        // As the series' kept options write it.
        EXPECT_EQ(removalText(*removal), c.text);
    }
}

TEST(SpecialistRemovalOption, RefusesATaskTheWorkersDoNotHave) {
    const ProgramDir dir;
    // These names are well formed as options, so the refusal rests on the tasks the workers have
    // and not on the parser tested above.
    for (const char* task : {"fly", "default", "layEggsQueen"}) {
        const auto outcome =
            runTool(dir, {"--seed", "1", "run", "exp/default/seed.exp", "--runs", "1", "--duration",
                          "100", "--remove-specialists", std::string(task) + "@50", "--quiet"});
        EXPECT_EQ(outcome.status, 2) << task;
        EXPECT_NE(outcome.err.find("no work task named " + std::string(task)), std::string::npos)
            << outcome.err;
    }
    // One look after the loop is enough for the three calls, since they share the folder.
    EXPECT_FALSE(fs::exists(dir.experiment("default") / "demograp.001"));
}

// Late enough for some workers to have food as their clear first task; the test below asserts it.
constexpr long removalCycle = 8000;
const std::string removedTask = "food";

// Cycles in each task per worker, counted as the run goes up to the cycle
// before the removal (seen after the removal cycle, a removed worker is dead
// already), and the workers found dead at the removal cycle.
struct Watch {
    // By worker index, then by task name. A worker that has only been idle gets no entry.
    std::map<int, std::map<std::string, long>> cycles;
    std::set<int> deadAtRemoval;
    long lastCycle = 0;

    // runOne calls this as the run goes. A worker removed at the removal cycle is still in
    // activeAgents then, marked dead, which is how it is seen here.
    void operator()(long cycle) {
        lastCycle = cycle;
        for (Agent* agent : The_Scheduler->activeAgents) {
            auto* worker = dynamic_cast<TMovingAgent*>(agent);
            if (!worker || worker->myType() != "ant")
                continue;
            // This also catches workers that die of something else in that cycle, so the tests
            // subtract the dead of a run without removal.
            if (cycle == removalCycle && worker->isDead)
                deadAtRemoval.insert(worker->myIndex());
            // Idle cycles stay out of the count: a worker idle for 5000 cycles, with 20 in food
            // and 10 in another task, is a food specialist.
            if (cycle < removalCycle && !worker->isDead && worker->currentTask &&
                worker->currentTask->name.str() != "default")
                ++cycles[worker->myIndex()][worker->currentTask->name];
        }
    }
    // Workers whose count of the task is above every other, and those for
    // which it ties with another.
    void specialists(const std::set<int>& alive, std::set<int>& clear, std::set<int>& tied) const {
        // With 300 cycles in food and 200 and 100 in two others, `other` ends at 200 and the
        // worker is clear; at 300 against 300 it is tied, and at 200 against 300 it goes in
        // neither set. A worker with food alone is compared with 0 and is clear.
        for (const auto& [index, tasks] : cycles) {
            if (!alive.count(index) || !tasks.count(removedTask))
                continue;
            const long own = tasks.at(removedTask);
            long other = 0;
            for (const auto& [task, n] : tasks)
                if (task != removedTask)
                    other = std::max(other, n);
            if (own > other)
                clear.insert(index);
            else if (own == other)
                tied.insert(index);
        }
    }
};

class SpecialistRemovalRun : public ::testing::Test {
protected:
    // Members are constructed before SetUp runs, so programState exists before volmiDir is
    // changed.
    void SetUp() override { volmiDir = dir.path(); }
    // Runs the default experiment's run 1 in a folder of its own.
    Files run(const std::string& name, std::optional<SpecialistRemoval> removal, Watch& watch) {
        SeriesOptions options;
        options.situation = dir.path() / "exp" / "default" / "seed.exp";
        options.seed = 5;
        options.runs = 1;
        // The 500 cycles after the removal give the run a stretch in which to show that it goes
        // on.
        options.duration = removalCycle + 500;
        options.kinds = {{3, 100}, {2, 100}};
        options.removal = std::move(removal);
        options.samples.deaths = true;
        const fs::path folder = dir.path() / "exp" / name;
        fs::create_directories(folder);
        // Overwriting lets a test use the same name twice, as the rerun with the same seed does;
        // the plan is then made on the copy, not on the default experiment's own seed.
        fs::copy_file(options.situation, folder / "seed.exp", fs::copy_options::overwrite_existing);
        options.overwrite = true;
        options.situation = folder / "seed.exp";
        BatchError error;
        std::optional<SeriesPlan> plan = planSeries(options, error);
        EXPECT_TRUE(plan) << error.message;
        // A gtest ASSERT cannot be used in a function that returns a value, so a failed plan is
        // reported by EXPECT and gives no files.
        if (!plan)
            return {};
        // The watch goes by reference, because a copy would keep the counts from the caller.
        EXPECT_TRUE(runOne(*plan, 1, error, std::ref(watch))) << error.message;
        // The simulation is global, so it is taken down before the next run in this process.
        destroySimulation();
        Files files = filesOf(folder);
        // Comparisons of two runs therefore say nothing of the manifest.
        files.erase("manifest.csv");
        return files;
    }

    // Destroyed after programState, as members go in reverse order, so the folder outlives the
    // putting back of the state.
    ProgramDir dir;
    testing::ProgramState programState; // put back when the test ends
};

TEST_F(SpecialistRemovalRun, TakesOutTheSpecialistsAtTheCycleAndNoOthers) {
    Watch plain, removing, again;
    run("plain", std::nullopt, plain);
    const Files removed =
        run("removing", SpecialistRemoval{removedTask, removalCycle, 0}, removing);
    std::set<int> alive;
    for (const auto& [index, tasks] : plain.cycles)
        if (!plain.deadAtRemoval.count(index))
            alive.insert(index);
    std::set<int> clear, tied;
    plain.specialists(alive, clear, tied);
    // With no clear specialist, the loop that looks for those who stayed would pass without
    // checking anything.
    ASSERT_FALSE(clear.empty()) << "no " << removedTask << " specialists by cycle " << removalCycle;

    // Up to the removal both runs are the same run.
    EXPECT_EQ(removing.cycles, plain.cycles);
    // The runs are the same up to the removal, so a worker dead at that cycle in this run alone
    // was taken out by it.
    std::set<int> gone;
    for (int index : removing.deadAtRemoval)
        if (!plain.deadAtRemoval.count(index))
            gone.insert(index);
    for (int index : clear)
        EXPECT_TRUE(gone.count(index)) << "specialist " << index << " stayed";
    // A tied worker may go or stay, since the tie can be broken either way; one with more cycles
    // in another task must stay.
    for (int index : gone)
        EXPECT_TRUE(clear.count(index) || tied.count(index)) << "worker " << index << " removed";
    // The deaths record says so, at the removal's cycle.
    std::set<int> recorded;
    std::stringstream deaths(removed.at("deaths.001"));
    for (std::string line; std::getline(deaths, line);) {
        const std::vector<std::string> fields = testing::fieldsOf(line);
        // The reason is the fifth field, so shorter lines are passed over, and only rows of
        // removed workers have their index read as a number.
        if (fields.size() > 4 && fields[4] == "removed") {
            EXPECT_EQ(fields[0], std::to_string(removalCycle));
            recorded.insert(std::stoi(fields[1]));
        }
    }
    EXPECT_EQ(recorded, gone);

    // The run goes on, and goes on alike for the same seed.
    const Files rerun = run("removing", SpecialistRemoval{removedTask, removalCycle, 0}, again);
    EXPECT_EQ(testing::differences(rerun, removed), noFiles);
    EXPECT_EQ(again.lastCycle, removalCycle + 500);
}

TEST_F(SpecialistRemovalRun, APercentTakesOutThatShareOfTheSpecialists) {
    Watch all, half;
    // A count and a percent of 0 set no limit, so this run gives the full set of specialists that
    // the half is measured against.
    run("all", SpecialistRemoval{removedTask, removalCycle, 0, 0}, all);
    run("half", SpecialistRemoval{removedTask, removalCycle, 0, 50}, half);
    const auto removedFrom = [](const Watch& w, const Watch& plain) {
        std::set<int> gone;
        for (int index : w.deadAtRemoval)
            if (!plain.deadAtRemoval.count(index))
                gone.insert(index);
        return gone;
    };
    Watch plain;
    run("plain", std::nullopt, plain);
    const std::set<int> every = removedFrom(all, plain), some = removedFrom(half, plain);
    // A single specialist would not tell the two runs apart: (1 * 50 + 50) / 100 is 1, the same as
    // all.
    ASSERT_GE(every.size(), 2u);
    // Adding 50 before the whole division rounds a half up: 5 specialists give 300 / 100 = 3, and
    // 4 give 250 / 100 = 2.
    EXPECT_EQ(some.size(), (every.size() * 50 + 50) / 100);
    // std::includes needs both ranges sorted, which a std::set gives.
    EXPECT_TRUE(std::includes(every.begin(), every.end(), some.begin(), some.end()));
}

TEST_F(SpecialistRemovalRun, ACountTakesOutOnlyThatMany) {
    Watch plain, two;
    run("plain", std::nullopt, plain);
    run("two", SpecialistRemoval{removedTask, removalCycle, 2}, two);
    std::set<int> gone;
    for (int index : two.deadAtRemoval)
        if (!plain.deadAtRemoval.count(index))
            gone.insert(index);
    // The number alone is checked here, not which two of the specialists went.
    EXPECT_EQ(gone.size(), 2u);
}

} // namespace
} // namespace volmi::batch
