#pragma once
// A small nest for the tests of adults: workers and queens with food levels
// 0..100 (starving below 20), care levels 0..40 (needing care below 30), no
// upkeep per cycle and a lifespan of 1000 cycles; queens may lay from age 120.
#include "colony/adults/queen_agent.h"
#include "colony_world.h"
#include "foundations/trace.h"

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace volmi::testing {

inline std::vector<std::string> adultVariables(const std::string& cls) {
    std::vector<std::string> lines;
    for (const char* variable : {".minFoodLevel = 0", ".maxFoodLevel = 100", ".minCureLevel = 0",
                                 ".maxCureLevel = 40", ".voracity = 0", ".wastingAway = 0",
                                 ".maturingTimeBase = 1000", ".maturingTimeDelta = 0"})
        lines.push_back(cls + variable);
    return lines;
}

inline std::vector<std::string> adultProperties(std::vector<std::string> extra = {}) {
    std::vector<std::string> lines = adultVariables("AntAgent");
    lines.insert(lines.end(), {"QueenAgent.layEggsTime = 120", "EggAgent.maturingTimeBase = 100",
                               "EggAgent.maturingTimeDelta = 0", "FoodAgent.decrementTime = 1000",
                               "Simulation.feedingTime = 100000"});
    lines.insert(lines.end(), extra.begin(), extra.end());
    return lines;
}

using Sensed = std::vector<std::pair<std::string, float>>;

// Sets what the agent sensed at its place at its latest sensing.
inline void sense(TKernelAgent& agent, const Sensed& sensed) {
    agent.externalStimuli.clear();
    for (const auto& [name, intensity] : sensed)
        agent.externalStimuli.push_back({nameIdOf(name), intensity});
}

// The intensity of the agent's internal stimulus of that name; -999 if none.
inline float felt(TKernelAgent& agent, const std::string& name) {
    for (auto& stimulus : agent.internalStimuli)
        if (stimulus->name == TKey(name))
            return stimulus->intensity();
    return -999;
}

inline std::vector<std::string> namesOf(const StimulusList& list) {
    std::vector<std::string> names;
    for (const auto& stimulus : list)
        names.push_back(stimulus->name.str());
    return names;
}

inline int traceCount(const std::string& line) {
    std::ifstream in(volmiDir / "debug.txt", std::ios::binary);
    std::string each;
    int count = 0;
    while (std::getline(in, each))
        if (each == line + "\r")
            ++count;
    return count;
}

// A primitive as a species task would hold it, e.g. primitive("kill", {"egg"}).
inline TPrimitive primitive(const std::string& name, std::initializer_list<const char*> args = {},
                            bool repeat = false) {
    TPrimitive prim;
    prim.name = name;
    for (const char* arg : args) {
        prim.args[prim.numArgs] = arg;
        prim.coefs[prim.numArgs++] = 1;
    }
    prim.iterFlag = repeat;
    return prim;
}

// Gives every agent of the class created from now on a task of that name,
// threshold 0, made of these primitives.
inline void defineTask(const std::string& cls, const std::string& name, float weight,
                       std::vector<TPrimitive> primitives) {
    auto* task = new Task(name, weight, 0);
    task->setPrimitives(std::move(primitives));
    the_Species->classTasks.atKey(cls)->atKeyPut(name, task);
}

// Reads a record written by `written` into a new agent of its class.
inline Agent* readBack(const std::string& record, bool setInPlace = true) {
    std::istringstream text(record);
    LineReader in(text);
    std::string classLine;
    in.readLine(classLine);
    Agent* agent = the_Species->newAgentFromClass(classLine.substr(6), 0);
    if (agent && !agent->fileIn(in, setInPlace)) {
        The_Scheduler->forget(agent);
        if (agent->place)
            agent->place->removeAgent(agent);
        delete agent;
        return nullptr;
    }
    return agent;
}

} // namespace volmi::testing
