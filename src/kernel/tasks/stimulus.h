#pragma once
// A named signal of some intensity that an agent emits into the nest or keeps
// for itself. A compute procedure, when attached, recomputes the strength from
// the emitter's state every time the intensity is read.
#include "foundations/tkey.h"

#include <memory>
#include <vector>

namespace volmi {

class Agent;
class TPlace;
class Stimulus;

// Stimulus names as small numbers, handed out in order of first use and kept
// for the life of the program, so that tables of names can be plain arrays.
// A simulation uses the few names of its species.
using NameId = int;
inline constexpr NameId noName = -1;
NameId nameIdOf(const TKey& name);
const TKey& nameOfId(NameId id);

// A name that keeps its number once it has been looked up: the arguments of
// a primitive, which following agents read every cycle. The number is looked
// up at its first use, as nameIdOf would be, so that names are numbered in
// the same order.
class StimulusName : public TKey {
public:
    StimulusName() = default;
    template <class Text> StimulusName(const Text& text) : TKey(text) {}

    NameId id() const {
        if (id_ == unknown)
            id_ = nameIdOf(*this);
        return id_;
    }

private:
    static constexpr NameId unknown = -2;
    mutable NameId id_ = unknown;
};

// Recomputes the strength of a stimulus, from its propagator's state.
using computeStimProc = void (*)(Stimulus&);

class Stimulus {
public:
    Stimulus(const TKey& aName, float anIntensity)
        : id(nameIdOf(aName)), strength(anIntensity), name(aName) {}
    virtual ~Stimulus() = default;

    // Runs the compute procedure first when one is attached.
    float intensity() {
        if (computeFlag)
            computeProcedure(*this);
        return strength;
    }
    void setIntensity(float anIntensity) { strength = anIntensity; }
    void setOrigin(TPlace* aPlace) { origin = aPlace; }
    void setPropagator(Agent* aPropagator) { propagator = aPropagator; }
    void setComputeProcedure(computeStimProc aProc);

    // A frozen snapshot: the fresh intensity, and no compute procedure.
    virtual std::unique_ptr<Stimulus> copy();
    // A frozen record of this stimulus with that intensity, filed at that place.
    std::unique_ptr<Stimulus> recordAt(TPlace* place, float anIntensity) const;
    // Makes this stimulus such a record of `from`, as recordAt would.
    void becomeRecordOf(const Stimulus& from, TPlace* place, float anIntensity);
    virtual void decrementIntensity();
    virtual bool isPersistent() const { return false; }
    virtual void updateDepositingTime() {}

    // What reading the intensity takes comes first, within one cache line
    // of the object's start, and the name last: agents read their internal
    // stimuli every cycle, by number.
    NameId id; // the number of `name`
    float strength;
    bool computeFlag = false;
    int propagationDecrement = 1;
    Agent* propagator = nullptr;
    computeStimProc computeProcedure = nullptr;
    TPlace* origin = nullptr;
    TKey name;

private:
    // A frozen copy of `from` with that intensity.
    Stimulus(const Stimulus& from, float anIntensity);
};

// A list of stimuli owned by whoever holds the list.
using StimulusList = std::vector<std::unique_ptr<Stimulus>>;

// The value of one name that an agent perceived at its place.
struct Perceived {
    NameId id;
    float intensity;
};

// "default", intensity 1.0: every agent with tasks feels a copy of it.
extern std::unique_ptr<Stimulus> DefaultStimulus;
// Creates DefaultStimulus if it does not exist yet.
void initDefaultStimulus();

} // namespace volmi
