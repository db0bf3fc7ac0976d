#pragma once
// A 3 by 3 open nest with a species whose roles are the three brood classes,
// for the brood tests. Every brood class has food levels 0..100 (food 50 at
// birth), care levels 0..40 (care 20 at birth), no upkeep per cycle, and a
// maturing time of exactly 100 cycles.
#include "colony/brood_kinds.h"
#include "colony/species.h"
#include "foundations/display.h"
#include "kernel/agents_place.h"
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
        for (int x = 1; x <= side; ++x)
            for (int y = 1; y <= side; ++y)
                environ[x][y] = 0;
        The_Simulation = new Simulation(environ);
        saveHistory = [this](const std::string& line) { history.push_back(line); };
    }

    void TearDown() override {
        // Agents that died during the test are destroyed at the start of the
        // next cycle, as in a run.
        The_Scheduler->startUp();
        delete The_Simulation;
        The_Simulation = nullptr;
        the_Species.reset();
        saveHistory = nullptr;
    }

    static void classVar(const std::string& line) { the_Species->addClassVar(line); }

    static AgentsPlace* placeAt(int x, int y) { return The_Simulation->world[x][y]; }

    // A new brood agent of lineage `lineage` put down at (x, y).
    template <class T> static T* lay(int x, int y, int lineage = 1) {
        T* agent = newAgent<T>(lineage);
        The_Simulation->addAgentAt(agent, x, y);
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

    std::vector<std::string> history;
};

// A list of fresh stimuli handed to the caller, now owned.
inline StimulusList owned(const TNewCollection<Stimulus>& fresh) {
    StimulusList list;
    for (Stimulus* stimulus : fresh)
        list.emplace_back(stimulus);
    return list;
}

} // namespace volmi
