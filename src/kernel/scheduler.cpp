/*
 * Runs one simulation cycle per startUp call and keeps the agent lists, periodic actions and
 * population counts. Agents enter through addedAgents and leave through killedAgents, so mounting
 * or killing one leaves the active list alone until its turn in the cycle. A cycle advances the
 * clock, destroys the agents killed earlier, lets the active ones act, files the new ones as
 * active or passive, then fires the due actions. The demography and task hooks come last, and only
 * after a change that concerns them.
 */
#include "kernel/scheduler.h"

#include "colony/species/species.h"
#include "foundations/trace.h"
#include "kernel/agent.h"
#include "kernel/places/agents_place.h"
#include "kernel/global_time.h"

#include <algorithm>

namespace volmi {

Scheduler* The_Scheduler = nullptr;
T_displayProc updateTasksDisplay;
T_displayProc displayMessageProc;
T_actionProc updateDemographyProc;
T_historyProc saveHistory;

namespace {

bool hasIndex(const Agent* agent) { return agent->myIndex() != 0; }

} // namespace

Scheduler::Scheduler() { globalTime = 0; }

// Empties the lists without destroying any agent and keeps the installed actions. Resetting the
// clock also makes a runDueActions loop in progress stop.
void Scheduler::reInit() {
    activeAgents.DeleteAll();
    killedAgents.DeleteAll();
    passiveAgents.DeleteAll();
    addedAgents.DeleteAll();
    globalTime = 0;
    lineageNumber = 1;
    movingAgentIndex = 1;
}

void Scheduler::startUp() {
    bool updateDemography = false;
    bool updateTasks = false;
    ++globalTime;
    if (!killedAgents.empty()) eraseAgents(updateDemography, updateTasks);
    activeSchedule();
    if (!addedAgents.empty()) addAgents(updateDemography, updateTasks);
    runDueActions();
    if (updateDemography && updateDemographyProc) updateDemographyProc();
    if (updateTasks && updateTasksDisplay) updateTasksDisplay(0, "");
}

void Scheduler::eraseAgents(bool& updateDemography, bool& updateTasks) {
    // Destroying an agent may destroy the agents it carries, which forget()
    // takes out of this list as well; so the list is walked from its front.
    erasing_ = killedAgents;
    // Emptied before the first destruction, so an agent unmounted by a destructor is queued for
    // the next cycle.
    killedAgents.DeleteAll();
    while (!erasing_.empty()) {
        Agent* agent = erasing_.At(0);
        while (erasing_.contains(agent)) erasing_.Delete(agent); // destroyed once
        if (activeAgents.contains(agent)) {
            activeAgents.Delete(agent);
            updateDemography = true;
            if (hasIndex(agent)) updateTasks = true;
        } else if (passiveAgents.contains(agent)) {
            passiveAgents.Delete(agent);
        } else {
            // Reached by an agent mounted after the last addAgents, for example by a periodic
            // action, and killed before it was filed.
            addedAgents.Delete(agent);
        }
        delete agent;
    }
}

// Removes repeated entries too. It can shorten the active list, so it must not be called while
// activeSchedule walks that list by index.
void Scheduler::forget(Agent* an_agent_Ptr) {
    for (TNewCollection<Agent>* list :
         {&activeAgents, &killedAgents, &passiveAgents, &addedAgents, &erasing_})
        while (list->contains(an_agent_Ptr)) list->Delete(an_agent_Ptr);
}

// An agent still listed by its place is only taken off the lists, because deleting it here would
// leave the place to destroy it a second time.
void Scheduler::disposeOfKilledAgents() {
    while (!killedAgents.empty()) {
        Agent* agent = killedAgents.At(0);
        const bool onItsPlace = agent->place && agent->place->agents.contains(agent);
        forget(agent);
        if (!onItsPlace) delete agent; // otherwise its place destroys it
    }
}

void Scheduler::activeSchedule() {
    // Agents created or killed during the pass go to the other lists, so the
    // active list keeps its length while it is walked.
    const int count = activeAgents.Count();
    // An agent killed earlier in this pass is still called, since unMount only queues it.
    for (int i = 0; i < count; ++i) activeAgents.At(i)->performAction();
}

void Scheduler::addAgents(bool& updateDemography, bool& updateTasks) {
    for (Agent* agent : addedAgents) {
        if (agent->isActive()) {
            activeAgents.Insert(agent);
            updateDemography = true;
            if (hasIndex(agent)) updateTasks = true;
        } else {
            passiveAgents.Insert(agent);
        }
    }
    addedAgents.DeleteAll();
}

// An action fires when the cycle is a multiple of its interval: interval 5 fires at cycles 5, 10
// and so on. Table order is firing order.
void Scheduler::runDueActions() {
    const long cycle = globalTime;
    for (int i = 0; i < actionsNumber; ++i) {
        // An action that restarted the clock (the next run of a series) ends
        // the cycle: the actions due at the finished run's last cycle would
        // otherwise fire at the start of the new run.
        if (globalTime != cycle) return;
        if (globalTime % actions[i].interval != 0) continue;
        runningAction_ = i;
        runAction(actions[i]);
    }
    runningAction_ = -1;
}

void Scheduler::runAction(const TSchedulerAction& action) {
    if (displayMessageProc) displayMessageProc(0, action.name);
    if (action.action) action.action();
}

// With action 0 running at cycle 100 and later intervals of 50 and 30, only the first of those two
// is named, as 100 % 30 is 10.
std::vector<std::string> Scheduler::actionsStillDue() const {
    std::vector<std::string> names;
    if (runningAction_ < 0) return names;
    for (int i = runningAction_ + 1; i < actionsNumber; ++i)
        if (globalTime % actions[i].interval == 0) names.push_back(actions[i].name);
    return names;
}

// Ignores the interval, and does nothing for an unknown name.
void Scheduler::runAction(const std::string& name) {
    for (int i = 0; i < actionsNumber; ++i)
        if (actions[i].name == name) return runAction(actions[i]);
}

// Each rotation moves one action forward and shifts those between back by one, keeping their
// order. For A, B, C, D and the names D, B, the table becomes D, A, B, C, then D, B, A, C. Names
// not installed are skipped.
void Scheduler::orderActions(const std::vector<std::string>& names) {
    int next = 0;
    for (const std::string& name : names)
        for (int i = next; i < actionsNumber; ++i)
            if (actions[i].name == name) {
                std::rotate(actions + next, actions + i, actions + i + 1);
                ++next;
                break;
            }
}

// Agents dropped from the lists are not destroyed, and killedAgents stays as it is.
void Scheduler::replaceLists(const std::vector<Agent*>& active, const std::vector<Agent*>& passive,
                             const std::vector<Agent*>& added) {
    auto fill = [](TNewCollection<Agent>& list, const std::vector<Agent*>& agents) {
        list.DeleteAll();
        for (Agent* agent : agents) list.Insert(agent);
    };
    fill(activeAgents, active);
    fill(passiveAgents, passive);
    fill(addedAgents, added);
}

void Scheduler::installAction(long i, const std::string& n, T_actionProc proc) {
    // Cut before the comparison below, so installing the same long name again finds its stored
    // form.
    const std::string name = n.substr(0, 80);
    // Intervals below 1 would make the remainder meaningless: such an action
    // is refused and never fires.
    if (i < 1) {
        debug("Action " + name + " refused: its interval " + std::to_string(i) +
              " is below 1 cycle.");
        return;
    }
    // Searched before the capacity check, so a known action can change its interval even when the
    // table is full. Its first procedure stays.
    for (int k = 0; k < actionsNumber; ++k) {
        if (actions[k].name == name) {
            actions[k].interval = i;
            return;
        }
    }
    if (actionsNumber == maxActions) {
        debug("Action " + name + " refused: the scheduler already holds " +
              std::to_string(maxActions) + " periodic actions.");
        return;
    }
    actions[actionsNumber++] = TSchedulerAction{i, std::move(proc), name};
}

// Includes agents still waiting in addedAgents, and killed ones until they are erased. All counts
// are 0 without a species.
void Scheduler::countActiveAgents(int& q, int& a, int& c, int& l, int& e) const {
    q = a = c = l = e = 0;
    if (!the_Species) return;
    const TSpecies& species = *the_Species;
    auto count = [&](const TNewCollection<Agent>& list) {
        for (const Agent* agent : list) {
            const std::string& cls = agent->myClass();
            if (cls == species.queenClass.str())
                ++q;
            else if (cls == species.antClass.str())
                ++a;
            else if (cls == species.cocoonClass.str())
                ++c;
            else if (cls == species.larvaClass.str())
                ++l;
            else if (cls == species.eggClass.str())
                ++e;
        }
    };
    count(addedAgents);
    count(activeAgents);
}

int Scheduler::countAntsAndQueens() const {
    int q, a, c, l, e;
    countActiveAgents(q, a, c, l, e);
    return q + a;
}

int Scheduler::countAgentsFromClass(const std::string& aClass) const {
    auto count = [&](const TNewCollection<Agent>& list) {
        int n = 0;
        for (const Agent* agent : list)
            if (agent->myClass() == aClass) ++n;
        return n;
    };
    // Food is looked up among the passive agents alone, so a newly mounted one counts only after
    // addAgents has filed it.
    if (aClass == "FoodAgent") return count(passiveAgents);
    return count(addedAgents) + count(activeAgents);
}

// Passive agents are not searched.
Agent* Scheduler::agentWithIndex(unsigned index) const {
    auto withIndex = [&](const Agent* agent) {
        return agent->myIndex() == static_cast<int>(index);
    };
    if (Agent* agent = activeAgents.FirstThat(withIndex)) return agent;
    return addedAgents.FirstThat(withIndex);
}

void Scheduler::updateAllIdentities() {
    for (Agent* agent : addedAgents) agent->initializeIdentity();
    for (Agent* agent : activeAgents) agent->initializeIdentity();
    for (Agent* agent : passiveAgents) agent->initializeIdentity();
}

} // namespace volmi
