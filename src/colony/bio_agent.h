#pragma once
// TBioAgent: a located agent that lives. Its food and care levels run down
// every cycle; it calls for food, care and maturation through three computed
// stimuli; it is fed and cared for by others, and matures or dies.
#include "colony/located_agent.h"

#include <functional>
#include <memory>
#include <string>

namespace volmi {

class TBioAgent;

// Why a living agent's life ended.
enum class DeathCause { lifespan, hunger, care, killed, removed };

// The word a death's cause is written as: "lifespan", "hunger", "care",
// "killed", "removed".
const char* deathCauseName(DeathCause cause);

// Called as an agent dies when it matures into no next stage or is killed,
// or is taken out of the nest, with the place it died on (null when it was
// on none), before it is destroyed; empty until set. A food item that is
// eaten up is no death.
using T_deathProc =
    std::function<void(const TBioAgent& agent, DeathCause cause, const AgentsPlace* place)>;
extern T_deathProc agentDied;

// Tells agentDied, when it is set.
void reportDeath(const TBioAgent& agent, DeathCause cause, const AgentsPlace* place);

class TBioAgent : public TLocatedAgent {
public:
    // `number` is the lineage, or the food level for a food item.
    explicit TBioAgent(int number) : initNumber(number) {}

    void init() override;
    void initializePersonalStimuli() override;
    void readEnvironment() override;
    void performAction() override;
    void fileOut(std::ostream& out) override;
    bool fileIn(LineReader& in, bool setInPlace) override;

    virtual void initializeMaturingTime() = 0;
    virtual void setMaxCureLevel();
    virtual void setMinCureLevel();
    virtual void setWastingAway();
    virtual void decrementCureLevel() { cureLevel -= wastingAway; }
    virtual void setMaxFoodLevel();
    virtual void setMinFoodLevel();
    virtual void setVoracity();
    // One ration received: the stimuli are withdrawn first, to be filed again
    // with the new level.
    virtual void incrementFood();
    // One ration given away.
    virtual void decrementFood() { foodLevel -= 1; }
    virtual void decrementFoodLevel() { foodLevel -= voracity; }
    // The agent of the next stage, or null; the caller owns it.
    virtual Agent* giveNextAgent() = 0;
    virtual void primDie(int& marker, int stop, int cont);
    virtual void primMature(int& marker, int stop, int cont);
    virtual void primEat(const StimulusName& a_Symbol, int& marker, int stop, int cont);
    void primFeed(TBioAgent& an_agent, int& marker, int stop, int cont);
    void primCure(const StimulusName& a_Symbol, int& marker, int stop, int cont);

    // The class variable `name` of this agent's class (-1 when missing).
    double getVal(const std::string& name) const;
    void setFoodLevel(float aLevel) { foodLevel = aLevel; }
    void beCured();

    bool needsCure() const { return cureLevel < (maxCureLevel - minCureLevel) * 0.75f; }
    bool preAbandoned() const { return cureLevel < (maxCureLevel - minCureLevel) / 3; }
    bool isHungry() const { return foodLevel < (maxFoodLevel - minFoodLevel) * 0.8f; }
    bool starving() const { return foodLevel < (maxFoodLevel - minFoodLevel) / 5; }
    bool primHasFood() const { return foodLevel > 0; }
    bool primCanMature() const { return foodLevel > 0 && cureLevel > 0 && time >= MaturingTime; }
    // Why the agent dies when it matures into no next stage: its food ran
    // out, else its care, else its time.
    DeathCause causeOfDeath() const {
        return foodLevel <= 0   ? DeathCause::hunger
               : cureLevel <= 0 ? DeathCause::care
                                : DeathCause::lifespan;
    }

    float cureLevel = 0;
    float minCureLevel = 0;
    float maxCureLevel = 0;
    float wastingAway = 0;
    float foodLevel = 0;
    float minFoodLevel = 0;
    float maxFoodLevel = 0;
    float voracity = 0;
    int lineage = 0;
    long MaturingTime = 0;
    bool isDead = false;

protected:
    // The type with its first letter in upper case: "larva" gives "Larva".
    std::string capitalizedType() const;
    // A stimulus of this agent whose intensity `compute` gives each time it
    // is read; the agent is its propagator.
    template <class Self, float (Self::*compute)() const>
    std::unique_ptr<Stimulus> computedStimulus(const TKey& name) {
        auto stimulus = std::make_unique<Stimulus>(name, 0.0f);
        stimulus->setPropagator(this);
        stimulus->setComputeProcedure([](Stimulus& s) {
            s.setIntensity((static_cast<const Self*>(s.propagator)->*compute)());
        });
        return stimulus;
    }

    int initNumber;

private:
    void initializeCureLevel();
    void initializeFoodLevel();
    float maturingIntensity() const;
    float cureIntensity() const;
    float hungryIntensity() const;
};

} // namespace volmi
