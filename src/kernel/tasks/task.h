#pragma once
// A behaviour of an agent: the primitives it performs one per cycle, and the
// numbers that decide when it wins the agent's attention and how they learn.
#include "foundations/text_file.h"
#include "foundations/tkey.h"
#include "kernel/tasks/primitive.h"
#include "kernel/tasks/stimulus.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace volmi {

class TKernelAgent;

// What a task does: its primitives, one per cycle, and the primitive run when
// it is interrupted. Every copy of a species' task shares one behaviour, never
// changed once made, instead of copying it into every agent: a colony's
// tasks then take a few cache lines an agent rather than kilobytes.
struct TaskBehaviour {
    std::vector<TPrimitive> primitives;
    std::optional<TPrimitive> interrupt;
};

class Task {
public:
    // A task is refused by the species reader when it has this many
    // primitives or more: the stop step of a "do" primitive would no longer
    // carry the mark past the end.
    static constexpr int maxPrimitives = 100;

    Task(const TKey& a_name, float a_weight, float a_threshold);
    virtual ~Task() = default;

    // Every field, with initialThreshold taken from the current threshold; the
    // copy shares the behaviour.
    std::unique_ptr<Task> copy() const;

    void triggerWithStimulus(Stimulus& a_Stimulus) { trigger(a_Stimulus.intensity()); }
    void trigger(float intensity) { activationLevel = intensity * weight; }
    bool isActivable() const { return activationLevel > threshold; }
    bool isActive() const { return activityLevel > 0; }
    void decrementActivityLevel() {
        activityLevel = std::max(activityLevel - activityLevelDecrement, 0.0f);
    }
    void incrementWeightBy(float x) { weight += x; }
    void incrementThresholdBy(float x) { threshold += x; }
    void decrementThresholdBy(float x) { threshold = std::max(threshold - x, 0.0f); }

    void activateOn(TKernelAgent& agent);
    void continueOn(TKernelAgent& agent);
    void deActivateOn(TKernelAgent& agent);

    // Sorted distinct names taken as arguments by "follow" and "carry".
    std::set<std::string> giveTrackableStimuli() const;

    virtual void display() {}

    // Task record; with `definition` the behaviour block is written too.
    void fileOut(std::ostream& out, bool definition) const;
    void fileOutDefinition(std::ostream& out) const;
    // Reads the record after its "task" line, up to its "end" line.
    bool fileIn(LineReader& in);
    void fileInDefinition(LineReader& in);

    const std::vector<TPrimitive>& primitives() const { return behaviour_->primitives; }
    // The primitive run when the task is interrupted, or null.
    const TPrimitive* interrupt() const {
        return behaviour_->interrupt ? &*behaviour_->interrupt : nullptr;
    }
    int primitiveCount() const { return static_cast<int>(primitives().size()); }
    // Gives this task alone a new behaviour with these primitives, or this
    // interrupt, the rest as it was.
    void setPrimitives(std::vector<TPrimitive> primitives);
    void setInterrupt(std::optional<TPrimitive> interrupt);

    // The numbers that every cycle's selection reads come first, so that they
    // share a cache line.
    float activationLevel = 0;
    float threshold;
    float weight;
    float activityLevel = 0;
    float initialThreshold;
    float thresholdDecrement = 0.5f;
    float weightIncrement = 0.1f;
    float thresholdIncrement = 1.0f;
    float activityLevelDecrement = 1.0f;
    int execMark = 0;
    TKey name;

private:
    std::shared_ptr<const TaskBehaviour> behaviour_;
};

// A number of a task record: its keyword, the field it fills, and whether
// it is a parameter that the species sets rather than the state of a
// running task.
struct TaskNumberLine {
    const char* keyword;
    float Task::*field;
    bool parameter;
};
// The numbers of a task record, in the order they are written.
std::span<const TaskNumberLine> taskNumberLines();

} // namespace volmi
