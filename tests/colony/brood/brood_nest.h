#pragma once
// A 3 by 3 open nest with a species whose roles are the three brood classes,
// for the brood tests. Every brood class has food levels 0..100 (food 50 at
// birth), care levels 0..40 (care 20 at birth), no upkeep per cycle, and a
// maturing time of exactly 100 cycles.
#include "colony/brood/brood_kinds.h"
#include "colony/colony_world.h"
#include "kernel/places/agents_place.h"
#include "kernel/scheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace volmi {

class BroodNest : public ::testing::Test {
protected:
    static constexpr int side = 3;

    BroodNest() : world({"000", "000", "000"}, broodProperties()) {
        // As in a nest being set up: brood put down stays silent and out of
        // the scheduler until the test computes the environment.
        simulation->environmentComputed = false;
        saveHistory = [this](const std::string& line) { history.push_back(line); };
    }

    ~BroodNest() override {
        // Agents that died during the test are destroyed at the start of the
        // next cycle, as in a run.
        world.cycles(1);
        saveHistory = nullptr;
    }

    static std::vector<std::string> broodProperties() {
        std::vector<std::string> lines = {"LarvaAgent.maturingTimeLimit = 120"};
        for (const char* brood : {"EggAgent", "LarvaAgent", "CocoonAgent"})
            for (const char* variable :
                 {".maxFoodLevel = 100", ".minFoodLevel = 0", ".maxCureLevel = 40",
                  ".minCureLevel = 0", ".voracity = 0", ".wastingAway = 0",
                  ".maturingTimeBase = 100", ".maturingTimeDelta = 0"})
                lines.push_back(brood + std::string(variable));
        return lines;
    }

    static void classVar(const std::string& line) { the_Species->addClassVar(line); }

    AgentsPlace* placeAt(int x, int y) { return world.at(x, y); }

    // A new brood agent of lineage `lineage` put down at (x, y).
    template <class T> T* lay(int x, int y, int lineage = 1) {
        return world.put(newAgent<T>(lineage), x, y);
    }

    // The intensity of the record of `name` that `agent` filed at `place`,
    // or -1 when it has none there.
    static float filed(AgentsPlace* place, const TKey& name, const Agent* agent) {
        if (TNewSortedCollection<Stimulus>* records = place->stimuliAtKey(name))
            for (Stimulus* record : *records)
                if (record->propagator == agent)
                    return record->intensity();
        return -1;
    }

    testing::ColonyWorld world;
    Simulation* simulation = &world.simulation();
    std::vector<std::string> history;
};

} // namespace volmi
