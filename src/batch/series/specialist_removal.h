#pragma once
// Removal of specialists during a run: at a given cycle the workers whose
// most frequent task so far (the idle task "default" aside) is a given task
// are taken out of the nest, as an experimenter removes the foragers of a
// colony to see whether others take their place.
#include <optional>
#include <string>
#include <vector>

namespace volmi {
class TMovingAgent;
}

namespace volmi::batch {

struct SpecialistRemoval {
    std::string task; // a task of the species' worker class
    long cycle = 0;   // removed at the end of this cycle
    int count = 0;    // 0: every such specialist; else the most specialised ones
    int percent = 0;  // else this share of them (rounded to the nearest number)
};

// Reads TASK@CYCLE, TASK@CYCLE:COUNT or TASK@CYCLE:PERCENT%; nullopt (and
// why) when malformed.
std::optional<SpecialistRemoval> parseSpecialistRemoval(const std::string& text,
                                                        std::string& problem);

// The removal as parseSpecialistRemoval reads it: TASK@CYCLE[:COUNT or :PERCENT%].
std::string removalText(const SpecialistRemoval& removal);

// Whether the loaded species' worker class has the task; else says why.
bool workersHaveTask(const SpecialistRemoval& removal, std::string& problem);

// Counts, cycle by cycle, the cycles each worker spends in each task, and
// removes the specialists at the removal's cycle. Call afterCycle() after
// every cycle of the run.
class SpecialistRemover {
public:
    explicit SpecialistRemover(SpecialistRemoval removal) : removal_(std::move(removal)) {}
    void afterCycle();
    // The indices of the workers removed, in the order removed.
    const std::vector<int>& removed() const { return removed_; }

private:
    void count();
    void removeSpecialists();
    std::size_t taskNumber(const std::string& name);

    SpecialistRemoval removal_;
    std::vector<std::string> taskNames_;
    std::vector<std::vector<long>> cycles_; // [worker index][task number]
    std::vector<int> removed_;
};

} // namespace volmi::batch
