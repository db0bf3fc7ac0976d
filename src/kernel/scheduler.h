#pragma once
// The clock of a running simulation: four agent lists that own nothing, the
// cycle, the periodic actions, the population counts and two running numbers.
#include "foundations/collections.h"

#include <functional>
#include <string>
#include <vector>

namespace volmi {

class Agent;

using T_actionProc = std::function<void()>;
using T_displayProc = std::function<void(unsigned index, const std::string& name)>;
using T_historyProc = std::function<void(const std::string& s)>;

struct TSchedulerAction {
    long interval = 0;
    T_actionProc action;
    std::string name; // at most 80 characters
};

class Scheduler {
public:
    static constexpr int maxActions = 5;
    // The highest moving-agent index: far more moving agents than a run can
    // create, and few enough columns for a per-agent record when a damaged
    // situation file gives an index this high.
    static constexpr int maxMovingAgentIndex = 10'000'000;

    Scheduler();
    ~Scheduler() = default;

    void reInit();
    void startUp();
    void mount(Agent* an_agent_Ptr) { addedAgents.Insert(an_agent_Ptr); }
    void unMount(Agent* an_agent_Ptr) { killedAgents.Insert(an_agent_Ptr); }
    // Takes an agent out of every list, for an agent about to be destroyed by
    // its owner (a carrier's carried agents), so that no list ever holds a
    // destroyed agent.
    void forget(Agent* an_agent_Ptr);
    // Destroys the agents killed in the current cycle that no place holds any
    // more, when the simulation is emptied or destroyed before the next cycle
    // would have done it.
    void disposeOfKilledAgents();
    // Same name: only the interval changes. An interval below 1 or a sixth
    // name is refused with a trace line.
    void installAction(long i, const std::string& n, T_actionProc proc);
    void countActiveAgents(int& q, int& a, int& c, int& l, int& e) const;
    int countAntsAndQueens() const;
    int countAgentsFromClass(const std::string& aClass) const;
    Agent* agentWithIndex(unsigned index) const;
    void updateAllIdentities();

    // For a run that goes on from a snapshot taken by a periodic action: the
    // names of the actions installed after the one running now that are due
    // in this cycle (none between actions), and running one by its name.
    std::vector<std::string> actionsStillDue() const;
    void runAction(const std::string& name);
    // Puts the named actions first, in the order given, the others after
    // them as they were: the order in which a run installed its actions,
    // which the agents of a snapshot install in another.
    void orderActions(const std::vector<std::string>& names);
    // Replaces the contents of the lists, for agents that go on in the order
    // they had when their snapshot was taken.
    void replaceLists(const std::vector<Agent*>& active, const std::vector<Agent*>& passive,
                      const std::vector<Agent*>& added);

    TNewCollection<Agent> activeAgents{100};
    TNewCollection<Agent> killedAgents{10};
    TNewCollection<Agent> passiveAgents{100};
    TNewCollection<Agent> addedAgents{100};
    int actionsNumber = 0;
    TSchedulerAction actions[maxActions];
    int lineageNumber = 1;
    // The index the next moving agent takes; indices handed out so far run
    // from 1 to movingAgentIndex - 1.
    int movingAgentIndex = 1;

private:
    // The killed agents being destroyed at the start of a cycle.
    TNewCollection<Agent> erasing_;
    // The periodic action running now; -1 between actions.
    int runningAction_ = -1;

    void eraseAgents(bool& updateDemography, bool& updateTasks);
    void activeSchedule();
    void addAgents(bool& updateDemography, bool& updateTasks);
    void runDueActions();
    void runAction(const TSchedulerAction& action);
};

extern Scheduler* The_Scheduler;

// Hooks through which the kernel notifies its owners; empty until set.
extern T_displayProc updateTasksDisplay;
extern T_displayProc displayMessageProc;
extern T_actionProc updateDemographyProc;
extern T_historyProc saveHistory;

} // namespace volmi
