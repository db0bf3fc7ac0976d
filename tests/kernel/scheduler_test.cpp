// The cycle's order of events, periodic actions and population counts.
#include "colony/species/species.h"
#include "kernel/agent.h"
#include "kernel/global_time.h"
#include "kernel/scheduler.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace volmi {
namespace {

// What happened to the agents of a test, in order.
struct Journal {
    // One list is shared by the agents and the display hooks, so the order of actions,
    // destructions and display updates can be read from it.
    std::vector<std::string> events;
};

// An agent that logs its actions and its destruction and may run a script.
class LoggingAgent : public Agent {
public:
    LoggingAgent(Journal& journal, std::string label, bool active = true, int index = 0,
                 std::string cls = "Thing")
        : journal_(journal), label_(std::move(label)), active_(active), index_(index) {
        identity.myClass = cls;
    }
    ~LoggingAgent() override { journal_.events.push_back("destroy " + label_); }

    bool isActive() override { return active_; }
    int myIndex() const override { return index_; }
    void performAction() override {
        journal_.events.push_back("act " + label_);
        if (onAct) onAct();
    }

    std::function<void()> onAct;

private:
    Journal& journal_;
    std::string label_;
    bool active_;
    int index_;
};

// Gives each test a fresh scheduler, reachable through The_Scheduler, and display hooks that log
// instead of drawing. An agent must have one destroyer: the scheduler after unMount, or TearDown
// after keep. Doing both would delete it twice.
class SchedulerTest : public ::testing::Test {
protected:
    // Some tests call this again midway to get an empty scheduler. The journal and the owned list
    // keep their contents, so such a test clears the journal itself before comparing.
    void SetUp() override {
        scheduler = std::make_unique<Scheduler>();
        The_Scheduler = scheduler.get();
        updateDemographyProc = [this] { journal.events.push_back("demography"); };
        updateTasksDisplay = [this](unsigned, const std::string&) {
            journal.events.push_back("tasks");
        };
        displayMessageProc = [this](unsigned, const std::string& name) {
            journal.events.push_back("message " + name);
        };
    }
    void TearDown() override {
        // The destructors still write to the journal, so the agents go while the fixture is alive.
        // The hooks capture the fixture and must be cleared before it is gone.
        for (Agent* a : owned) delete a;
        updateDemographyProc = nullptr;
        updateTasksDisplay = nullptr;
        displayMessageProc = nullptr;
        The_Scheduler = nullptr;
    }

    // An agent that the scheduler will destroy only if it is unmounted; the
    // others are deleted at the end of the test.
    LoggingAgent* agent(const std::string& label, bool active = true, int index = 0,
                        const std::string& cls = "Thing") {
        return new LoggingAgent(journal, label, active, index, cls);
    }
    void keep(Agent* a) { owned.push_back(a); }
    std::string events() const {
        std::string all;
        for (const auto& e : journal.events) all += e + "; ";
        return all;
    }

    Journal journal;
    std::unique_ptr<Scheduler> scheduler;
    std::vector<Agent*> owned;
};

TEST_F(SchedulerTest, EmptyCycleOnlyAdvancesTheClock) {
    scheduler->startUp();
    scheduler->startUp();
    EXPECT_EQ(globalTime, 2);
    EXPECT_TRUE(journal.events.empty());
}

// The second cycle runs the script: child is mounted and killed while parent acts, yet is in the
// active list when that cycle ends. The third destroys it before parent acts, so "act child" is
// never logged.
TEST_F(SchedulerTest, AgentMountedAndKilledInOnePassIsDestroyedBeforeActing) {
    LoggingAgent* parent = agent("parent");
    keep(parent);
    scheduler->mount(parent);
    scheduler->startUp(); // parent enters the active list
    LoggingAgent* child = agent("child");
    parent->onAct = [&] {
        scheduler->mount(child);
        scheduler->unMount(child);
        parent->onAct = nullptr;
    };
    journal.events.clear();
    scheduler->startUp();
    EXPECT_TRUE(scheduler->activeAgents.contains(child));
    scheduler->startUp();
    EXPECT_EQ(events(), "act parent; demography; destroy child; act parent; demography; ");
    EXPECT_FALSE(scheduler->activeAgents.contains(child));
}

// No cycle runs between mount and unMount, so the agent is killed while still in the added list.
// The next cycle destroys it without logging a demography update.
TEST_F(SchedulerTest, AgentMountedAndUnmountedBetweenCyclesLeavesTheAddedList) {
    LoggingAgent* a = agent("a");
    scheduler->mount(a);
    scheduler->unMount(a);
    scheduler->unMount(a); // twice: still destroyed once
    scheduler->startUp();
    EXPECT_EQ(events(), "destroy a; ");
    EXPECT_TRUE(scheduler->addedAgents.empty());
    EXPECT_TRUE(scheduler->activeAgents.empty());
}

// The first cycle only sorts the new agents into their lists and logs "demography". The second
// logs "act worker" and no update, as the population has not changed.
TEST_F(SchedulerTest, NewAgentsActFromTheNextCycleAndPassiveOnesNever) {
    LoggingAgent* worker = agent("worker");
    LoggingAgent* food = agent("food", false);
    keep(worker);
    keep(food);
    scheduler->mount(worker);
    scheduler->mount(food);
    scheduler->startUp();
    scheduler->startUp();
    EXPECT_EQ(events(), "demography; act worker; ");
    EXPECT_TRUE(scheduler->passiveAgents.contains(food));
}

// The worker has index 4 and the egg index 0. Either may be killed first, and both updates must
// appear, so the entries are searched for rather than compared as one string.
TEST_F(SchedulerTest, KilledAgentsSetBothDisplayFlagsWhateverTheirOrder) {
    for (bool indexedFirst : {true, false}) {
        SetUp();
        LoggingAgent* worker = agent("worker", true, 4);
        LoggingAgent* egg = agent("egg");
        scheduler->mount(worker);
        scheduler->mount(egg);
        scheduler->startUp();
        journal.events.clear();
        scheduler->unMount(indexedFirst ? worker : egg);
        scheduler->unMount(indexedFirst ? egg : worker);
        scheduler->startUp();
        std::string all = events();
        EXPECT_NE(all.find("demography"), std::string::npos) << indexedFirst;
        EXPECT_NE(all.find("tasks"), std::string::npos) << indexedFirst;
    }
}

TEST_F(SchedulerTest, ActionsFireOnMultiplesOfTheirIntervalAfterTheAgents) {
    std::vector<long> firings;
    // The action sees the clock already advanced: 24000 cycles from 0 record 12000 and 24000, and
    // nothing at 0.
    scheduler->installAction(12000, "Fecondation", [&] { firings.push_back(globalTime); });
    for (int i = 0; i < 24000; ++i) scheduler->startUp();
    EXPECT_EQ(firings, (std::vector<long>{12000, 24000}));

    SetUp();
    LoggingAgent* worker = agent("worker");
    keep(worker);
    scheduler->mount(worker);
    // An interval of 1 is due in each cycle. The agents act first, then each action's name is
    // displayed just before it runs, in order of installation.
    scheduler->installAction(1, "Saving data", [&] { journal.events.push_back("save"); });
    scheduler->installAction(1, "Adding Food", [&] { journal.events.push_back("food"); });
    scheduler->startUp();
    journal.events.clear();
    scheduler->startUp();
    EXPECT_EQ(events(), "act worker; message Saving data; save; message Adding Food; food; ");
}

// A snapshot taken by "Saving data" leaves the actions after it in its
// cycle still to run; a run going on from it runs them by name, in the order
// of the run that took it.
TEST_F(SchedulerTest, ActionsStillDueAreThoseAfterTheRunningOneThatAreDueInItsCycle) {
    std::vector<std::string> due;
    // The list is taken from inside the running action because it depends on which action is
    // running.
    scheduler->installAction(1000, "Saving data", [&] { due = scheduler->actionsStillDue(); });
    scheduler->installAction(1000, "Food Decrease", [&] { journal.events.push_back("decrease"); });
    scheduler->installAction(12000, "Adding Food", [&] { journal.events.push_back("food"); });
    scheduler->installAction(12000, "Fecondation", [&] { journal.events.push_back("fecond"); });
    EXPECT_TRUE(scheduler->actionsStillDue().empty()); // between actions
    // startUp advances the clock before the actions, so this cycle runs at 11000, a multiple of
    // 1000 but not of 12000. The next runs at 12000, a multiple of both, and leaves all three
    // later actions due.
    globalTime = 10999;
    scheduler->startUp();
    EXPECT_EQ(due, (std::vector<std::string>{"Food Decrease"}));
    globalTime = 11999;
    scheduler->startUp();
    EXPECT_EQ(due, (std::vector<std::string>{"Food Decrease", "Adding Food", "Fecondation"}));

    journal.events.clear();
    // The named actions come first in the given order; an installed one left out, here "Food
    // Decrease", follows them.
    scheduler->orderActions({"Saving data", "Fecondation", "Adding Food"});
    std::vector<std::string> order;
    for (int i = 0; i < scheduler->actionsNumber; ++i) order.push_back(scheduler->actions[i].name);
    EXPECT_EQ(order, (std::vector<std::string>{"Saving data", "Fecondation", "Adding Food",
                                               "Food Decrease"}));
    scheduler->runAction("Adding Food");
    scheduler->runAction("no such action");
    EXPECT_EQ(events(), "message Adding Food; food; ");
}

// The second call finds the name already installed, so it takes no new slot and the first
// procedure stays. With the interval now 7, the seventh cycle makes the single call.
TEST_F(SchedulerTest, ReinstallingANameChangesOnlyItsInterval) {
    std::string called;
    scheduler->installAction(5, "Food Decrease", [&] { called += "first "; });
    scheduler->installAction(7, "Food Decrease", [&] { called += "second "; });
    ASSERT_EQ(scheduler->actionsNumber, 1);
    EXPECT_EQ(scheduler->actions[0].interval, 7);
    for (int i = 0; i < 7; ++i) scheduler->startUp();
    EXPECT_EQ(called, "first ");
}

TEST_F(SchedulerTest, BadIntervalsAndASixthNameAreRefusedWithATraceLine) {
    scheduler->installAction(0, "Adding Food", [] {});
    scheduler->installAction(-3, "Food Decrease", [] {});
    EXPECT_EQ(scheduler->actionsNumber, 0);
    // The two refused installs took no slot, so the first five names fill the table and "action 6"
    // finds no room.
    for (int i = 1; i <= 6; ++i) scheduler->installAction(10, "action " + std::to_string(i), [] {});
    EXPECT_EQ(scheduler->actionsNumber, Scheduler::maxActions);
    EXPECT_EQ(scheduler->actions[4].name, "action 5");
    for (int i = 0; i < 10; ++i) scheduler->startUp(); // no division by a zero interval

    std::ifstream trace("debug.txt");
    std::stringstream text;
    text << trace.rdbuf();
    EXPECT_NE(text.str().find("Adding Food refused"), std::string::npos);
    EXPECT_NE(text.str().find("action 6 refused"), std::string::npos);
}

// Three cycles fire once, at time 2. After reInit the clock runs through 1 and 2 again and brings
// the second firing, which shows that the action stayed installed.
TEST_F(SchedulerTest, ReInitKeepsActionsAndRestartsTheRunningNumbers) {
    int fired = 0;
    scheduler->installAction(2, "Saving data", [&] { ++fired; });
    scheduler->lineageNumber = 9;
    scheduler->movingAgentIndex = 12;
    for (int i = 0; i < 3; ++i) scheduler->startUp();
    scheduler->reInit();
    EXPECT_EQ(globalTime, 0);
    EXPECT_EQ(scheduler->lineageNumber, 1);
    EXPECT_EQ(scheduler->movingAgentIndex, 1);
    scheduler->startUp();
    scheduler->startUp();
    EXPECT_EQ(fired, 2);
}

TEST_F(SchedulerTest, CountsFollowTheSpeciesRolesAndIndicesFindAgents) {
    the_Species = std::make_unique<TSpecies>();
    the_Species->queenClass = "QueenAgent";
    the_Species->antClass = "AntAgent";
    the_Species->eggClass = "EggAgent";
    auto place = [&](const char* cls, bool active, int index) {
        LoggingAgent* a = agent(cls, active, index, cls);
        keep(a);
        scheduler->mount(a);
    };
    place("QueenAgent", true, 1);
    place("AntAgent", true, 2);
    place("FoodAgent", false, 0);
    place("Light", true, 0);
    scheduler->startUp(); // these four are now active or passive
    // No cycle follows these two, so they stay in the added list and the counts must look there
    // too: the two ants are one active and one added. The light and the food fall under none of
    // the five counts.
    place("AntAgent", true, 3);
    place("EggAgent", true, 0);
    int q, a, c, l, e;
    scheduler->countActiveAgents(q, a, c, l, e);
    EXPECT_EQ((std::vector<int>{q, a, c, l, e}), (std::vector<int>{1, 2, 0, 0, 1}));
    EXPECT_EQ(scheduler->countAntsAndQueens(), 3);
    EXPECT_EQ(scheduler->countAgentsFromClass("FoodAgent"), 1);
    EXPECT_EQ(scheduler->countAgentsFromClass("QueenAgent"), 1);
    EXPECT_EQ(scheduler->agentWithIndex(2)->myClass(), "AntAgent");
    EXPECT_EQ(scheduler->agentWithIndex(3), owned[4]); // still in the added list
    EXPECT_EQ(scheduler->agentWithIndex(7), nullptr);
    // the_Species is global and would otherwise stay set for later tests.
    the_Species.reset();
}

} // namespace
} // namespace volmi
