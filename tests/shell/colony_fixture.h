#pragma once
// A scheduler holding figures of the five classes of a species installed for
// the length of a test: each figure has a class, a type and an index, and a
// worker may run a task.
#include "colony/species/species.h"
#include "kernel/agent.h"
#include "kernel/scheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace volmi::testing {

class Figure : public TKernelAgent {
public:
    Figure(const std::string& className, const std::string& type, int index) : index_(index) {
        identity = {type, className, 0};
    }
    int myIndex() const override { return index_; }

private:
    int index_;
};

class ColonyFixture : public ::testing::Test {
protected:
    ColonyFixture() {
        the_Species = std::make_unique<TSpecies>();
        the_Species->queenClass = "QueenAgent";
        the_Species->antClass = "AntAgent";
        the_Species->cocoonClass = "CocoonAgent";
        the_Species->larvaClass = "LarvaAgent";
        the_Species->eggClass = "EggAgent";
    }
    ~ColonyFixture() override { the_Species = std::make_unique<TSpecies>(); }

    // Mounts a figure; indexed figures advance the scheduler's next index.
    Figure& add(const std::string& className, int index = 0) {
        static const std::map<std::string, std::string> types = {{"QueenAgent", "queen"},
                                                                 {"AntAgent", "ant"},
                                                                 {"CocoonAgent", "cocoon"},
                                                                 {"LarvaAgent", "larva"},
                                                                 {"EggAgent", "egg"}};
        const auto type = types.find(className);
        figures_.push_back(std::make_unique<Figure>(
            className, type == types.end() ? "food" : type->second, index));
        scheduler.mount(figures_.back().get());
        scheduler.movingAgentIndex = std::max(scheduler.movingAgentIndex, index + 1);
        return *figures_.back();
    }
    void addMany(const std::string& className, int n) {
        for (int i = 0; i < n; ++i)
            add(className);
    }
    // Takes the figure out of the scheduler, as the cycle after its death does.
    void erase(Figure& figure) { scheduler.addedAgents.Delete(&figure); }

    Scheduler scheduler;

private:
    std::vector<std::unique_ptr<Figure>> figures_;
};

} // namespace volmi::testing
