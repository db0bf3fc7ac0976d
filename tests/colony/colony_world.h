#pragma once
// A small nest with a species of the test's own, installed as the program's
// globals for the length of a test and removed afterwards.
#include "colony/species/species.h"
#include "field/environment.h"
#include "foundations/display.h"
#include "foundations/text_file.h"
#include "kernel/global_time.h"
#include "kernel/simulation.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace volmi::testing {

class ColonyWorld {
public:
    // `rows` holds one text per row of place codes ('0' to '4'); `properties`
    // the species' property lines ("AntAgent.voracity = 0.5").
    ColonyWorld(const std::vector<std::string>& rows, const std::vector<std::string>& properties)
        : savedDisplay_(The_Display) {
        the_Species = std::make_unique<TSpecies>();
        the_Species->eggClass = "EggAgent";
        the_Species->larvaClass = "LarvaAgent";
        the_Species->cocoonClass = "CocoonAgent";
        the_Species->antClass = "AntAgent";
        the_Species->queenClass = "QueenAgent";
        the_Species->initClassTasks();
        the_Species->initClassVars();
        for (const std::string& line : properties) the_Species->addClassVar(line);
        The_Display.envirHeight = static_cast<int>(rows.size());
        The_Display.envirWidth = static_cast<int>(rows[0].size());
        Tenvir codes{};
        for (int y = 1; y <= The_Display.envirHeight; ++y)
            for (int x = 1; x <= The_Display.envirWidth; ++x) codes[x][y] = rows[y - 1][x - 1] - '0';
        simulation_ = std::make_unique<Simulation>(codes);
        The_Simulation = simulation_.get();
        simulation_->computeEnvironment();
    }
    ~ColonyWorld() {
        simulation_.reset();
        The_Simulation = nullptr;
        the_Species = std::make_unique<TSpecies>();
        The_Display = savedDisplay_;
        globalTime = 0;
    }

    Simulation& simulation() { return *simulation_; }
    AgentsPlace* at(int x, int y) { return simulation_->placeAt(x, y); }
    // Puts the agent on (x, y) and into the scheduler.
    template <class T> T* put(T* agent, int x, int y) {
        simulation_->addAgentAt(agent, x, y);
        return agent;
    }
    void cycles(int n) {
        for (int i = 0; i < n; ++i) simulation_->run();
    }

private:
    TDisplay savedDisplay_;
    std::unique_ptr<Simulation> simulation_;
};

// The record an agent writes, without its "Class" line, ready to be read.
inline std::string recordOf(Agent& agent, std::string* classLine = nullptr) {
    std::stringstream out;
    agent.fileOut(out);
    std::string text = out.str();
    const std::size_t end = text.find("\r\n");
    if (classLine) *classLine = text.substr(0, end);
    return text.substr(end + 2);
}

inline std::string written(Agent& agent) {
    std::stringstream out;
    agent.fileOut(out);
    return out.str();
}

} // namespace volmi::testing
