/*
 * Gives the light, humidity and feeding-place agents their identity and the one constant stimulus
 * each emits.
 */
#include "colony/passive_agents.h"

#include "foundations/display.h"

namespace volmi {

void TPassiveAgent::initPersonalStimuliWithValue(float aValue) {
    TLocatedAgent::initializePersonalStimuli();
    auto stimulus = std::make_unique<Stimulus>(myType(), aValue);
    stimulus->setPropagator(this);
    // Pushed after the base class has built its list, because typeStimulus takes the last entry as
    // the type's own.
    personalStimuli.push_back(std::move(stimulus));
}

void Light::initializeIdentity() {
    identity = {"light", "Light", HLightBMP[scalePictureIndex()]};
}

void Humidity::initializeIdentity() {
    identity = {"humidity", "Humidity", HHumidityBMP[scalePictureIndex()]};
}

void FoodLocation::initializeIdentity() {
    identity = {"locFood", "FoodLocation", HFoodPlaceBMP[scalePictureIndex()]};
}

} // namespace volmi
