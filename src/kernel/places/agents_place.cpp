/*
 * Keeps a place's agents in step with the counts per type, the stimuli they emit and the picture
 * on screen. Adding and removing go through AgentsPlace, which updates all of these; FoodPlace
 * builds on it to keep a feeding mark while food lies there, and Obstacle picks its picture from
 * the walls around it. A place owns its agents, the refused ones included, and deletes them when
 * it is cleaned up or destroyed.
 */
#include "kernel/places/agents_place.h"

#include "colony/species/species.h"
#include "field/environment.h"
#include "foundations/display.h"
#include "foundations/random.h"
#include "kernel/agent.h"
#include "kernel/simulation.h"

namespace volmi {

namespace {

const TKey foodType("food");
const TKey feedingPlaceType("locFood");

bool drawing() {
    return The_Display.displayFlag && The_Display.HWind;
}

} // namespace

// ---- AgentsPlace ----

AgentsPlace::~AgentsPlace() {
    destroyAgents();
}

void AgentsPlace::destroyAgents() {
    // Works on a copy, so that both lists are already empty when the first agent is deleted. The
    // counts are lowered before that, while the types can still be read.
    TNewCollection<Agent> leaving = agents;
    if (occupancy_)
        for (const Agent* agent : agents)
            occupancy_->remove(agent->myType(), x(), y());
    leaving.AddAll(refused_);
    agents.DeleteAll();
    refused_.DeleteAll();
    for (Agent* agent : leaving)
        delete agent;
}

void AgentsPlace::refuse(Agent* an_agent_Ptr) {
    // An agent already held here is left alone, so that no pointer lies in both lists and is
    // deleted twice.
    if (agents.contains(an_agent_Ptr) || refused_.contains(an_agent_Ptr))
        return;
    an_agent_Ptr->place = nullptr;
    refused_.Insert(an_agent_Ptr);
}

void AgentsPlace::Display() {
    TPlace::Display();
    for (Agent* agent : agents)
        agent->display();
}

void AgentsPlace::addAgent(Agent* an_agent_Ptr) {
    agents.Insert(an_agent_Ptr);
    if (occupancy_)
        occupancy_->add(an_agent_Ptr->myType(), x(), y());
    if (The_Simulation && The_Simulation->environmentComputed && The_Simulation->spreadsStimuli)
        an_agent_Ptr->propagateStimuli();
    if (drawing())
        an_agent_Ptr->display();
}

void AgentsPlace::removeAgent(Agent* an_agent_Ptr) {
    an_agent_Ptr->dePropagateStimuli();
    const int index = agents.IndexOf(an_agent_Ptr);
    // The count drops only for an agent that was really listed; an unsigned count of 0 would wrap
    // to 65535 and holds() would answer true. The type must be the one it was added with, or
    // another slot is lowered.
    if (index >= 0) {
        agents.AtDelete(index);
        if (occupancy_)
            occupancy_->remove(an_agent_Ptr->myType(), x(), y());
    }
    if (drawing())
        Display();
}

void AgentsPlace::cleanUp() {
    destroyAgents();
    unstoreAllStimuli();
}

bool AgentsPlace::hasAgentType(const TKey& type_A) const {
    if (occupancy_)
        return occupancy_->holds(type_A, x(), y());
    return giveAgentType(type_A) != nullptr;
}

Agent* AgentsPlace::giveAgentType(const TKey& type_A) const {
    return agents.FirstThat([&](const Agent* agent) { return agent->myType() == type_A; });
}

TNewCollection<Agent> AgentsPlace::allAgentsNamed(const TKey& type_A) const {
    TNewCollection<Agent> named;
    for (Agent* agent : agents)
        if (agent->myType() == type_A)
            named.Insert(agent);
    return named;
}

TNewCollection<Agent> AgentsPlace::whichAgentsPropagate(const StimulusName& a_symbol) {
    TNewCollection<Agent> emitters;
    TNewSortedCollection<Stimulus>* records =
        The_Environment ? The_Environment->stimuliNamedFrom(a_symbol.id(), *this) : nullptr;
    if (records)
        for (Stimulus* record : *records)
            if (record->propagator && record->propagator->place == this)
                emitters.Insert(record->propagator);
    return emitters;
}

bool AgentsPlace::hasPropagatorOf(NameId name) {
    TNewSortedCollection<Stimulus>* records =
        The_Environment ? The_Environment->stimuliNamedFrom(name, *this) : nullptr;
    return records && records->FirstThat([this](const Stimulus* record) {
        return record->propagator && record->propagator->place == this;
    });
}

TNewCollection<Agent> AgentsPlace::someAgentsPropagate(const StimulusName& a_symbol,
                                                       unsigned number) {
    TNewCollection<Agent> emitters = whichAgentsPropagate(a_symbol);
    // Drops emitters at random until the number fits: 5 emitters and a number of 2 mean three
    // draws. Fewer emitters than asked for are all returned.
    while (emitters.Count() > static_cast<int>(number))
        emitters.AtDelete(static_cast<int>(Random(emitters.Count())));
    return emitters;
}

// ---- FoodPlace ----

void FoodPlace::addAgent(Agent* an_agent_Ptr) {
    const bool feedingMark = an_agent_Ptr->myType() == feedingPlaceType;
    // One mark is enough: a second one (the view's, on a place where food
    // read from a situation already made one) is turned away.
    if (feedingMark && hasAgentType(feedingPlaceType)) {
        // The agent is kept rather than deleted, so the caller's pointer stays valid as long as
        // the place keeps it.
        refuse(an_agent_Ptr);
        return;
    }
    AgentsPlace::addAgent(an_agent_Ptr);
    // The first food item marks the place as a feeding place.
    if (an_agent_Ptr->myType() != foodType || hasAgentType(feedingPlaceType) || !the_Species)
        return;
    if (Agent* mark = the_Species->newAgentFromClass("FoodLocation", 0))
        mark->setPlace(this);
}

void FoodPlace::removeAgent(Agent* an_agent_Ptr) {
    AgentsPlace::removeAgent(an_agent_Ptr);
    // Asked after the removal: going from two food items to one keeps the mark, from one to none
    // removes it.
    if (an_agent_Ptr->myType() != foodType || hasAgentType(foodType))
        return;
    // The last food item gone, the mark goes too.
    if (Agent* mark = giveAgentType(feedingPlaceType)) {
        AgentsPlace::removeAgent(mark);
        // The scheduler must drop its pointer before the mark is deleted. The food item itself is
        // left to the caller.
        if (The_Scheduler)
            The_Scheduler->forget(mark);
        delete mark;
    }
}

// ---- Obstacle ----

void Obstacle::computeImage() {
    // The picture is worked out once and kept until hasChanged is set again. Without a simulation
    // no neighbour counts as a wall.
    hasChanged = false;
    const Simulation* grid = The_Simulation;
    auto wall = [grid](int x, int y) { return grid && grid->obsValue(x, y); };
    const int px = x(), py = y();
    image =
        wallPictureIndex(wall(px + 1, py), wall(px - 1, py), wall(px, py + 1), wall(px, py - 1));
}

void Obstacle::Display() {
    if (hasChanged)
        computeImage();
    if (DrawingSurface* surface = The_Display.HWind)
        surface->drawPicture(OBMP[image], placePixelX(x()), placePixelY(y()), The_Display.scale,
                             false);
}

} // namespace volmi
