#pragma once
// The three kinds of brood. An egg matures into the species' larva class, a
// larva into its cocoon class, a cocoon into its worker class; each new stage
// takes the old one's place and lineage. Eggs and larvae grow fastest in dry
// places, cocoons in damp ones.
#include "colony/brood/brood_agent.h"

namespace volmi {

class EggAgent : public TBroodAgent {
public:
    // Food left by an egg that dies before it is ripe.
    static constexpr int foodWhenUnripe = 8;

    using TBroodAgent::TBroodAgent;

    void initializeIdentity() override;
    void initializePersonalStimuli() override;
    void initOffset() override;
    // Spread evenly around maturingTimeBase.
    void initializeMaturingTime() override;
    Agent* giveNextAgent() override;
    void primDie(int& marker, int stop, int cont) override;

protected:
    float humidityGrowth(float humidity) const override;
};

class LarvaAgent : public TBroodAgent {
public:
    using TBroodAgent::TBroodAgent;

    void initializeIdentity() override;
    void initializePersonalStimuli() override;
    void initOffset() override;
    // From maturingTimeBase upwards.
    void initializeMaturingTime() override;
    Agent* giveNextAgent() override;
    void primDie(int& marker, int stop, int cont) override;
    // A starving larva postpones its maturation by 10 cycles per cycle, as
    // long as its maturing time has not passed maturingTimeLimit.
    void decrementFoodLevel() override;

protected:
    float humidityGrowth(float humidity) const override;
};

class CocoonAgent : public TBroodAgent {
public:
    using TBroodAgent::TBroodAgent;

    void initializeIdentity() override;
    void initializePersonalStimuli() override;
    // From maturingTimeBase upwards.
    void initializeMaturingTime() override;
    Agent* giveNextAgent() override;

protected:
    float humidityGrowth(float humidity) const override;
};

} // namespace volmi
