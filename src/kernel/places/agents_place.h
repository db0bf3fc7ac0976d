#pragma once
// The cells of the nest grid: AgentsPlace holds agents (and owns them),
// FoodPlace is a feeding place, Obstacle a wall.
#include "field/place.h"
#include "foundations/collections.h"
#include "foundations/tkey.h"
#include "kernel/places/place_occupancy.h"
#include "kernel/tasks/stimulus.h"

namespace volmi {

class Agent;

class AgentsPlace : public TPlace {
public:
    AgentsPlace(int x, int y) : TPlace(x, y) {}
    ~AgentsPlace() override;

    void Display() override;
    virtual void addAgent(Agent* an_agent_Ptr);
    virtual void removeAgent(Agent* an_agent_Ptr);
    // Destroys every agent of the place and withdraws its stored stimuli.
    virtual void cleanUp();
    // Walls compute no distances of their own; other places take the walk.
    virtual bool computePropagatingNeighbours() { return computeTPlacePropagatingNeighbours(); }

    bool hasAgentType(const TKey& type_A) const;
    // Counts the place's agents in the grid's table from now on; a place
    // outside a grid looks through its agents instead.
    void countIn(PlaceOccupancy* occupancy) { occupancy_ = occupancy; }
    Agent* giveAgentType(const TKey& type_A) const;
    TNewCollection<Agent> allAgentsNamed(const TKey& type_A) const;
    TNewCollection<Agent> whichAgentsPropagate(const StimulusName& a_symbol);
    // Whether some agent lying here has filed a stimulus of that name here.
    bool hasPropagatorOf(NameId name);
    TNewCollection<Agent> someAgentsPropagate(const StimulusName& a_symbol, unsigned number);
    bool isEmpty() const { return agents.empty(); }
    // Whether the place owns the agent: lying on it, or turned away by it.
    bool holds(const Agent* an_agent_Ptr) const {
        return agents.contains(an_agent_Ptr) || refused_.contains(an_agent_Ptr);
    }

    // In arrival order; the place owns them. Changed by addAgent and
    // removeAgent only, which keep the grid's count of them.
    TNewCollection<Agent> agents{10};

protected:
    // Keeps an agent that this place does not let lie on it: the agent gets
    // no place, stays silent and undrawn, and is destroyed with the place's
    // own agents, so that neither the caller nor anyone else is left holding
    // an agent that nobody owns.
    void refuse(Agent* an_agent_Ptr);
    void destroyAgents();

private:
    TNewCollection<Agent> refused_;
    PlaceOccupancy* occupancy_ = nullptr;
};

class FoodPlace : public AgentsPlace {
public:
    using AgentsPlace::AgentsPlace;
    void addAgent(Agent* an_agent_Ptr) override;
    void removeAgent(Agent* an_agent_Ptr) override;
};

class Obstacle : public AgentsPlace {
public:
    Obstacle(int x, int y) : AgentsPlace(x, y) {}

    bool isObstacle() const override { return true; }
    void isChanged() override { hasChanged = true; }
    void Display() override;
    // No agent can lie on a wall.
    void addAgent(Agent* an_agent_Ptr) override { refuse(an_agent_Ptr); }
    bool computePropagatingNeighbours() override { return true; }
    void computeImage();

    bool hasChanged = true;
    unsigned image = 0;
};

} // namespace volmi
