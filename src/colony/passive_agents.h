#pragma once
// Agents of the nest's surroundings that never act: light and humidity
// sources and the marker of a feeding place, each emitting one stimulus of
// fixed strength named after its type.
#include "colony/located_agent.h"

namespace volmi {

class TPassiveAgent : public TLocatedAgent {
public:
    bool isActive() override { return false; }
    void performAction() override {}
    // The agent keeps whatever tasks the species gives its class; it is never
    // asked to act, so it never runs them.

protected:
    // One personal stimulus named after the type, with this intensity.
    void initPersonalStimuliWithValue(float aValue);
};

class Light : public TPassiveAgent {
public:
    static constexpr float strength = 20;
    void initializeIdentity() override;
    void initializePersonalStimuli() override { initPersonalStimuliWithValue(strength); }
};

class Humidity : public TPassiveAgent {
public:
    static constexpr float strength = 60;
    void initializeIdentity() override;
    void initializePersonalStimuli() override { initPersonalStimuliWithValue(strength); }
};

class FoodLocation : public TPassiveAgent {
public:
    static constexpr float strength = 40;
    void initializeIdentity() override;
    void initializePersonalStimuli() override { initPersonalStimuliWithValue(strength); }
};

} // namespace volmi
