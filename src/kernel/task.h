#pragma once
// A behaviour of an agent: the primitives it performs one per cycle, and the
// numbers that decide when it wins the agent's attention and how they learn.
#include "foundations/text_file.h"
#include "foundations/tkey.h"
#include "kernel/primitive.h"

#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace volmi {

class Stimulus;
class TKernelAgent;

class Task {
public:
    // A task is refused by the species reader when it has this many
    // primitives or more: the stop step of a "do" primitive would no longer
    // carry the mark past the end.
    static constexpr int maxPrimitives = 100;

    Task(const TKey& a_name, float a_weight, float a_threshold);
    virtual ~Task() = default;

    // Every field, with initialThreshold taken from the current threshold and
    // copies of the primitives.
    std::unique_ptr<Task> copy() const;

    void triggerWithStimulus(Stimulus& a_Stimulus);
    void trigger(float intensity) { activationLevel = intensity * weight; }
    bool isActivable() const { return activationLevel > threshold; }
    bool isActive() const { return activityLevel > 0; }
    void decrementActivityLevel();
    void incrementWeightBy(float x) { weight += x; }
    void incrementThresholdBy(float x) { threshold += x; }
    void decrementThresholdBy(float x);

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

    int primitiveCount() const { return static_cast<int>(primitives.size()); }

    TKey name;
    float weight;
    float threshold;
    float initialThreshold;
    float activityLevel = 0;
    float weightIncrement = 0.1f;
    float thresholdIncrement = 1.0f;
    float thresholdDecrement = 0.5f;
    float activityLevelDecrement = 1.0f;
    float activationLevel = 0;
    std::vector<TPrimitive> primitives;
    std::unique_ptr<TPrimitive> interrupt;
    int execMark = 0;
};

} // namespace volmi
