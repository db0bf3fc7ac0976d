/*
 * Ties an agent to one place, where its stimuli are filed and its picture is drawn. A null place
 * means it is off the grid, and then filing, withdrawing and drawing do nothing.
 */
#include "colony/located_agent.h"

#include "foundations/display.h"
#include "kernel/places/agents_place.h"

namespace volmi {

void TLocatedAgent::init() {
    TKernelAgent::init();
    initOffset();
}

// Does not take the agent off an earlier place; a caller that moves it must do that first.
void TLocatedAgent::setPlace(AgentsPlace* aPlace) {
    place = aPlace;
    if (aPlace) aPlace->addAgent(this);
}

void TLocatedAgent::propagateStimuli() {
    if (!place)
        return;
    for (auto& stimulus : personalStimuli)
        place->propagateStimulus(*stimulus);
}

void TLocatedAgent::dePropagateStimuli() {
    if (!place)
        return;
    // Persistent stimuli stay filed when the others are withdrawn.
    for (auto& stimulus : personalStimuli)
        if (!stimulus->isPersistent())
            place->dePropagateStimulus(*stimulus);
}

void TLocatedAgent::display() {
    computeImage();
    DrawingSurface* surface = The_Display.HWind;
    if (!surface || !place) return;
    surface->drawPicture(myImage(), placePixelX(place->x()) + bitmapOffset.x,
                         placePixelY(place->y()) + bitmapOffset.y, The_Display.scale, true);
}

void TLocatedAgent::decrementTypeStimulusBy(float anExtended) {
    if (Stimulus* stimulus = typeStimulus()) stimulus->setIntensity(stimulus->intensity() - anExtended);
}

void TLocatedAgent::fadeWhileCarried() {
    // Goes through the virtual decrement, so a class can opt out of fading. An intensity of 10
    // becomes 9.
    if (Stimulus* type = typeStimulus())
        decrementTypeStimulusBy(type->intensity() / 10);
}

// Relies on subclasses appending their type stimulus last.
Stimulus* TLocatedAgent::typeStimulus() const {
    return personalStimuli.empty() ? nullptr : personalStimuli.back().get();
}

} // namespace volmi
