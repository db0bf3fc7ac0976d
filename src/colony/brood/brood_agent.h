#pragma once
// TBroodAgent: the immobile, developing members of the colony. Brood of one
// kind lying on one place acts as one source: one member of the group reports
// the summed stimuli of all of them, and that duty moves along the group from
// one propagation pass to the next. Each member's type stimulus grows every
// time it propagates, faster or slower with the humidity and light it senses.
#include "colony/bio_agent.h"

namespace volmi {

class TSpecies;

class TBroodAgent : public TBioAgent {
public:
    explicit TBroodAgent(int lineage) : TBioAgent(lineage) {}

    void init() override;

    // Grows the type stimulus, then files at the place the group's sums when
    // this agent is not marked (marking the whole group), its own values when
    // it is (and the mark goes).
    void propagateStimuli() override;
    // The sum over the group on the place (this agent among them) of personal
    // stimulus i of each, negative ones counting as 0.
    float groupIntensity(std::size_t i) const;
    // Withdraws the records of the whole group on the place, since any
    // member may be the one carrying the sums.
    void dePropagateStimuli() override;
    void runAgentPrimitive(const TPrimitive& prim, int& execMark, int stop, int cont) override;
    void primMature(int& marker, int stop, int cont) override;
    // Stops while the agent is carried.
    void primEat(const StimulusName& a_Symbol, int& marker, int stop, int cont) override;

    // Withdraws this agent's own records only.
    virtual void depropagateStimuliSup() { TBioAgent::dePropagateStimuli(); }
    // Adds the growth of one propagation to the type stimulus.
    virtual void primComputeStimuli();
    virtual void primPropagateStimuli(int& marker, int stop, int cont);

    // Set when another member has just reported the group's sums.
    bool dontPropagate = false;

protected:
    // Humidity and light, for the growth.
    void addNamesRead(std::vector<NameId>& names) const override;
    // The growth per propagation due to the sensed humidity.
    virtual float humidityGrowth(float humidity) const = 0;
    // Appends a personal stimulus of fixed intensity emitted by this agent.
    void appendStimulus(const TKey& name, float intensity);
    // The agent of the class that plays `role` in the species, with this
    // agent's lineage; null when that class is unknown.
    Agent* nextStage(TKey TSpecies::*role) const;
    // A food item of `amount` rations laid on the agent's place and scheduled.
    void leaveFood(int amount);
    // The class variables maturingTimeBase and maturingTimeDelta.
    double maturingTimeBase() const { return getVal("maturingTimeBase"); }
    double maturingTimeDelta() const { return getVal("maturingTimeDelta"); }
    // A draw of 0..999 that spreads maturing times over the delta.
    static double maturingDraw();
    void setMaturingTime(double cycles);
};

} // namespace volmi
