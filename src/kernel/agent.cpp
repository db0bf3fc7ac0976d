/*
 * Runs the cycle by which an agent senses, chooses, carries out and learns its tasks, and writes
 * and restores its saved state. performAction counts the age, then either uses up a cycle of
 * waiting or perceives the place, triggers the idle tasks and schedules one. Idle tasks lie in the
 * dictionary and the running one in currentTask; starting or stopping a task moves the pointer,
 * and with it the ownership, from one to the other. The sensing tables hold plain pointers to
 * tasks, so code that deletes or adds a task must clear sensingPlanned_.
 */
#include "kernel/agent.h"

#include "colony/species/species.h"
#include "foundations/number_format.h"
#include "foundations/random.h"
#include "foundations/text_utils.h"
#include "kernel/places/agents_place.h"
#include "kernel/scheduler.h"
#include "kernel/simulation.h"

#include <algorithm>
#include <utility>

namespace volmi {

namespace {

const TKey defaultTask("default");

// Skips a task record that belongs to no task of the agent, up to and
// including its "end" line, so that the rest of the file stays aligned.
bool skipTaskRecord(LineReader& in) {
    std::string line;
    while (in.readLine(line))
        if (lowerCase(firstWord(trimBlanks(line))) == "end")
            return true;
    return false;
}

// A record for a task that the agent lacks is read past rather than refused; it fails only if the
// file ends before its "end" line.
bool readTaskRecord(Task* task, LineReader& in) {
    return task ? task->fileIn(in) : skipTaskRecord(in);
}

} // namespace

// ---- Agent ----

void Agent::init() {
    place = nullptr;
    // The identity comes first because later steps depend on it: TKernelAgent::init asks the
    // species for the tasks of myClass().
    initializeIdentity();
    initializePersonalStimuli();
    time = 0;
}

void Agent::initializePersonalStimuli() {
    personalStimuli.clear();
}

void Agent::fileOut(std::ostream& out) {
    putLine(out, "Class " + myClass());
    putLine(out, "Age " + Si(time));
    // An agent without a place writes 0 and 0, and fileIn takes x = 0 as the sign of a carried
    // agent.
    putLine(out, "Position.x " + Si(place ? place->x() : 0));
    putLine(out, "Position.y " + Si(place ? place->y() : 0));
}

bool Agent::fileIn(LineReader& in, bool setInPlace) {
    std::string ageLine, xLine, yLine;
    if (!in.readLine(ageLine) || !in.readLine(xLine) || !in.readLine(yLine))
        return false;
    time = ivalue(lastWord(ageLine));
    const int x = ivalue(lastWord(xLine));
    const int y = ivalue(lastWord(yLine));
    // x = 0: a carried agent, which its carrier holds.
    if (x == 0)
        return true;
    if (!setInPlace) {
        The_Scheduler->mount(this);
        return true;
    }
    // A position on a wall, or outside the nest (which the grid refuses, leaving
    // the agent with its reader), cannot be honoured.
    if (!The_Simulation || The_Simulation->obsValue(x, y))
        return false;
    return The_Simulation->addAgentAt(this, x, y);
}

// ---- TKernelAgent ----

TKernelAgent::~TKernelAgent() {
    // Two steps, because the running task has been taken out of the dictionary and deleteTasks
    // does not reach it.
    deleteTasks();
    delete currentTask;
}

void TKernelAgent::deleteTasks() {
    if (!tasks)
        return;
    for (const auto& assoc : *tasks)
        delete assoc.value;
    tasks.reset();
}

void TKernelAgent::init() {
    Agent::init();
    initializeInternalStimuli();
    currentActivationLevel = 1.0;
    initializeTasks();
    currentTask = nullptr;
    lastTask = beforeLastTask = defaultTask;
    wait = 0;
}

void TKernelAgent::initializeInternalStimuli() {
    internalStimuli.clear();
    initDefaultStimulus();
    internalStimuli.push_back(DefaultStimulus->copy());
    externalStimuli.clear();
}

void TKernelAgent::initializeTasks() {
    // Deletes the old tasks before the species' copies replace them. Without a species, or without
    // tasks for the class, the agent is left with no dictionary, which the other methods test for.
    deleteTasks();
    if (auto copied = the_Species ? the_Species->copyTasksFor(myClass()) : nullptr)
        tasks = std::move(*copied);
    const double forgetting = the_Species ? the_Species->giveValFor(myClass(), "forgetting") : 0;
    forgetting_ = static_cast<float>(std::clamp(forgetting, 0.0, 1.0));
    // Drawn only when the species asks for it, so that a species without
    // the variable draws what it always drew.
    const double spread = the_Species ? the_Species->giveValFor(myClass(), "thresholdSpread") : 0;
    // With the cap of 2 the factor 1 + 2 (r - 0.5) runs from 0 to 1.998, so a positive threshold
    // cannot become negative.
    if (spread > 0 && tasks)
        spreadLearningThresholds(std::min(spread, 2.0));
    // The tables may still point to the tasks just deleted, so they must be rebuilt before the
    // next use.
    sensingPlanned_ = false;
}

void TKernelAgent::spreadLearningThresholds(double spread) {
    for (const auto& assoc : *tasks) {
        Task& task = *assoc.value;
        // A task that does not learn keeps the species' threshold and uses up no random number.
        if (task.weightIncrement <= 0)
            continue;
        const double r = static_cast<double>(Random(1000)) / 1000;
        // For a threshold of 200, a spread of 0.5 and r = 0.2, the factor is 1 + 0.5 x (-0.3) =
        // 0.85 and the agent's threshold 170.
        const double drawn = task.initialThreshold * (1 + spread * (r - 0.5));
        const double rounded = static_cast<double>(roundHalfEven(drawn * 1000)) / 1000;
        task.initialThreshold = task.threshold = static_cast<float>(rounded);
    }
}

void TKernelAgent::addTask(std::unique_ptr<Task> task) {
    if (!tasks)
        tasks.emplace();
    // An idle task of the same name is replaced, and must be deleted here because the dictionary
    // entry is about to be overwritten.
    delete tasks->atKey(task->name);
    // Copied beforehand, since the arguments of a call may be evaluated in any order: release()
    // could empty the pointer before task->name was read.
    const TKey name = task->name;
    tasks->atKeyPut(name, task.release());
    sensingPlanned_ = false;
}

void TKernelAgent::addNamesRead(std::vector<NameId>&) const {}

void TKernelAgent::planSensing() {
    sensedNames_.clear();
    taskByName_.clear();
    // Takes in the running task as well as the idle ones, so the tables stay valid when a task
    // merely starts or stops.
    forEachTask([this](Task& task) {
        const auto id = static_cast<std::size_t>(nameIdOf(task.name));
        sensedNames_.push_back(static_cast<NameId>(id));
        // The table is indexed by name number and grows as needed: number 7 in a table of 3
        // entries makes it 8 long, with null for the names that have no task.
        if (taskByName_.size() <= id)
            taskByName_.resize(id + 1, nullptr);
        taskByName_[id] = &task;
    });
    internalTriggers_.clear();
    for (const auto& stimulus : internalStimuli) {
        const auto id = static_cast<std::size_t>(stimulus->id);
        if (Task* task = id < taskByName_.size() ? taskByName_[id] : nullptr)
            internalTriggers_.push_back({stimulus.get(), task});
    }
    // Remembered so that triggerInternal notices a stimulus added since.
    internalStimuliPlanned_ = internalStimuli.size();
    addNamesRead(sensedNames_);
    // Tasks and addNamesRead may give the same name; sorting brings equal numbers together so that
    // unique can drop them: 5, 2, 5 becomes 2, 5.
    std::sort(sensedNames_.begin(), sensedNames_.end());
    sensedNames_.erase(std::unique(sensedNames_.begin(), sensedNames_.end()), sensedNames_.end());
    sensingPlanned_ = true;
}

void TKernelAgent::changeExternalToInternal(const TKey& a_Name) {
    for (auto it = personalStimuli.begin(); it != personalStimuli.end(); ++it) {
        if ((*it)->name == a_Name) {
            // Moves the first stimulus of that name only, and returns at once because erase
            // invalidates the iterator. The longer internal list makes triggerInternal plan again.
            internalStimuli.push_back(std::move(*it));
            personalStimuli.erase(it);
            return;
        }
    }
}

void TKernelAgent::performAction() {
    // The age also grows in cycles spent waiting.
    ++time;
    readEnvironment();
}

void TKernelAgent::readEnvironment() {
    // A wait of 2 skips sensing and scheduling for two cycles; the agent acts again in the third.
    if (wait > 0) {
        --wait;
        return;
    }
    collectStimuli();
    triggerTasks();
    schedule();
}

void TKernelAgent::collectStimuli() {
    if (!sensingPlanned_)
        planSensing();
    if (place)
        place->perceiveNamed(sensedNames_, externalStimuli);
    else
        externalStimuli.clear();
}

void TKernelAgent::runAgentPrimitive(const TPrimitive&, int&, int, int) {}

float TKernelAgent::readIntensityOf(NameId id) const {
    for (const Perceived& perceived : externalStimuli)
        if (perceived.id == id)
            return perceived.intensity;
    return 0;
}

float TKernelAgent::currentActivityLevel() const {
    // With no running task the level is 0, so a candidate then needs only an activation above 0.
    return currentTask ? currentTask->activityLevel : 0;
}

void TKernelAgent::triggerTasks() {
    triggerPerceived(noName);
    triggerInternal();
}

// The current task is the one task that is not idle.
Task* TKernelAgent::idleTaskNamed(NameId id) {
    if (!sensingPlanned_)
        planSensing();
    const auto at = static_cast<std::size_t>(id);
    Task* task = at < taskByName_.size() ? taskByName_[at] : nullptr;
    // The running task is answered as null, like an unknown name, so perception does not trigger
    // it again.
    return task == currentTask ? nullptr : task;
}

void TKernelAgent::triggerTaskNamed(NameId id, float intensity) {
    if (Task* task = idleTaskNamed(id))
        task->trigger(intensity);
}

void TKernelAgent::triggerPerceived(NameId except) {
    for (const Perceived& perceived : externalStimuli)
        if (perceived.id != except)
            triggerTaskNamed(perceived.id, perceived.intensity);
}

void TKernelAgent::triggerInternal() {
    if (!sensingPlanned_ || internalStimuliPlanned_ != internalStimuli.size())
        planSensing();
    for (const InternalTrigger& each : internalTriggers_)
        if (each.task != currentTask)
            each.task->triggerWithStimulus(*each.stimulus);
}

// A candidate stronger than the running task takes over. Otherwise the running task loses some
// activity and either goes on or is stopped, after which the choice is made once more.
void TKernelAgent::schedule() {
    Task* activable = selectNextActivableTask();
    if (!activable)
        decreaseCurrentTask(activable);
    if (activable)
        executeTask(activable);
}

Task* TKernelAgent::selectNextActivableTask() {
    if (!tasks)
        return nullptr;
    // The strongest candidate, the earliest in dictionary order among equals:
    // what the first place of a list sorted by decreasing activation holds,
    // found in one pass without building the list. Every other task's
    // activation goes back to 0 in the same pass, once it has been weighed.
    Task* selected = nullptr;
    const float running = currentActivityLevel();
    for (Task* task : tasks->values()) {
        const bool candidate = task->isActivable() && running < task->activationLevel;
        // With a running level of 3 and activations 5, 8 and 8, the first 8 wins: 5 is reset when
        // overtaken, and the second 8 is not strictly greater. The winner keeps its activation,
        // which executeTask needs.
        if (candidate && (!selected || task->activationLevel > selected->activationLevel)) {
            if (selected)
                selected->activationLevel = 0;
            selected = task;
        } else {
            task->activationLevel = 0;
        }
    }
    return selected;
}

void TKernelAgent::decreaseCurrentTask(Task*& activable) {
    if (!currentTask)
        return;
    currentTask->decrementActivityLevel();
    if (currentTask->isActive()) {
        activable = currentTask;
        return;
    }
    stopCurrentTask();
    // The new choice weighs the stopped task too, now back in the dictionary, against a running
    // level of 0.
    activable = selectNextActivableTask();
}

void TKernelAgent::executeTask(Task* a_Task) {
    const TKey& name = a_Task->name;
    // The running task, the usual case, is settled before its name, which
    // lastTask mostly holds, is compared in full.
    if (a_Task != currentTask && name != lastTask && name != defaultTask) {
        // Tasks A, default, B leave B in lastTask and A in beforeLastTask; A, default, A changes
        // nothing the second time.
        beforeLastTask = lastTask;
        lastTask = name;
    }
    if (a_Task == currentTask) {
        a_Task->continueOn(*this);
        return;
    }
    if (myIndex() != 0 && updateTasksDisplay)
        updateTasksDisplay(myIndex(), name);
    // Must come before currentActivationLevel is set below: stopping learns from the old task's
    // level and then clears it.
    if (currentTask)
        stopCurrentTask();
    tasks->removeValue(a_Task);
    currentActivationLevel = a_Task->activationLevel;
    currentTask = a_Task;
    // The new task is already out of the dictionary, so only the others become easier to start,
    // including the one just stopped. A thresholdDecrement of 5 lowers a threshold by 0.5.
    for (Task* task : tasks->values())
        task->decrementThresholdBy(0.1f * task->thresholdDecrement);
    if (forgetting_ > 0 && name != defaultTask)
        forgetIdleTasks();
    a_Task->activateOn(*this);
}

void TKernelAgent::forgetIdleTasks() {
    const TIdentityDictionary<Task>* naive =
        the_Species ? the_Species->classTasks.atKey(TKey(myClass())) : nullptr;
    if (!naive)
        return;
    for (const auto& assoc : *tasks) {
        Task& task = *assoc.value;
        const Task* first = naive->atKey(task.name);
        if (task.weightIncrement <= 0 || !first || task.weight <= first->weight)
            continue;
        // With a species weight of 2, an own weight of 6 and forgetting_ at 0.25, the result is 2
        // + 4 x 0.75 = 5. As forgetting_ stays within 0 to 1, the weight never falls below the
        // species' value.
        task.weight = first->weight + (task.weight - first->weight) * (1 - forgetting_);
    }
}

// Needs a running task, which both callers check. Learning follows the share of the drive used up:
// started at 10 and stopped at 4, the ratio is 0.6, so a weightIncrement of 0.5 adds 0.3.
void TKernelAgent::stopCurrentTask() {
    Task* task = currentTask;
    if (!tasks)
        tasks.emplace();
    tasks->atKeyPut(task->name, task);
    // A task restored with an activation of 0 has no measurable use of its
    // drive: it stops without learning.
    const double ratio =
        currentActivationLevel == 0
            ? 0.0
            : (currentActivationLevel - task->activityLevel) / currentActivationLevel;
    task->incrementWeightBy(static_cast<float>(task->weightIncrement * ratio));
    task->incrementThresholdBy(static_cast<float>(task->thresholdIncrement * ratio));
    task->deActivateOn(*this);
    currentTask = nullptr;
    currentActivationLevel = 0;
}

void TKernelAgent::runPrimitive(const TPrimitive& prim, int& execMark) {
    // With iterFlag the mark stays put while the primitive goes on and moves by 1 when it has
    // finished; without it, the steps are 1 and 100.
    const int cont = prim.iterFlag ? 0 : 1;
    const int stop = prim.iterFlag ? 1 : 100;
    runAgentPrimitive(prim, execMark, stop, cont);
}

// Swaps tasks without learning, threshold changes or activation, as restoring a state requires. If
// the name is unknown, the old task becomes idle and none is running.
void TKernelAgent::setCurrentTask(const TKey& a_name) {
    if (currentTask && currentTask->name == a_name)
        return;
    if (!tasks)
        return;
    if (currentTask)
        tasks->atKeyPut(currentTask->name, currentTask);
    currentTask = tasks->atKey(a_name);
    if (currentTask)
        tasks->removeKey(a_name);
}

std::string TKernelAgent::giveLastTask() {
    // Reading resets the name, so a second call answers "default" until another task begins.
    return std::exchange(lastTask, defaultTask).str();
}

std::string TKernelAgent::giveBeforeLastTask() {
    return std::exchange(beforeLastTask, defaultTask).str();
}

// fileIn reads in this same order, so a change here needs the same change there.
void TKernelAgent::fileOut(std::ostream& out) {
    Agent::fileOut(out);
    putLine(out, currentTask ? "CURRENTTASK" : "NOCURRENTTASK");
    if (currentTask)
        currentTask->fileOut(out, false);
    if (tasks)
        for (const auto& assoc : *tasks)
            assoc.value->fileOut(out, false);
    putLine(out, "ENDTASKS");
    putLine(out, "ActivationLevel " + fixed53(currentActivationLevel));
    putLine(out, "Wait " + Si(wait));
}

bool TKernelAgent::fileIn(LineReader& in, bool setInPlace) {
    if (!Agent::fileIn(in, setInPlace))
        return false;
    std::string line;
    if (!in.readLine(line))
        return false;
    if (line == "CURRENTTASK") {
        std::string taskLine;
        if (!in.readLine(taskLine))
            return false;
        const TKey taskName = lastWord(taskLine);
        setCurrentTask(taskName);
        // Null when the agent has no such task; its record is then skipped and reading goes on.
        Task* current = currentTask && currentTask->name == taskName ? currentTask : nullptr;
        if (!readTaskRecord(current, in))
            return false;
    }
    while (true) {
        if (!in.readLine(line))
            return false;
        const TKey taskName = lastWord(line);
        if (taskName == TKey("ENDTASKS"))
            break;
        Task* task = tasks ? tasks->atKey(taskName) : nullptr;
        if (!readTaskRecord(task, in))
            return false;
        // The idle tasks take the order of the file: starting and stopping
        // tasks reorders them during a run, and a reloaded agent must go on
        // as the saved one would.
        if (task) {
            tasks->removeKey(taskName);
            tasks->atKeyPut(taskName, task);
        }
    }
    std::string activationLine, waitLine;
    if (!in.readLine(activationLine) || !in.readLine(waitLine))
        return false;
    currentActivationLevel = rvalue(lastWord(activationLine));
    // A negative number would turn into a huge unsigned wait, so it is raised to 0.
    wait = static_cast<unsigned>(std::max<std::int32_t>(0, ivalue(lastWord(waitLine))));
    return true;
}

} // namespace volmi
