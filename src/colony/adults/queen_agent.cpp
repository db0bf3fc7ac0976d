/*
 * Gives an adult the ability to found a lineage and lay. init fills her food and sets the first
 * laying time; from then on layEggsIntensity raises the urge once that time is reached and she is
 * fed, and the "layEgg" primitive leads to primLayEggs. That method checks the place, creates the
 * egg through layAgent and moves layEggsTime on by layEggsInterval, which silences the urge until
 * the next round.
 */
#include "colony/adults/queen_agent.h"

#include "colony/species/species.h"
#include "foundations/display.h"
#include "foundations/text_utils.h"
#include "foundations/trace.h"
#include "kernel/places/agents_place.h"
#include "kernel/scheduler.h"

namespace volmi {

namespace {

// A place is fit for laying when it is humid enough and dark enough.
constexpr float layingHumidity = 45.0f;
constexpr float layingLight = 5.0f;
const NameId humidityName = nameIdOf("humidity");
const NameId lightName = nameIdOf("light");

} // namespace

// TBioAgent takes the constructor number as the lineage; here that number moves to myMother and
// the scheduler's counter supplies a fresh lineage. With the counter at 5, this queen gets 5 and
// the next one 6. Without a scheduler she keeps the constructor number as her own lineage.
void QueenAgent::init() {
    AntAgent::init();
    foodLevel = maxFoodLevel; // a new queen is fed
    initializeLayEggsTime();
    if (The_Scheduler)
        lineage = The_Scheduler->lineageNumber++;
    myMother = static_cast<std::int8_t>(initNumber);
}

void QueenAgent::initializeIdentity() {
    identity = {"queen", "QueenAgent", HQueenBMP[0]};
}

void QueenAgent::initializeInternalStimuli() {
    AntAgent::initializeInternalStimuli();
    internalStimuli.push_back(
        computedStimulus<QueenAgent, &QueenAgent::layEggsIntensity>("layEggsQueen"));
}

// Both bounds are inclusive: at time 200 with layEggsTime 200 and a food level of 5, the urge is
// already 1000.
float QueenAgent::layEggsIntensity() const {
    return time >= layEggsTime && foodLevel >= layingFoodLevel ? layUrge : noLayUrge;
}

void QueenAgent::addNamesRead(std::vector<NameId>& names) const {
    AntAgent::addNamesRead(names);
    names.insert(names.end(), {humidityName, lightName});
}

void QueenAgent::initializeLayEggsTime() {
    layEggsTime = static_cast<long>(getVal("layEggsTime"));
    layEggsInterval = layEggsTime;
}

void QueenAgent::runAgentPrimitive(const TPrimitive& prim, int& execMark, int stop, int cont) {
    if (prim.name == TKey("layEgg")) {
        primLayEggs(execMark, stop, cont);
        return;
    }
    AntAgent::runAgentPrimitive(prim, execMark, stop, cont);
}

Agent* QueenAgent::layAgent(const std::string& aClass, int initNumber) {
    if (!place || !the_Species || !The_Scheduler)
        return nullptr;
    Agent* laid = the_Species->newAgentFromClass(aClass, initNumber);
    if (!laid) {
        debug("The queen " + Si(myIndex()) + " lays nothing: \"" + aClass +
              "\" is not a class of agent.");
        return nullptr;
    }
    // The place is set before mounting, so the scheduler receives an agent that already stands
    // somewhere.
    laid->setPlace(place);
    The_Scheduler->mount(laid);
    return laid;
}

void QueenAgent::primLayEggs(int& execMark, int, int cont) {
    const float humidity = readIntensityOf(humidityName);
    const float light = readIntensityOf(lightName);
    // The limits are strict: humidity 50 with light 3 will do, humidity 45 will not, unless she
    // starves or lacks care. On an unfit place layEggsTime is left alone, so the urge persists.
    if ((humidity > layingHumidity && light < layingLight) || starving() || preAbandoned()) {
        layAgent(the_Species ? the_Species->eggClass.str() : std::string(), lineage);
        // A laying that failed waits for the next interval too, so that a
        // species naming an unknown egg class traces once per interval
        // rather than at every cycle.
        postponeLaying();
    }
    execMark += cont;
}

void QueenAgent::fileOut(std::ostream& out) {
    AntAgent::fileOut(out);
    putLine(out, "Lay eggs time " + Si(layEggsTime));
    putLine(out, "Mother id " + Si(myMother));
}

bool QueenAgent::fileIn(LineReader& in, bool setInPlace) {
    if (!AntAgent::fileIn(in, setInPlace))
        return false;
    std::string layLine, motherLine;
    // Both lines are read before either field changes, in the order fileOut wrote them.
    if (!in.readLine(layLine) || !in.readLine(motherLine))
        return false;
    layEggsTime = ivalue(lastWord(layLine));
    myMother = static_cast<std::int8_t>(ivalue(lastWord(motherLine)));
    return true;
}

} // namespace volmi
