// Task selection, execution, learning and the agent record of a kernel agent.
#include "kernel/agent.h"

#include "colony/species/species.h"
#include "foundations/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>

namespace volmi {
namespace {

// A kernel agent whose primitives follow a script: each primitive name goes
// on `continues[name]` times, then stops. Every primitive run is logged with
// the agent's age.
class ScriptedAgent : public TKernelAgent {
public:
    void initializeIdentity() override {
        identity.myClass = "ScriptedAgent";
        identity.myType = "ant";
    }
    // Uses up one scripted repeat per run: with continues["B"] = 2, two runs add `cont` to the
    // mark and the third adds `stop`. A name without a script enters the map as 0 and stops on its
    // first run.
    void runAgentPrimitive(const TPrimitive& prim, int& execMark, int stop, int cont) override {
        log += prim.name.str() + "@" + std::to_string(time) + " ";
        int& left = continues[prim.name.str()];
        if (left > 0) {
            --left;
            execMark += cont;
        } else {
            execMark += stop;
        }
    }

    // The returned pointer does not own the task, which the agent keeps; tests read weight and
    // threshold through it even after the task has stopped.
    Task* addTask(const std::string& name, float weight, float threshold,
                  std::initializer_list<std::pair<const char*, bool>> prims) {
        auto task = std::make_unique<Task>(name, weight, threshold);
        std::vector<TPrimitive> primitives;
        for (auto [primName, repeat] : prims) {
            TPrimitive p;
            p.name = primName;
            p.iterFlag = repeat;
            primitives.push_back(p);
        }
        task->setPrimitives(std::move(primitives));
        Task* added = task.get();
        // The qualified name is needed because the addTask declared here hides the inherited one.
        TKernelAgent::addTask(std::move(task));
        return added;
    }
    // Changes an existing stimulus in place, so that a name has one entry; an intensity of 0
    // leaves the entry in the list.
    void feel(const std::string& name, float intensity) {
        for (auto& s : internalStimuli)
            if (s->name == TKey(name)) {
                s->setIntensity(intensity);
                return;
            }
        internalStimuli.push_back(std::make_unique<Stimulus>(name, intensity));
    }
    Task* task(const std::string& name) {
        if (currentTask && currentTask->name == TKey(name))
            return currentTask;
        return tasks->atKey(name);
    }
    std::string taskOrder() const {
        std::string order;
        for (const auto& assoc : *tasks)
            order += assoc.key.str() + " ";
        return order;
    }
    void cycles(int n) {
        for (int i = 0; i < n; ++i)
            performAction();
    }

    std::map<std::string, int> continues;
    std::string log;
};

std::unique_ptr<ScriptedAgent> scriptedAgent() {
    return std::unique_ptr<ScriptedAgent>(newAgent<ScriptedAgent>());
}

// A is not flagged to repeat, so it gives way to B after one run although its script says to go
// on. B has repeats left in cycles 2 and 3 and stops in cycle 4, which lets C run in cycle 5.
TEST(KernelAgent, DoRepeatDoStepsOnePrimitivePerCycle) {
    auto ant = scriptedAgent();
    Task* job = ant->addTask("job", 1, 0, {{"A", false}, {"B", true}, {"C", false}});
    TPrimitive interrupt;
    interrupt.name = "I";
    job->setInterrupt(interrupt);
    ant->feel("job", 100);
    ant->continues = {{"A", 1}, {"B", 2}, {"C", 1}};
    ant->cycles(6);
    // B repeats while it continues; C's end stops the task one cycle later,
    // running only the interrupt primitive.
    EXPECT_EQ(ant->log, "A@1 B@2 B@3 B@4 C@5 I@6 ");
    EXPECT_EQ(ant->currentTask, nullptr);
}

// Both tasks reach 5 * 1 = 5, and the first in the list wins. When a stops it goes back behind b,
// so b wins the next tie. Cycle 2 only ends a, which has no interrupt primitive, hence no entry
// for age 2 in the log.
TEST(KernelAgent, EqualActivationsGoToTheTaskThatRanLeastRecently) {
    auto ant = scriptedAgent();
    // No learning, so that only the order can break the tie.
    for (const char* name : {"a", "b"}) {
        Task* task = ant->addTask(name, 1, 0, {{name[0] == 'a' ? "doA" : "doB", false}});
        task->weightIncrement = task->thresholdIncrement = 0;
    }
    ant->feel("a", 5);
    ant->feel("b", 5);
    ant->cycles(1);
    EXPECT_EQ(ant->currentTask->name, TKey("a"));
    ant->cycles(1); // b's 5 does not beat a's activity of 5; a runs out
    EXPECT_EQ(ant->currentTask, nullptr);
    EXPECT_EQ(ant->taskOrder(), "b a ");
    ant->cycles(1);
    EXPECT_EQ(ant->currentTask->name, TKey("b"));
    EXPECT_EQ(ant->log, "doA@1 doB@3 ");
}

TEST(KernelAgent, LearningFollowsTheShareOfTheDriveUsed) {
    struct Case {
        const char* what;
        int cyclesBeforeRival; // cycles the first task runs before it is overtaken
        float weight, threshold;
    };
    // Started with activation 4 and threshold 0; each cycle without a rival
    // takes 1 from its activity. Overtaken after k cycles, the ratio is
    // (k - 1) / 4; then the rival's start lowers it by 0.1 * 0.5.
    const Case cases[] = {
        {"overtaken at once", 1, 1.0f, 0.0f},
        {"overtaken after one decay", 2, 1.025f, 0.25f - 0.05f},
    };
    // For k = 2 the ratio is 1 / 4: the weight gains 0.1 * 0.25 and reaches 1.025, the threshold
    // gains 0.25 and then loses 0.05, leaving 0.2. For k = 1 the ratio is 0, so the weight stays
    // at 1, and the threshold stays at 0 instead of falling to -0.05.
    for (const Case& c : cases) {
        auto ant = scriptedAgent();
        Task* first = ant->addTask("first", 1, 0, {{"spin", true}});
        TPrimitive interrupt;
        interrupt.name = "stopFirst";
        first->setInterrupt(interrupt);
        ant->addTask("rival", 1, 0, {{"spin", true}});
        ant->continues["spin"] = 1000;
        ant->feel("first", 4);
        ant->cycles(c.cyclesBeforeRival);
        ant->feel("rival", 10);
        // The rival's 10 beats the remaining 4 or 3, so within this one cycle the first task runs
        // its interrupt primitive, learns and is replaced.
        ant->cycles(1);
        EXPECT_EQ(ant->currentTask->name, TKey("rival")) << c.what;
        EXPECT_FLOAT_EQ(first->weight, c.weight) << c.what;
        EXPECT_NEAR(first->threshold, std::max(0.0f, c.threshold), 1e-6) << c.what;
        EXPECT_NE(ant->log.find("stopFirst"), std::string::npos) << c.what;
    }
}

// The activity falls from 2 to 0, so the ratio is (2 - 0) / 2 = 1 and the task learns the full
// step: 0.1 on the weight, 1 on the threshold. No other task starts, so nothing is taken off the
// threshold afterwards.
TEST(KernelAgent, FullDecayGivesFullLearning) {
    auto ant = scriptedAgent();
    Task* job = ant->addTask("job", 1, 0, {{"spin", true}});
    ant->continues["spin"] = 1000;
    ant->feel("job", 2);
    ant->cycles(1);
    ant->feel("job", 0); // nothing triggers any more
    ant->cycles(2);      // activity 2 -> 1 -> 0: the task stops
    EXPECT_EQ(ant->currentTask, nullptr);
    EXPECT_FLOAT_EQ(job->weight, 1.1f);
    EXPECT_FLOAT_EQ(job->threshold, 1.0f);
    EXPECT_EQ(ant->currentActivationLevel, 0);
}

// A species whose ScriptedAgent class has the tasks "job", "rival" and
// "default" (the idle task) of weight 1 and the given threshold (0 unless
// given), "rival" learning by `rivalIncrement`, and the class variables given.
struct ScriptedSpecies {
    explicit ScriptedSpecies(const std::map<std::string, double>& variables, float threshold = 0,
                             float rivalIncrement = 0.1f) {
        the_Species = std::make_unique<TSpecies>();
        auto* tasks = new TIdentityDictionary<Task>(2);
        for (const char* name : {"job", "rival", "default"}) {
            auto* task = new Task(name, 1, threshold);
            task->setPrimitives({TPrimitive{}});
            tasks->atKeyPut(name, task);
        }
        tasks->atKey("rival")->weightIncrement = rivalIncrement;
        the_Species->classTasks.atKeyPut(TKey("ScriptedAgent"), tasks);
        auto* vars = new TStringDictionary(1);
        for (const auto& [name, value] : variables)
            vars->atKeyPut(name, value);
        the_Species->classVars.atKeyPut(TKey("ScriptedAgent"), vars);
    }
    ~ScriptedSpecies() { the_Species.reset(); }
};

std::map<std::string, double> forgettingOf(std::optional<double> forgetting) {
    if (!forgetting)
        return {};
    return {{"forgetting", *forgetting}};
}

TEST(KernelAgent, StartingATaskMakesTheLearnedIdleTasksForget) {
    struct Case {
        const char* what;
        std::optional<double> forgetting;
        float jobWeight, jobIncrement; // as learned before the other task starts
        const char* starting;
        float expected;
    };
    // Learned 3 over the species' 1: each start of another work task takes
    // the share `forgetting` of the 2 learned.
    const Case cases[] = {
        {"a quarter of what was learned", 0.25, 3, 0.1f, "rival", 2.5f},
        {"no forgetting in the species", std::nullopt, 3, 0.1f, "rival", 3},
        {"forgetting 0", 0.0, 3, 0.1f, "rival", 3},
        {"resting makes no task forget", 0.25, 3, 0.1f, "default", 3},
        {"a task that does not learn keeps its weight", 0.25, 3, 0, "rival", 3},
        {"a weight below the species' stays", 0.25, 0.5f, 0.1f, "rival", 0.5f},
        {"beyond 1, everything learned is forgotten", 2.0, 3, 0.1f, "rival", 1},
    };
    for (const Case& c : cases) {
        ScriptedSpecies species(forgettingOf(c.forgetting));
        auto ant = scriptedAgent();
        Task* job = ant->task("job");
        Task* starting = ant->task(c.starting);
        job->weight = c.jobWeight;
        job->weightIncrement = c.jobIncrement;
        starting->weight = 2; // the starting task forgets nothing
        ant->feel(c.starting, 1);
        ant->cycles(1);
        ASSERT_EQ(ant->currentTask, starting) << c.what;
        EXPECT_FLOAT_EQ(job->weight, c.expected) << c.what;
        EXPECT_FLOAT_EQ(starting->weight, 2) << c.what;
    }
}

// Each new agent draws its own first threshold for every task that learns
// when the species has a threshold spread, and draws nothing without one.
TEST(KernelAgent, AThresholdSpreadGivesEachAgentItsOwnThresholdsOfLearningTasks) {
    struct Case {
        const char* what;
        std::map<std::string, double> variables;
        float lowest, highest; // of the job's threshold (the species' is 1)
    };
    const Case cases[] = {
        {"no spread in the species", {}, 1, 1},
        {"spread 0", {{"thresholdSpread", 0}}, 1, 1},
        {"spread 1", {{"thresholdSpread", 1}}, 0.5f, 1.5f},
        {"beyond 2 the spread counts as 2", {{"thresholdSpread", 5}}, 0, 2},
    };
    for (const Case& c : cases) {
        ScriptedSpecies species(c.variables, 1, 0);
        setRandomSeed(7);
        std::set<float> drawn;
        for (int i = 0; i < 200; ++i) {
            auto ant = scriptedAgent();
            const Task* job = ant->task("job");
            EXPECT_GE(job->threshold, c.lowest) << c.what;
            EXPECT_LE(job->threshold, c.highest) << c.what;
            EXPECT_EQ(job->initialThreshold, job->threshold) << c.what;
            EXPECT_EQ(ant->task("rival")->threshold, 1) << c.what << ": it does not learn";
            const double thousandths = job->threshold * 1000.0;
            EXPECT_NEAR(thousandths, std::round(thousandths), 1e-3) << c.what;
            drawn.insert(job->threshold);
        }
        const bool spread = c.lowest < c.highest;
        EXPECT_EQ(drawn.size() > 100, spread) << c.what;
        if (spread) {
            EXPECT_LT(*drawn.begin(), c.lowest + 0.05f * (c.highest - c.lowest)) << c.what;
            EXPECT_GT(*drawn.rbegin(), c.highest - 0.05f * (c.highest - c.lowest)) << c.what;
        }
        // Without a spread the agents draw nothing: the stream goes on as if
        // none had been made.
        const std::int64_t after = Random(1000000);
        setRandomSeed(7);
        EXPECT_EQ(after == Random(1000000), !spread) << c.what;
    }
}

TEST(KernelAgent, AnAgentAnswersAStimulusOnlyAboveItsOwnThreshold) {
    ScriptedSpecies species({{"thresholdSpread", 1}}, 1, 0);
    setRandomSeed(11);
    int started = 0, kept = 0;
    for (int i = 0; i < 50; ++i) {
        auto ant = scriptedAgent();
        const float own = ant->task("job")->threshold;
        ant->feel("job", 1);
        ant->cycles(1);
        const bool starts = ant->currentTask == ant->task("job");
        EXPECT_EQ(starts, own < 1) << own;
        started += starts ? 1 : 0;
        // Starting puts the threshold back to the agent's own first value.
        if (starts && ant->task("job")->threshold == own)
            ++kept;
    }
    EXPECT_GT(started, 10);
    EXPECT_LT(started, 40);
    EXPECT_EQ(kept, started);
}

// The comparison comes before the cycle's decay: in cycle 2 the job still stands at 3, so a rival
// of 3 loses and one of 3.5 wins. With the decay first, 3 would beat the remaining 2.
TEST(KernelAgent, ACandidateMustBeatTheRunningActivityStrictly) {
    for (float rival : {3.0f, 3.5f}) {
        auto ant = scriptedAgent();
        ant->addTask("job", 1, 0, {{"spin", true}});
        ant->addTask("other", 1, 0, {{"spin", true}});
        ant->continues["spin"] = 1000;
        ant->feel("job", 3);
        ant->cycles(1);
        ant->feel("other", rival);
        ant->cycles(1);
        EXPECT_EQ(ant->currentTask->name, TKey(rival > 3 ? "other" : "job")) << rival;
    }
}

TEST(KernelAgent, WaitingSkipsSensingAndTasks) {
    auto ant = scriptedAgent();
    ant->addTask("job", 1, 0, {{"spin", true}});
    ant->continues["spin"] = 1000;
    ant->feel("job", 5);
    ant->waitCycles(3);
    ant->cycles(3);
    EXPECT_EQ(ant->log, "");
    EXPECT_EQ(ant->currentTask, nullptr);
    // The wait is used up, so the task starts now; age 4 shows that the waiting cycles counted.
    ant->cycles(1);
    EXPECT_EQ(ant->log, "spin@4 ");
}

// The external 4 is taken first and the internal 1 after it, so the level ends at 0.5 * 1 = 0.5,
// neither 0.5 * 4 = 2 nor the 2.5 of a sum.
TEST(KernelAgent, ALaterStimulusOfTheSameNameReplacesTheActivation) {
    auto ant = scriptedAgent();
    Task* job = ant->addTask("job", 0.5f, 0, {});
    ant->externalStimuli = {{nameIdOf("job"), 4}};
    ant->feel("job", 1);
    ant->triggerTasks();
    EXPECT_FLOAT_EQ(job->activationLevel, 0.5f);
}

// The first read hands out job although default has taken over since, and the next read gives
// default. Only one other task has run, so there is none before it to report.
TEST(KernelAgent, LastTasksAreReadOnceAndIgnoreDefault) {
    auto ant = scriptedAgent();
    ant->addTask("default", 1, 0, {{"spin", true}});
    ant->addTask("job", 1, 0, {{"halt", false}});
    ant->feel("job", 9);
    ant->cycles(1);
    ant->feel("job", 0);
    ant->cycles(3); // job ends, default takes over
    EXPECT_EQ(ant->giveLastTask(), "job");
    EXPECT_EQ(ant->giveLastTask(), "default");
    EXPECT_EQ(ant->giveBeforeLastTask(), "default");
}

// An agent of three tasks, two of which keep running once started.
std::unique_ptr<ScriptedAgent> threeTaskAgent() {
    auto ant = scriptedAgent();
    ant->addTask("job", 1, 0, {{"spin", true}});
    ant->addTask("rest", 1, 0, {{"spin", true}});
    ant->addTask("idle", 1, 0, {});
    return ant;
}

// A fresh agent of three tasks read from `record`.
std::unique_ptr<ScriptedAgent> readBack(const std::string& record) {
    auto copy = threeTaskAgent();
    std::stringstream in(record);
    LineReader reader(in);
    std::string classLine;
    // The class line must be read off first, since fileIn starts at the age.
    reader.readLine(classLine);
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot stand in
    // a function that returns one.
    EXPECT_EQ(classLine, "Class ScriptedAgent");
    EXPECT_TRUE(copy->fileIn(reader, false));
    return copy;
}

std::string recordOf(ScriptedAgent& agent) {
    std::stringstream out;
    agent.fileOut(out);
    return out.str();
}

TEST(KernelAgent, RecordIsWrittenAndReadBack) {
    auto ant = threeTaskAgent();
    ant->continues["spin"] = 1000;
    ant->feel("job", 6);
    ant->cycles(2);
    ant->task("rest")->weight = 2.25f;
    ant->task("rest")->threshold = 0.5f;
    // Set after the cycles, which would otherwise be spent waiting and leave no task running.
    ant->waitCycles(2);
    const std::string record = recordOf(*ant);

    auto copy = readBack(record);
    EXPECT_EQ(recordOf(*copy), record);
    EXPECT_EQ(copy->currentTask->name, TKey("job"));
    EXPECT_EQ(copy->wait, 2u);
    EXPECT_EQ(copy->place, nullptr);
}

// Starting tasks reorders the idle ones; a reloaded agent keeps the order.
TEST(KernelAgent, ReadBackIdleTasksKeepTheOrderOfTheRecord) {
    auto ant = threeTaskAgent();
    ant->continues["spin"] = 1000;
    ant->feel("rest", 6);
    ant->cycles(2);
    ant->feel("job", 9);
    ant->cycles(2);
    ASSERT_EQ(ant->currentTask->name, TKey("job"));
    const std::string record = recordOf(*ant);
    // Rest, overtaken by job, went back behind idle, while a fresh agent has rest first. Without
    // this difference the comparison below would pass even if the order were ignored.
    ASSERT_LT(record.find("task idle"), record.find("task rest"));
    EXPECT_EQ(recordOf(*readBack(record)), record);
}

// One unknown task stands in the current slot and one after rest. The wait read behind them shows
// that the reader skips such blocks and stays in step.
TEST(KernelAgent, UnknownTaskRecordsAreSkippedAndTruncationIsReported) {
    const std::string record = "Age 7\r\nPosition.x 0\r\nPosition.y 0\r\n"
                               "CURRENTTASK\r\ntask ghost\r\n\tweight 3.000\r\nend ghost\r\n"
                               "task rest\r\n\tweight 4.500\r\nend rest\r\n"
                               "task phantom\r\n\tthreshold 2.000\r\nend phantom\r\n"
                               "ENDTASKS\r\nActivationLevel 0.000\r\nWait 5\r\n";
    auto ant = scriptedAgent();
    Task* rest = ant->addTask("rest", 1, 0, {});
    std::stringstream in(record);
    LineReader reader(in);
    ASSERT_TRUE(ant->fileIn(reader, false));
    EXPECT_EQ(ant->time, 7);
    EXPECT_EQ(ant->currentTask, nullptr);
    EXPECT_FLOAT_EQ(rest->weight, 4.5f);
    EXPECT_EQ(ant->wait, 5u);

    // Cut after every line: the reader always stops, and says so.
    std::size_t cut = 0;
    // The last line end is left out, as the text up to it is the whole record, which reads without
    // failure.
    while ((cut = record.find("\r\n", cut)) != std::string::npos && cut + 2 < record.size()) {
        cut += 2;
        auto partial = scriptedAgent();
        partial->addTask("rest", 1, 0, {});
        std::stringstream head(record.substr(0, cut));
        LineReader headReader(head);
        EXPECT_FALSE(partial->fileIn(headReader, false)) << record.substr(0, cut);
    }
}

} // namespace
} // namespace volmi
