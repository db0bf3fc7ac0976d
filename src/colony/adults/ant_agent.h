#pragma once
// AntAgent: the worker, an adult moving agent. It feels its own needs instead
// of emitting them (its hunger, maturing and care stimuli become internal),
// feels an urge to kill brood when it starves among brood without food, and
// carries out the primitives of its species' tasks: follow, carry, carryOne,
// putDown, cure, eat, kill, move and mature.
#include "colony/moving_agent.h"
#include "foundations/display.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace volmi {

class AntAgent : public TMovingAgent {
public:
    static constexpr float killEggUrge = 1000;
    static constexpr float killLarvaUrge = 500;
    // The hunger intensity sensed from larvae at which they count as starving.
    static constexpr float larvaStarvingLevel = 80;

    // `lineage` is the lineage of the queen whose brood the worker came from.
    using TMovingAgent::TMovingAgent;

    void initializeIdentity() override;
    void initializeInternalStimuli() override;
    // Also reads the class variable "restAtWorkSite".
    void initializeTasks() override;
    // The adult's lifespan: maturingTimeBase spread over maturingTimeDelta.
    void initializeMaturingTime() override;
    void runAgentPrimitive(const TPrimitive& prim, int& execMark, int stop, int cont) override;
    Agent* giveNextAgent() override { return nullptr; }
    // The picture for the carried kind (or none) and the heading.
    void computeImage() override;
    // The pictures of this kind of adult carrying nothing, by heading.
    virtual const std::array<PictureHandle, 16>* walkingPictures() const { return &HAntBMP; }

    Neighbours autorizedNeighbours() override;
    Neighbours extraAutorizedNeighbours() override;
    Neighbours extraSensingNeighbours() override;
    bool extractCarriedAgent(const std::string& className, LineReader& in,
                             bool setInPlace) override;

    // Cures itself by one; continues while it still needs cure.
    void primCureSelf(int& execMark, int stop, int cont);
    // Kills the youngest other agent of that type on its own place.
    void primKill(const TKey& aType, int& execMark, int stop, int cont);
    bool larvaStarving() const;
    bool carriesFood() const;

    // Where the adult last began the work of a task that learns: the place
    // of that task's first primitive after the follows that lead to it
    // (where a forager took its food, a nurse cared). Kept only when the
    // class rests at its work site (restAtWorkSite above 0).
    std::optional<point> workSite;

protected:
    void addNamesRead(std::vector<NameId>& names) const override;

private:
    // The open neighbours in the directions angle + first .. angle + last
    // (modulo 8); with `free`, only those without an agent of this type.
    Neighbours neighboursTurning(int first, int last, bool free) const;
    float killEggIntensity() const;
    float killLarvaIntensity() const;
    // Starving itself, or sensing starving larvae, and no food around.
    bool starvingWithoutFood() const;
    // Notes the place as the work site when `prim` begins a work task's work.
    void noteWorkSite(const TPrimitive& prim);
    // While the idle task runs, a step towards a work site farther than
    // restAtWorkSite_: false when the idle task's primitive runs instead.
    bool walkToWorkSite(int& execMark, int cont);

    // The class variable "restAtWorkSite", in steps (0 when the species has
    // none): while its idle task runs, an adult farther than that from its
    // work site walks towards it instead of idling.
    int restAtWorkSite_ = 0;
};

} // namespace volmi
