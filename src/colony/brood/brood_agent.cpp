#include "colony/brood/brood_agent.h"

#include "colony/species/species.h"
#include "foundations/random.h"
#include "foundations/text_utils.h"
#include "kernel/places/agents_place.h"
#include "kernel/scheduler.h"

#include <algorithm>
#include <typeinfo>

namespace volmi {

namespace {

const NameId humidityName = nameIdOf("humidity");
const NameId lightName = nameIdOf("light");

// Stimulus i of a member of the group, matched by position; a member without
// one (never the case for brood of one kind) adds nothing.
float memberIntensity(Agent* member, std::size_t i) {
    if (i >= member->personalStimuli.size())
        return 0;
    return member->personalStimuli[i]->intensity();
}

// Visits the agents of the brood's type on its place, the brood among them.
// Each type of brood is one class: they are found by their class's identity
// instead of a cast of every agent of the place at every filing.
template <class Visit> void forEachOfGroup(const TBroodAgent& brood, Visit visit) {
    for (Agent* member : brood.place->agents)
        if (member->myType() == brood.myType() && typeid(*member) == typeid(brood))
            visit(*static_cast<TBroodAgent*>(member));
}

} // namespace

void TBroodAgent::init() {
    TBioAgent::init();
    dontPropagate = false;
}

float TBroodAgent::groupIntensity(std::size_t i) const {
    float sigma = 0.0f;
    for (Agent* member : place->agents)
        if (member->myType() == myType())
            sigma += std::max(memberIntensity(member, i), 0.0f);
    return sigma;
}

void TBroodAgent::propagateStimuli() {
    if (!place)
        return;
    primComputeStimuli();
    if (dontPropagate) {
        dontPropagate = false;
        for (auto& stimulus : personalStimuli)
            place->propagateStimulus(*stimulus, stimulus->intensity());
        return;
    }
    for (std::size_t i = 0; i < personalStimuli.size(); ++i)
        place->propagateStimulus(*personalStimuli[i], groupIntensity(i));
    forEachOfGroup(*this, [](TBroodAgent& member) { member.dontPropagate = true; });
}

void TBroodAgent::dePropagateStimuli() {
    if (!place)
        return;
    forEachOfGroup(*this, [](TBroodAgent& member) { member.depropagateStimuliSup(); });
}

void TBroodAgent::addNamesRead(std::vector<NameId>& names) const {
    names.insert(names.end(), {humidityName, lightName});
}

void TBroodAgent::primComputeStimuli() {
    Stimulus* type = typeStimulus();
    if (!place || !type)
        return;
    float growth = humidityGrowth(readIntensityOf(humidityName));
    const float light = readIntensityOf(lightName);
    if (light > 0)
        growth += 0.003f * light;
    type->setIntensity(type->intensity() + growth);
}

void TBroodAgent::primPropagateStimuli(int& marker, int, int cont) {
    propagateStimuli();
    marker += cont;
}

void TBroodAgent::primEat(const StimulusName& a_Symbol, int& marker, int stop, int cont) {
    if (!place) {
        marker += stop;
        return;
    }
    TBioAgent::primEat(a_Symbol, marker, stop, cont);
}

void TBroodAgent::primMature(int& marker, int stop, int cont) {
    if (!place) {
        marker += stop;
        return;
    }
    TBioAgent::primMature(marker, stop, cont);
    if (!isDead)
        return;
    // The group's records were withdrawn with this agent: file them anew.
    // `place` still names the place the agent left.
    for (Agent* member : place->allAgentsNamed(myType()))
        member->propagateStimuli();
}

void TBroodAgent::runAgentPrimitive(const TPrimitive& prim, int& execMark, int stop, int cont) {
    static const TKey cure("cure"), propagate("propagate"), eat("eat"), mature("mature");
    if (prim.name == cure)
        primCure(prim.args[0], execMark, stop, cont);
    else if (prim.name == propagate)
        primPropagateStimuli(execMark, stop, cont);
    else if (prim.name == eat)
        primEat(prim.args[0], execMark, stop, cont);
    else if (prim.name == mature)
        primMature(execMark, stop, cont);
    else
        TBioAgent::runAgentPrimitive(prim, execMark, stop, cont);
}

void TBroodAgent::appendStimulus(const TKey& name, float intensity) {
    auto stimulus = std::make_unique<Stimulus>(name, intensity);
    stimulus->setPropagator(this);
    personalStimuli.push_back(std::move(stimulus));
}

Agent* TBroodAgent::nextStage(TKey TSpecies::*role) const {
    if (!the_Species)
        return nullptr;
    return the_Species->newAgentFromClass((*the_Species).*role, lineage);
}

void TBroodAgent::leaveFood(int amount) {
    if (!place || !the_Species)
        return;
    Agent* food = the_Species->newAgentFromClass("FoodAgent", amount);
    if (!food)
        return;
    food->setPlace(place);
    The_Scheduler->mount(food);
}

double TBroodAgent::maturingDraw() {
    return static_cast<double>(Random(1000));
}

void TBroodAgent::setMaturingTime(double cycles) {
    MaturingTime = roundHalfEven(cycles);
}

} // namespace volmi
