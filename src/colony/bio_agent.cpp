/*
 * Keeps the life cycle of agents that eat, need care and mature. init takes limits and rates from
 * the species; readEnvironment then wears the food and care levels down, and the computed stimuli
 * turn the shortfall into calls. Other agents answer through primFeed and primCure, which raise
 * the levels again. primMature ends the stage, either by mounting a successor on the same place or
 * by reporting a death, and in both cases finishes with primDie.
 */
#include "colony/bio_agent.h"

#include "colony/species/species.h"
#include "foundations/number_format.h"
#include "foundations/text_utils.h"
#include "kernel/places/agents_place.h"
#include "kernel/scheduler.h"

#include <algorithm>

namespace volmi {

namespace {

float roundedVal(const TBioAgent& agent, const char* name) {
    return static_cast<float>(roundHalfEven(agent.getVal(name)));
}

void reportHistory(const std::string& line) {
    if (saveHistory) saveHistory(line);
}

} // namespace

T_deathProc agentDied;

const char* deathCauseName(DeathCause cause) {
    switch (cause) {
    case DeathCause::lifespan:
        return "lifespan";
    case DeathCause::hunger:
        return "hunger";
    case DeathCause::care:
        return "care";
    case DeathCause::killed:
        return "killed";
    case DeathCause::removed:
        return "removed";
    }
    return "";
}

void reportDeath(const TBioAgent& agent, DeathCause cause, const AgentsPlace* place) {
    if (agentDied)
        agentDied(agent, cause, place);
}

// initializeMaturingTime is left to the derived class and runs last, when the lineage and both
// levels are already set.
void TBioAgent::init() {
    TLocatedAgent::init();
    lineage = initNumber;
    initializeCureLevel();
    initializeFoodLevel();
    isDead = false;
    initializeMaturingTime();
}

double TBioAgent::getVal(const std::string& name) const {
    return the_Species ? the_Species->giveValFor(myClass(), name) : TStringDictionary::missing;
}

// Starts at half the range: with limits 0 and 100 the level is 50, where cureIntensity is exactly
// 0, so a new agent does not call for care although needsCure already holds below 75. The limits
// must be loaded before the level is computed.
void TBioAgent::initializeCureLevel() {
    setMaxCureLevel();
    setMinCureLevel();
    setWastingAway();
    cureLevel = (maxCureLevel - minCureLevel) / 2;
}

void TBioAgent::initializeFoodLevel() {
    setMaxFoodLevel();
    setMinFoodLevel();
    setVoracity();
    foodLevel = (maxFoodLevel - minFoodLevel) / 2;
}

void TBioAgent::setMaxCureLevel() { maxCureLevel = roundedVal(*this, "maxCureLevel"); }
void TBioAgent::setMinCureLevel() { minCureLevel = roundedVal(*this, "minCureLevel"); }
// Unlike the limits, this rate keeps its fraction, since rounding would turn a loss of 0.3 per
// cycle into none; voracity is treated likewise.
void TBioAgent::setWastingAway() { wastingAway = static_cast<float>(getVal("wastingAway")); }
void TBioAgent::setMaxFoodLevel() { maxFoodLevel = roundedVal(*this, "maxFoodLevel"); }
void TBioAgent::setMinFoodLevel() { minFoodLevel = roundedVal(*this, "minFoodLevel"); }
void TBioAgent::setVoracity() { voracity = static_cast<float>(getVal("voracity")); }

std::string TBioAgent::capitalizedType() const {
    std::string type = myType().str();
    if (!type.empty() && type[0] >= 'a' && type[0] <= 'z') type[0] = static_cast<char>(type[0] - 32);
    return type;
}

void TBioAgent::initializePersonalStimuli() {
    TLocatedAgent::initializePersonalStimuli();
    // The type becomes part of the stimulus names, so a larva emits "maturingLarva", "cureLarva"
    // and "hungryLarva". Eggs and cocoons get no hunger call.
    const std::string type = capitalizedType();
    personalStimuli.push_back(
        computedStimulus<TBioAgent, &TBioAgent::maturingIntensity>("maturing" + type));
    personalStimuli.push_back(
        computedStimulus<TBioAgent, &TBioAgent::cureIntensity>("cure" + type));
    if (myType() != TKey("egg") && myType() != TKey("cocoon"))
        personalStimuli.push_back(
            computedStimulus<TBioAgent, &TBioAgent::hungryIntensity>("hungry" + type));
}

// An agent out of food or care calls at 1000 whatever its age, so that it reaches primMature and
// dies there. Otherwise the value is the delay: time 130 against MaturingTime 120 gives 10.
float TBioAgent::maturingIntensity() const {
    if (foodLevel <= 0 || cureLevel <= 0) return 1000;
    return static_cast<float>(std::max(0L, time - MaturingTime));
}

float TBioAgent::cureIntensity() const {
    return std::max(0.0f, (maxCureLevel - minCureLevel) / 2 - cureLevel);
}

// With limits 0 and 100, a level of 50 gives 0 and a level of 20 gives 60; just below 20 the agent
// is starving and the call jumps to 100.
float TBioAgent::hungryIntensity() const {
    if (starving()) return 100;
    return std::max(0.0f, (maxFoodLevel + minFoodLevel) - 2 * foodLevel);
}

void TBioAgent::readEnvironment() {
    // Both levels fall before the base reading, so what follows in the cycle works with the
    // reduced values.
    decrementFoodLevel();
    decrementCureLevel();
    TKernelAgent::readEnvironment();
}

void TBioAgent::performAction() {
    // An agent can die during a cycle before its own turn to act comes.
    if (isDead) return;
    TKernelAgent::performAction();
}

void TBioAgent::incrementFood() {
    dePropagateStimuli();
    foodLevel += 1;
}

void TBioAgent::beCured() {
    dePropagateStimuli();
    cureLevel += 1;
}

void TBioAgent::primEat(const StimulusName& a_Symbol, int& marker, int stop, int cont) {
    if (!isHungry() || !place) {
        marker += stop;
        return;
    }
    TNewCollection<Agent> feeders = place->whichAgentsPropagate(a_Symbol);
    // The first agent found is the one asked; if it has no food left, primFeed stops the task
    // rather than trying another.
    auto* feeder = feeders.empty() ? nullptr : dynamic_cast<TBioAgent*>(feeders.At(0));
    if (!feeder) {
        marker += stop;
        return;
    }
    feeder->primFeed(*this, marker, stop, cont);
}

// This agent is the giver: exactly one unit passes from it to an_agent, and nothing moves when its
// own level is 0 or less.
void TBioAgent::primFeed(TBioAgent& an_agent, int& marker, int stop, int cont) {
    if (foodLevel <= 0) {
        marker += stop;
        return;
    }
    decrementFood();
    an_agent.incrementFood();
    marker += cont;
}

void TBioAgent::primCure(const StimulusName& a_Symbol, int& marker, int stop, int cont) {
    int cured = 0;
    if (place) {
        for (Agent* agent : place->whichAgentsPropagate(a_Symbol)) {
            auto* patient = dynamic_cast<TBioAgent*>(agent);
            // A patient standing on another place can be perceived here too, so its place is
            // compared before it is treated. One call cares for each patient that qualifies.
            if (patient && patient->place == place && patient->needsCure()) {
                patient->beCured();
                ++cured;
            }
        }
    }
    marker += cured > 0 ? cont : stop;
}

void TBioAgent::primMature(int& marker, int stop, int cont) {
    // Running out of food or care passes this test before the maturing time; primCanMature then
    // refuses a successor and the agent dies.
    if ((foodLevel > 0 && cureLevel > 0 && time < MaturingTime) || !place) {
        marker += stop;
        return;
    }
    // The place is kept in a local because this agent leaves it first, making room for the
    // successor, and both the successor and the death report still need it.
    AgentsPlace* left = place;
    left->removeAgent(this);
    Agent* next = primCanMature() ? giveNextAgent() : nullptr;
    if (next) {
        next->setPlace(left);
        The_Scheduler->mount(next);
        reportHistory("an agent " + next->myType() + " is born.");
    } else {
        reportDeath(*this, causeOfDeath(), left);
    }
    primDie(marker, stop, cont);
}

void TBioAgent::primDie(int& marker, int, int cont) {
    // Marked before unmounting, so code that still meets the agent in this cycle can see that it
    // is dead.
    isDead = true;
    The_Scheduler->unMount(this);
    reportHistory("an agent " + myType() + " is dead.");
    marker += cont;
}

void TBioAgent::fileOut(std::ostream& out) {
    TKernelAgent::fileOut(out);
    putLine(out, "Lineage = " + Si(lineage));
    putLine(out, "Cure Level = " + fixed53(cureLevel));
    putLine(out, "Food Level = " + fixed53(foodLevel));
    putLine(out, "Maturing Time == " + Si(MaturingTime));
}

bool TBioAgent::fileIn(LineReader& in, bool setInPlace) {
    if (!TKernelAgent::fileIn(in, setInPlace)) return false;
    std::string lineageLine, cureLine, foodLine, maturingLine;
    // The four lines are read before any of these fields is assigned, and their order must match
    // fileOut.
    if (!in.readLine(lineageLine) || !in.readLine(cureLine) || !in.readLine(foodLine) ||
        !in.readLine(maturingLine))
        return false;
    lineage = ivalue(lastWord(lineageLine));
    cureLevel = rvalue(lastWord(cureLine));
    foodLevel = rvalue(lastWord(foodLine));
    MaturingTime = ivalue(lastWord(maturingLine));
    return true;
}

} // namespace volmi
