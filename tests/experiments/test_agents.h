#pragma once
// Scripted agents for the data-recording and sequencing tests: a figure that
// only stands on its place under a class name, and a walker that has a
// moving-agent index and runs a script at given ages.
#include "colony/moving_agent.h"
#include "kernel/places/agents_place.h"
#include "kernel/scheduler.h"

#include <functional>
#include <map>
#include <string>

namespace volmi::testing {

// Leaves its place and the scheduler, as a dying agent does.
inline void dieNow(TBioAgent& agent) {
    agent.place->removeAgent(&agent);
    int marker = 0;
    agent.primDie(marker, 0, 0);
}

// Counted under its class name; does nothing but age, and dies at `deathAge`
// when one is given.
class Figure : public TBioAgent {
public:
    Figure(std::string className, std::string type, long deathAge = 0)
        : TBioAgent(0), className_(std::move(className)), type_(std::move(type)),
          deathAge_(deathAge) {}

    void initializeIdentity() override { identity = {type_, className_, 0}; }
    void initializeMaturingTime() override {}
    Agent* giveNextAgent() override { return nullptr; }
    void performAction() override {
        if (isDead)
            return;
        if (++time == deathAge_)
            dieNow(*this);
    }

private:
    std::string className_, type_;
    long deathAge_;
};

// A moving agent that never moves; `script[age]` runs when it reaches that age.
class Walker : public TMovingAgent {
public:
    Walker(std::string className, std::string type)
        : TMovingAgent(0), className_(std::move(className)), type_(std::move(type)) {}

    void initializeIdentity() override { identity = {type_, className_, 0}; }
    void initializeMaturingTime() override {}
    Agent* giveNextAgent() override { return nullptr; }
    Neighbours autorizedNeighbours() override { return {}; }
    Neighbours extraAutorizedNeighbours() override { return {}; }
    Neighbours extraSensingNeighbours() override { return {}; }
    bool extractCarriedAgent(const std::string&, LineReader&, bool) override { return false; }
    void performAction() override {
        if (isDead)
            return;
        auto step = script.find(++time);
        if (step != script.end())
            step->second(*this);
    }

    std::map<long, std::function<void(Walker&)>> script;

private:
    std::string className_, type_;
};

} // namespace volmi::testing
