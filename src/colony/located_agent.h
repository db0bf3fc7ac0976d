#pragma once
// TLocatedAgent: an agent with tasks that stands on one place, shows a
// picture there and files its personal stimuli at that place.
#include "field/place.h"
#include "kernel/agent.h"

namespace volmi {

class TLocatedAgent : public TKernelAgent {
public:
    void init() override;

    void setPlace(AgentsPlace* aPlace) override;
    void propagateStimuli() override;
    void dePropagateStimuli() override;
    // Draws the picture, combined by AND, at the place's square plus the offset.
    void display() override;

    virtual void initOffset() { bitmapOffset = {0, 0}; }
    // Recomputes the identity so that the picture follows the current scale.
    virtual void computeImage() { initializeIdentity(); }
    virtual void decrementTypeStimulusBy(float anExtended);
    // The type stimulus fades by a tenth of what it is.
    void fadeWhileCarried() override;

    unsigned myImage() const { return identity.myImage; }
    // Leaves the grid while another agent carries it.
    void beCarried() { place = nullptr; }
    // The last personal stimulus, or null when there is none.
    Stimulus* typeStimulus() const;

    point bitmapOffset;
};

} // namespace volmi
