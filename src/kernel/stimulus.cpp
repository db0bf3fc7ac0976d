/*
 * Computes stimulus strengths on demand: once a procedure is set, each intensity() call runs it
 * first, so even reading or copying may change the stimulus.
 */
#include "kernel/stimulus.h"

namespace volmi {

std::unique_ptr<Stimulus> DefaultStimulus;

void initDefaultStimulus() {
    if (!DefaultStimulus) DefaultStimulus = std::make_unique<Stimulus>(TKey("default"), 1.0f);
}

float Stimulus::intensity() {
    if (computeFlag) computeProcedure(this);
    return strength;
}

void Stimulus::setComputeProcedure(computeStimProc aProc) {
    computeProcedure = std::move(aProc);
    computeFlag = true;
}

// Takes the strength as it is now; the procedure is not handed to the snapshot.
std::unique_ptr<Stimulus> Stimulus::copy() {
    auto snapshot = std::make_unique<Stimulus>(name, intensity());
    snapshot->propagationDecrement = propagationDecrement;
    snapshot->origin = origin;
    snapshot->propagator = propagator;
    return snapshot;
}

// The original's procedure still runs through copy(), though its result is replaced.
std::unique_ptr<Stimulus> Stimulus::copyWithIntensity(float anIntensity) {
    auto snapshot = copy();
    snapshot->strength = anIntensity;
    return snapshot;
}

void Stimulus::decrementIntensity() { strength = intensity() - propagationDecrement; }

} // namespace volmi
