#pragma once
// A 3 by 3 open nest with a species whose roles are the three brood classes,
// for the brood tests. Every brood class has food levels 0..100 (food 50 at
// birth), care levels 0..40 (care 20 at birth), no upkeep per cycle, and a
// maturing time of exactly 100 cycles.
#include "colony/brood_kinds.h"
#include "colony/species.h"
#include "foundations/display.h"
#include "kernel/agents_place.h"
#include "kernel/global_time.h"
#include "kernel/scheduler.h"
#include "kernel/simulation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace volmi {

class BroodNest : public ::testing::Test {
protected:
    static constexpr int side = 3;

    void SetUp() override {
        savedDisplay = The_Display;
        The_Display.envirWidth = side;
        The_Display.envirHeight = side;
        The_Display.scale = 20;
        the_Species = std::make_unique<TSpecies>();
        the_Species->eggClass = "EggAgent";
        the_Species->larvaClass = "LarvaAgent";
        the_Species->cocoonClass = "CocoonAgent";
        the_Species->antClass = "AntAgent";
        the_Species->queenClass = "QueenAgent";
        the_Species->initClassVars();
        for (const char* brood : {"EggAgent", "LarvaAgent", "CocoonAgent"}) {
            for (const char* line :
                 {".maxFoodLevel = 100", ".minFoodLevel = 0", ".maxCureLevel = 40",
                  ".minCureLevel = 0", ".voracity = 0", ".wastingAway = 0",
                  ".maturingTimeBase = 100", ".maturingTimeDelta = 0"})
                classVar(brood + std::string(line));
        }
        classVar("LarvaAgent.maturingTimeLimit = 120");
        simulation = std::make_unique<Simulation>(Tenvir{}); // every place open
        The_Simulation = simulation.get();
        saveHistory = [this](const std::string& line) { history.push_back(line); };
    }

    void TearDown() override {
        // Agents that died during the test are destroyed at the start of the
        // next cycle, as in a run.
        simulation->run();
        simulation.reset();
        The_Simulation = nullptr;
        the_Species = std::make_unique<TSpecies>();
        saveHistory = nullptr;
        The_Display = savedDisplay;
        globalTime = 0;
    }

    static void classVar(const std::string& line) { the_Species->addClassVar(line); }

    AgentsPlace* placeAt(int x, int y) const { return simulation->placeAt(x, y); }

    // A new brood agent of lineage `lineage` put down at (x, y).
    template <class T> T* lay(int x, int y, int lineage = 1) {
        T* agent = newAgent<T>(lineage);
        simulation->addAgentAt(agent, x, y);
        return agent;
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

    std::unique_ptr<Simulation> simulation;
    std::vector<std::string> history;

private:
    TDisplay savedDisplay;
};

// A list of fresh stimuli handed to the caller, now owned.
inline StimulusList owned(const TNewCollection<Stimulus>& fresh) {
    StimulusList list;
    for (Stimulus* stimulus : fresh)
        list.emplace_back(stimulus);
    return list;
}

} // namespace volmi
