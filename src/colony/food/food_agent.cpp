/*
 * Runs the life of a food item, from its first level to its death when the rations run out. The
 * periodic action walks the scheduler's passive agents and sends items lying on a place through
 * BittenPiles when the smell can wait, and the rest through performAction. Both ways reach
 * loseRation for an item on a place; they differ in who files the pile's smell again.
 */
#include "colony/food/food_agent.h"

#include "colony/food/bitten_piles.h"
#include "colony/species/species.h"
#include "foundations/display.h"
#include "foundations/number_format.h"
#include "foundations/random.h"
#include "foundations/text_utils.h"
#include "kernel/places/agents_place.h"
#include "kernel/scheduler.h"

#include <algorithm>

namespace volmi {

namespace {

const TKey foodType("food");
const NameId humidityName = nameIdOf("humidity");

} // namespace

void FoodAgent::init() {
    TBioAgent::init();
    // Set after the base init, so that the amount given to the constructor stands.
    foodLevel = static_cast<float>(initialFoodLevel);
    installFoodActions();
}

void FoodAgent::installFoodActions() {
    if (!The_Scheduler || !the_Species) return;
    The_Scheduler->installAction(roundHalfEven(the_Species->giveValFor("FoodAgent", "decrementTime")), "Food Decrease",
                                 schedulePassiveAgents);
    The_Scheduler->installAction(roundHalfEven(the_Species->giveValFor("Simulation", "feedingTime")),
                                 "Adding Food", [] {
                                     if (the_Species) the_Species->addFood();
                                 });
}

void FoodAgent::initializeIdentity() {
    identity = {"food", "FoodAgent", HFoodBMP[scalePictureIndex()]};
}

void FoodAgent::initOffset() {
    const int range = scalePictureIndex() * 8;
    bitmapOffset = {static_cast<int>(Random(range)), static_cast<int>(Random(range))};
}

void FoodAgent::initializePersonalStimuli() {
    Agent::initializePersonalStimuli();
    auto stimulus = std::make_unique<Stimulus>(TKey("food"), 0.0f);
    stimulus->setPropagator(this);
    // The procedure captures nothing and finds its item through the propagator, which must
    // therefore be set and be a FoodAgent.
    stimulus->setComputeProcedure(
        [](Stimulus& s) { static_cast<FoodAgent*>(s.propagator)->computeFoodStimulus(s); });
    personalStimuli.push_back(std::move(stimulus));
}

void FoodAgent::computeFoodStimulus(Stimulus& stimulus) {
    if (!place) return; // carried: the smell keeps its last value
    const long humidity = roundHalfEven(place->intensityOf(humidityName));
    // Level 40 at humidity 50 gives 40 - 16 = 24. Level 5 at humidity 60 would give -15 and is
    // raised to 1, so food that is left can still be smelled; without food the value may be
    // negative.
    long intens = roundHalfEven(foodLevel) - humidity / 3;
    if (foodLevel > 0) intens = std::max(intens, 1L);
    stimulus.setIntensity(static_cast<float>(intens));
}

void FoodAgent::initializeMaturingTime() { MaturingTime = roundHalfEven(getVal("maturingTime")); }

void FoodAgent::performAction() {
    if (isDead) return;
    // Time also passes for carried food, but only food on a place loses a ration here.
    ++time;
    if (place) decrementFood();
}

// The pointers belong to the items and hold only as long as these live. The smell is taken from
// the front of each item's stimuli, so it has to be the first one there.
std::vector<Stimulus*> smellsOf(const AgentsPlace& pile) {
    std::vector<Stimulus*> smells;
    for (Agent* item : pile.agents)
        if (item->myType() == foodType)
            smells.push_back(item->personalStimuli.front().get());
    return smells;
}

void FoodAgent::loseRation(AgentsPlace& here) {
    foodLevel -= 1;
    if (foodLevel > 0) return;
    // The item leaves the pile before it dies, so a list of smells taken afterwards no longer
    // includes it. No task is running, hence the throwaway marker and the zero steps.
    here.removeAgent(this);
    int marker = 0;
    primDie(marker, 0, 0);
}

// Each item's smell follows its level, so the whole pile's smell is withdrawn
// and filed again, in one pass each way.
void FoodAgent::decrementFood() {
    if (!place) {
        foodLevel -= 1;
        return;
    }
    // Kept in a local because the item may leave its place in loseRation. The smells are listed a
    // second time for the same reason: an exhausted item must not be filed again.
    AgentsPlace* here = place;
    here->dePropagateStimuli(smellsOf(*here));
    loseRation(*here);
    here->propagateStimuli(smellsOf(*here));
}

// Leaves the records of the pile untouched; the caller has to file them again.
void FoodAgent::biteInItsPile() {
    if (isDead) return;
    ++time;
    if (place) loseRation(*place);
}

void FoodAgent::fileOut(std::ostream& out) {
    Agent::fileOut(out);
    putLine(out, "Food Level = " + foodLevelValue(foodLevel));
}

bool FoodAgent::fileIn(LineReader& in, bool setInPlace) {
    if (!Agent::fileIn(in, setInPlace)) return false;
    std::string line;
    if (!in.readLine(line)) return false;
    // Reads the line that fileOut adds after the base's lines, rounding the level to whole
    // rations.
    foodLevel = static_cast<float>(roundHalfEven(rvalue(lastWord(line))));
    return true;
}

void schedulePassiveAgents() {
    if (!The_Scheduler) return;
    // A food item that dies only leaves the list at the next cycle, so the
    // list keeps its length while it is walked.
    const TNewCollection<Agent>& passive = The_Scheduler->passiveAgents;
    const int count = passive.Count();
    BittenPiles piles;
    for (int i = 0; i < count; ++i) {
        Agent* agent = passive.At(i);
        auto* item = dynamic_cast<FoodAgent*>(agent);
        // Asked anew for each item, since an earlier performAction may have filed smells and so
        // changed the answer.
        if (item && item->place && !item->isDead && piles.canWait())
            piles.bite(*item);
        else
            agent->performAction();
    }
    // Must follow the whole walk, so that each pile is filed with the levels left after its last
    // bite; without bites it does nothing.
    piles.fileAgain();
}

} // namespace volmi
