#pragma once
// A food item: a living agent without tasks whose food level is the rations
// left. It smells in proportion to what is left (less on damp places), wastes
// away one ration per "Food Decrease" period while it lies on a place, and
// vanishes when exhausted.
#include "colony/bio_agent.h"

namespace volmi {

class FoodAgent : public TBioAgent {
public:
    // Food brought to the feeding places by the food supply.
    static constexpr int suppliedLevel = 40;

    explicit FoodAgent(int a_foodLevel) : TBioAgent(0), initialFoodLevel(a_foodLevel) {}

    void init() override;
    void initializeIdentity() override;
    void initOffset() override;
    void initializePersonalStimuli() override;
    void initializeMaturingTime() override;
    Agent* giveNextAgent() override { return nullptr; }
    bool isActive() override { return false; }
    void performAction() override;
    // One ration less, the whole pile's smell withdrawn and filed again.
    void decrementFood() override;
    // The same as an item of a pile that bites with all its items, whose
    // smell its caller files again after the last bite.
    void biteInItsPile();
    // Carried food does not fade.
    void decrementTypeStimulusBy(float) override {}
    void fileOut(std::ostream& out) override;
    bool fileIn(LineReader& in, bool setInPlace) override;
    // "Food Decrease" and "Adding Food", with the species' intervals.
    static void installFoodActions();

private:
    void computeFoodStimulus(Stimulus& stimulus);
    // One ration less; an exhausted item leaves its place and dies.
    void loseRation(AgentsPlace& here);

    int initialFoodLevel;
};

// The smells of the food items on a place, in the place's order.
std::vector<Stimulus*> smellsOf(const AgentsPlace& pile);

// The "Food Decrease" action: every passive agent of the scheduler acts once,
// and every food item on a place bites once into its level.
void schedulePassiveAgents();

} // namespace volmi
