#pragma once
// A nest for the tests of dominance queens: queens of class DinoQueenAgent
// with the adults' levels, an ovarian state of 1000 / laying interval, a
// laying interval of exactly 300 at birth, shortened by 5 at each laying down
// to 100, ovarian maturity after 1000 cycles, and fecondation at the first
// run of its action.
#include "colony/ant_world.h"
#include "colony/adults/dino_queen_agent.h"

#include <string>
#include <utility>
#include <vector>

namespace volmi::testing {

class DominanceWorld : public ColonyWorld {
public:
    enum Mode { passive, active };
    using Variables = std::vector<std::pair<std::string, double>>;

    explicit DominanceWorld(Mode mode, const std::vector<std::string>& rows = {"000", "000", "000"},
                            const Variables& extra = {})
        : ColonyWorld(rows, adultProperties()) {
        fecondationTime = 0;
        the_Species->queenClass = "DinoQueenAgent";
        // The table is filled directly: a property line names the variable
        // within 30 characters with its class, too few for several of these.
        auto* table = new TStringDictionary(15);
        the_Species->classVars.atKeyPut("DinoQueenAgent", table);
        Variables variables = {{"minFoodLevel", 0},
                               {"maxFoodLevel", 100},
                               {"minCureLevel", 0},
                               {"maxCureLevel", 40},
                               {"voracity", 0},
                               {"wastingAway", 0},
                               {"maturingTimeBase", 1e6},
                               {"maturingTimeDelta", 0},
                               {"layEggsTime", 300},
                               {"layEggsTimeDelta", 0},
                               {"inhibitStrength", 1000},
                               {"inhibitDecrement", 5},
                               {"minLayEggsTime", 100},
                               {"ovarianMaturingTime", 1000},
                               {"activeAggression", mode == active ? 1 : 0}};
        variables.insert(variables.end(), extra.begin(), extra.end());
        for (const auto& [name, value] : variables)
            table->atKeyPut(name, value);
        the_Species->addClassVar("Simulation.fecondationTime = 0");
    }
    ~DominanceWorld() { fecondationTime = 0; }

    static DinoQueenAgent* newQueen(long interval) {
        auto* queen =
            static_cast<DinoQueenAgent*>(the_Species->newAgentFromClass("DinoQueenAgent", 0));
        queen->layEggsInterval = interval;
        return queen;
    }
    // A new queen with that laying interval, put at (x, y): her signal is
    // filed with the ovarian state that the interval gives.
    DinoQueenAgent* queen(long interval, int x = 2, int y = 2) {
        return put(newQueen(interval), x, y);
    }
};

} // namespace volmi::testing
