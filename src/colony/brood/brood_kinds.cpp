/*
 * Supplies what the shared brood code leaves open for eggs, larvae and cocoons: picture, stimuli,
 * maturing time, next stage and growth under humidity. The base propagation calls humidityGrowth
 * and adds the result to the last personal stimulus. The order in which stimuli are appended
 * therefore decides which of them grows.
 */
#include "colony/brood/brood_kinds.h"

#include "colony/species/species.h"
#include "foundations/display.h"
#include "foundations/random.h"
#include "foundations/text_utils.h"

#include <algorithm>

namespace volmi {

namespace {

// Eggs and larvae: most in dry places.
float dryPlaceGrowth(float humidity) {
    // Handled apart to avoid dividing by zero. Above zero, humidity 10 gives 0.005, and from 50
    // upwards the floor of 0.001 holds.
    if (humidity == 0)
        return 0.05f;
    return std::max(0.05f / humidity, 0.001f);
}

int randomOffset(int range) {
    return static_cast<int>(Random(range * scalePictureIndex()));
}

} // namespace

// ---- EggAgent ----

void EggAgent::initializeIdentity() {
    identity = {"egg", "EggAgent", HEggBMP[scalePictureIndex()]};
}

void EggAgent::initializePersonalStimuli() {
    TBroodAgent::initializePersonalStimuli();
    appendStimulus("locEgg", 1.0f);
    // Must stay last: typeStimulus() takes the last entry, so this one grows from 0 while "locEgg"
    // keeps its 1.
    appendStimulus("egg", 0.0f);
}

void EggAgent::initOffset() {
    bitmapOffset.x = randomOffset(14);
    bitmapOffset.y = randomOffset(14);
}

void EggAgent::initializeMaturingTime() {
    // The draw of 0..999 becomes -0.5..0.499 of the delta: with base 100 and delta 20, a draw of 0
    // gives 90 and 500 gives 100.
    setMaturingTime(maturingTimeBase() + (maturingDraw() / 1000 - 0.5) * maturingTimeDelta());
}

Agent* EggAgent::giveNextAgent() {
    return nextStage(&TSpecies::larvaClass);
}

void EggAgent::primDie(int& marker, int stop, int cont) {
    // Food is laid before the base class handles the death, because leaveFood needs the egg's
    // place.
    if (time < MaturingTime)
        leaveFood(foodWhenUnripe);
    TBroodAgent::primDie(marker, stop, cont);
}

float EggAgent::humidityGrowth(float humidity) const {
    return dryPlaceGrowth(humidity);
}

// ---- LarvaAgent ----

void LarvaAgent::initializeIdentity() {
    identity = {"larva", "LarvaAgent", HLarvaBMP[scalePictureIndex()]};
}

void LarvaAgent::initializePersonalStimuli() {
    TBroodAgent::initializePersonalStimuli();
    appendStimulus("locLarva", 1.0f);
    appendStimulus("larva", 0.0f);
}

void LarvaAgent::initOffset() {
    bitmapOffset.x = randomOffset(8);
    bitmapOffset.y = randomOffset(13);
}

void LarvaAgent::initializeMaturingTime() {
    // The delta is only added: with base 100 and delta 20, a draw of 0 gives 100 and 500 gives
    // 110.
    setMaturingTime(maturingTimeBase() + (maturingTimeDelta() / 1000) * maturingDraw());
}

Agent* LarvaAgent::giveNextAgent() {
    return nextStage(&TSpecies::cocoonClass);
}

void LarvaAgent::primDie(int& marker, int stop, int cont) {
    // From 30 rations for a larva that has just hatched to 50 for a ripe one.
    if (time < MaturingTime)
        leaveFood(30 + static_cast<int>(roundHalfEven(20.0 * time / MaturingTime)));
    TBroodAgent::primDie(marker, stop, cont);
}

// The limit is tested before the 10 is added, so the time can end up to 10 beyond it: with a limit
// of 200, a time of 200 still becomes 210.
void LarvaAgent::decrementFoodLevel() {
    TBroodAgent::decrementFoodLevel();
    if (starving() && MaturingTime <= getVal("maturingTimeLimit"))
        MaturingTime += 10;
}

float LarvaAgent::humidityGrowth(float humidity) const {
    return dryPlaceGrowth(humidity);
}

// ---- CocoonAgent ----

void CocoonAgent::initializeIdentity() {
    identity = {"cocoon", "CocoonAgent", HCocoonBMP[scalePictureIndex()]};
}

void CocoonAgent::initializePersonalStimuli() {
    TBroodAgent::initializePersonalStimuli();
    appendStimulus("cocoon", 0.0f);
}

void CocoonAgent::initializeMaturingTime() {
    setMaturingTime(maturingTimeBase() + (maturingDraw() / 1000) * maturingTimeDelta());
}

Agent* CocoonAgent::giveNextAgent() {
    return nextStage(&TSpecies::antClass);
}

// Cocoons: most in places more humid than 55.
float CocoonAgent::humidityGrowth(float humidity) const {
    // Zero humidity gives no growth, while other values get at least 0.001; humidity 65 gives
    // 0.03.
    if (humidity == 0)
        return 0.0f;
    return std::max((humidity - 55) * 0.003f, 0.001f);
}

} // namespace volmi
