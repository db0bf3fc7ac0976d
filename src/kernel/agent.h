#pragma once
// Agent: the root of everything that lies in the nest (age, place, emitted
// stimuli, identity). TKernelAgent adds the task-selection cycle: sensing,
// triggering, selection against thresholds and the running task's activity,
// execution of one primitive per cycle, and learning.
#include "foundations/collections.h"
#include "foundations/text_file.h"
#include "foundations/tkey.h"
#include "kernel/tasks/stimulus.h"
#include "kernel/tasks/task.h"

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace volmi {

class AgentsPlace;

// What finds an agent on a place and what it looks like.
struct TIdentity {
    TKey myType;         // "ant", "queen", "egg", "larva", "cocoon", "food", ...
    std::string myClass; // class name such as "AntAgent", at most 30 characters
    unsigned myImage = 0;
};

class Agent {
public:
    Agent() = default;
    virtual ~Agent() = default;
    Agent(const Agent&) = delete;
    Agent& operator=(const Agent&) = delete;

    // The construction sequence, run once right after the object is made
    // (newAgent), so that the virtual initialisers reach the concrete class.
    virtual void init();

    virtual void initializePersonalStimuli();
    virtual void initializeIdentity() {}
    // Files the agent's stimuli at its place, or withdraws them.
    virtual void propagateStimuli() {}
    virtual void dePropagateStimuli() {}
    virtual bool isActive() { return false; }
    // One cycle of being carried by another agent; most agents do nothing.
    virtual void fadeWhileCarried() {}
    // Located agents also move themselves between the places' lists.
    virtual void setPlace(AgentsPlace* aPlace) { place = aPlace; }
    virtual void display() {}
    virtual int myIndex() const { return 0; }
    virtual void fileOut(std::ostream& out);
    // Reads the record after its "Class" line; answers false when the file
    // ended before the record did.
    virtual bool fileIn(LineReader& in, bool setInPlace);

    // One cycle of the agent; agents without behaviour do nothing.
    virtual void performAction() {}

    const std::string& myClass() const { return identity.myClass; }
    const TKey& myType() const { return identity.myType; }

    long time = 0;
    AgentsPlace* place = nullptr;
    StimulusList personalStimuli;
    TIdentity identity;
};

class TKernelAgent : public Agent {
public:
    ~TKernelAgent() override;

    void init() override;
    bool isActive() override { return true; }
    void fileOut(std::ostream& out) override;
    bool fileIn(LineReader& in, bool setInPlace) override;

    virtual void initializeInternalStimuli();
    virtual void initializeTasks();
    // Gives the agent a task of its own, idle, after those it has.
    void addTask(std::unique_ptr<Task> task);
    void performAction() override;
    virtual void readEnvironment();
    // Perceives at its place the names it can use (externalStimuli).
    virtual void collectStimuli();
    // Triggers the idle tasks named after what was perceived, then after the
    // internal stimuli: of two stimuli of one name, the later one counts.
    virtual void triggerTasks();
    // Carries out one primitive; `stop` and `cont` are the steps to add to
    // execMark when the primitive has finished or wants to go on.
    virtual void runAgentPrimitive(const TPrimitive& prim, int& execMark, int stop, int cont);

    void changeExternalToInternal(const TKey& a_Name);
    // What the latest sensing perceived of that name; 0 when nothing.
    float readIntensityOf(NameId id) const;
    float readIntensityOf(const TKey& a_Symbol) const {
        return readIntensityOf(nameIdOf(a_Symbol));
    }
    float currentActivityLevel() const;
    void schedule();
    Task* selectNextActivableTask();
    void decreaseCurrentTask(Task*& activable);
    void executeTask(Task* a_Task);
    void stopCurrentTask();
    void runPrimitive(const TPrimitive& prim, int& execMark);
    virtual void waitCycles(unsigned aNumberOfCycles) { wait = aNumberOfCycles; }
    void setCurrentTask(const TKey& a_name);
    std::string giveLastTask();
    std::string giveBeforeLastTask();

    // Idle tasks by name, owned; none when the species gives the class none.
    // Held in the agent itself, beside the current task: the selection walks
    // it every cycle.
    std::optional<TIdentityDictionary<Task>> tasks;
    Task* currentTask = nullptr; // owned
    StimulusList internalStimuli;
    // What the latest sensing perceived: the names that the agent can use and
    // that reach its place, with their values there.
    std::vector<Perceived> externalStimuli;
    double currentActivationLevel = 1.0;
    unsigned wait = 0;

protected:
    // Adds the names that the class reads from what it perceives, besides
    // those of its tasks: an agent perceives no other name.
    virtual void addNamesRead(std::vector<NameId>& names) const;
    Task* idleTaskNamed(NameId id);
    // Triggers the idle task of that name, if there is one.
    void triggerTaskNamed(NameId id, float intensity);
    // Triggers with what was perceived, leaving out the name `except`.
    void triggerPerceived(NameId except);
    void triggerInternal();
    // The agent's tasks, idle or current.
    template <class Visit> void forEachTask(Visit visit) const {
        if (tasks)
            for (const auto& assoc : *tasks)
                visit(*assoc.value);
        if (currentTask)
            visit(*currentTask);
    }

private:
    void deleteTasks();
    // When the class forgets, as a task other than the idle task starts:
    // every idle task that learns loses the share `forgetting_` of what its
    // weight gained above the species' weight for it.
    void forgetIdleTasks();
    // When the class has a threshold spread S (within 0 to 2): every task
    // that learns gets this agent's own first threshold, the species' T
    // times 1 + S (r - 0.5) for r drawn uniformly from 0 to 0.999, to three
    // decimals, as a state file writes it.
    void spreadLearningThresholds(double spread);
    // The names to perceive and the task of each name, made again whenever
    // the tasks change.
    void planSensing();

    bool sensingPlanned_ = false;
    // The class variable "forgetting", held within 0 to 1 (0 when the species
    // has none).
    float forgetting_ = 0;
    std::vector<NameId> sensedNames_;
    std::vector<Task*> taskByName_; // by name number, idle or current
    // An internal stimulus and the task of its name, idle or current.
    struct InternalTrigger {
        Stimulus* stimulus;
        Task* task;
    };
    // The internal stimuli that have a task, in their order, so that
    // triggering reads a stimulus and its task side by side instead of the
    // stimulus's name first (each is an object of its own, far apart in a
    // large colony).
    std::vector<InternalTrigger> internalTriggers_;
    std::size_t internalStimuliPlanned_ = 0; // how many there were

public:
    // The latest two tasks begun other than the idle task, each handed out
    // once (giveLastTask). Last in the object, after what every cycle reads:
    // they change only when a task begins.
    TKey lastTask = "default";
    TKey beforeLastTask = "default";
};

// Makes an agent and runs its construction sequence. The caller owns it until
// it is put on a place.
template <class T, class... Args> T* newAgent(Args&&... args) {
    T* agent = new T(std::forward<Args>(args)...);
    agent->init();
    return agent;
}

} // namespace volmi
