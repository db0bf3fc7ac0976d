/*
 * Runs the rivalry for reproduction between the queens of a colony. The quantity they contend over
 * is layEggsInterval: ovarianState turns it into a rank, sensing rivals either lengthens it or
 * selects an opponent, and a fight changes it for both queens. Sensing must come first, because
 * collectStimuli sets selectedOpponent, triggerTasks acts on that choice and primAggress checks
 * again that the opponent is usable. Laying shortens the interval, and fecondateQueen, a scheduled
 * action outside the class, favours the shortest one; its choice decides whether primLayEggs can
 * yield eggs or food.
 */
#include "colony/adults/dino_queen_agent.h"

#include "colony/species/species.h"
#include "foundations/display.h"
#include "foundations/random.h"
#include "foundations/text_utils.h"
#include "kernel/places/agents_place.h"
#include "kernel/global_time.h"
#include "kernel/scheduler.h"

#include <algorithm>
#include <vector>

namespace volmi {

long fecondationTime = 0;

namespace {

const TKey aggressName("aggress");
const NameId aggressId = nameIdOf(aggressName);

long classInteger(const TBioAgent& agent, const char* name) {
    return roundHalfEven(agent.getVal(name));
}

// A dominance queen that is still alive, or null for any other agent.
DinoQueenAgent* livingDominanceQueen(Agent* agent) {
    auto* queen = dynamic_cast<DinoQueenAgent*>(agent);
    return queen && !queen->isDead ? queen : nullptr;
}

} // namespace

// The base init leaves a fixed laying time, which is replaced here by a value spread around
// layEggsTime, so queens of one class can start with different intervals. A draw of 0 gives base
// minus delta; with a base of 100, a delta of 20 and a draw of 750, the factor is 750 / 500 - 1 =
// 0.5 and the interval becomes 110.
void DinoQueenAgent::init() {
    QueenAgent::init();
    const long base = classInteger(*this, "layEggsTime");
    const long delta = classInteger(*this, "layEggsTimeDelta");
    const double r = static_cast<double>(Random(1000));
    layEggsTime =
        roundHalfEven(static_cast<double>(base) + (r / 500 - 1) * static_cast<double>(delta));
    layEggsInterval = layEggsTime;
    inhibitStrength = classInteger(*this, "inhibitStrength");
    inhibitDecrement = classInteger(*this, "inhibitDecrement");
    isFecondated = false;
    if (The_Scheduler)
        The_Scheduler->installAction(fecondationInterval, "Fecondation", fecondateQueen);
}

void DinoQueenAgent::initializeIdentity() {
    identity = {"queen", "DinoQueenAgent", HQueenBMP[0]};
}

void DinoQueenAgent::initializePersonalStimuli() {
    QueenAgent::initializePersonalStimuli();
    personalStimuli.push_back(
        computedStimulus<DinoQueenAgent, &DinoQueenAgent::computeInhibitStimulus>(aggressName));
}

// A negative activeAggression counts as active too, but chooseOpponent then accepts nobody.
bool DinoQueenAgent::activeMode() const {
    return classInteger(*this, "activeAggression") != 0;
}

float DinoQueenAgent::computeInhibitStimulus() const {
    return activeMode() ? activeSignal : static_cast<float>(ovarianState());
}

// With inhibitStrength 1000, an interval of 400 gives 2.5, which rounds to the even 2, and an
// interval of 200 gives 5.
int DinoQueenAgent::ovarianState() const {
    // Class variables that let the interval fall below 1 would divide by
    // zero: such an interval counts as 1.
    const long interval = std::max(layEggsInterval, 1L);
    return static_cast<int>(
        roundHalfEven(static_cast<double>(inhibitStrength) / static_cast<double>(interval)));
}

// The minimum is applied after the subtraction: with minLayEggsTime at 100, an interval of 105
// less 10 ends at 100, not 95. An interval already below the minimum is raised to it.
void DinoQueenAgent::decrementLayEggsInterval(long a_number) {
    layEggsInterval = std::max(layEggsInterval - a_number, classInteger(*this, "minLayEggsTime"));
}

void DinoQueenAgent::runAgentPrimitive(const TPrimitive& prim, int& execMark, int stop, int cont) {
    if (prim.name == aggressName) {
        primAggress(execMark, stop, cont);
        return;
    }
    QueenAgent::runAgentPrimitive(prim, execMark, stop, cont);
}

void DinoQueenAgent::collectStimuli() {
    QueenAgent::collectStimuli();
    // A selection belongs to the sensing that made it.
    selectedOpponent = nullptr;
    // Cleared before the place check, so a queen without a place falls back on the base
    // triggerTasks.
    choseOpponent_ = false;
    if (!place)
        return;
    const TNewCollection<Stimulus> signals = place->allStimuliNamed(aggressName);
    if (activeMode()) {
        chooseOpponent(signals);
        return;
    }
    // Rivals add up: signals of 3 and 2 lengthen the interval by 5 in one sensing. Her own signal
    // is left out, or she would inhibit herself.
    for (Stimulus* signal : signals)
        if (signal->propagator != this)
            layEggsInterval += roundHalfEven(signal->intensity());
}

void DinoQueenAgent::triggerTasks() {
    // The flag says that the sensing ran in active mode, not that it found an opponent; when it
    // found none, the trigger at the end is skipped.
    if (!choseOpponent_) {
        QueenAgent::triggerTasks();
        return;
    }
    triggerPerceived(aggressId);
    triggerInternal();
    if (selectedOpponent)
        triggerTaskNamed(aggressId, opponentSignal_);
}

void DinoQueenAgent::chooseOpponent(const TNewCollection<Stimulus>& signals) {
    struct Candidate {
        Stimulus* signal;
        DinoQueenAgent* emitter;
    };
    choseOpponent_ = true;
    const long aggression = classInteger(*this, "activeAggression");
    const int mine = ovarianState();
    long bestChoice = 0;
    std::vector<Candidate> candidates;
    for (Stimulus* signal : signals) {
        const long strength = roundHalfEven(signal->intensity());
        if (signal->propagator == this || strength <= 0 || aggression <= 0)
            continue;
        auto* emitter = dynamic_cast<DinoQueenAgent*>(signal->propagator);
        if (!emitter)
            continue;
        const int theirs = emitter->ovarianState();
        // A queen never picks an opponent of higher ovarian state.
        if (mine < theirs)
            continue;
        // Stronger signals and closer ranks score higher: strength 2 with states 7 against 4 gives
        // 5 + 10 - 3 = 12, and strength 1 with the same states gives 7.
        const long choice = (strength - 1) * 5 + 10 - (mine - theirs);
        if (choice > bestChoice) {
            bestChoice = choice;
            candidates.clear();
        }
        // Because bestChoice starts at 0, a score of exactly 0 is still kept (strength 1 and a
        // lead of 10), while a negative one is dropped. A better score has just emptied the list,
        // so its entries share the same score.
        if (choice == bestChoice && candidates.size() < maxCandidates)
            candidates.push_back({signal, emitter});
    }
    if (candidates.empty())
        return;
    const Candidate& chosen = candidates[Random(static_cast<long>(candidates.size()))];
    selectedOpponent = chosen.emitter;
    opponentSignal_ = chosen.signal->intensity();
}

DinoQueenAgent* DinoQueenAgent::opponentStillThere() const {
    // The pointer is compared before it is followed: the opponent may have
    // been destroyed since it was chosen.
    if (!selectedOpponent || !The_Scheduler ||
        !The_Scheduler->activeAgents.contains(selectedOpponent))
        return nullptr;
    // Being listed is not enough: a queen that died in this cycle is still among the active
    // agents, so isDead is tested as well.
    DinoQueenAgent* opponent = livingDominanceQueen(selectedOpponent);
    return opponent && opponent->place ? opponent : nullptr;
}

void DinoQueenAgent::primAggress(int& execMark, int stop, int) {
    // An opponent gone since the sensing (moved off, picked up, dead) is
    // left alone: the aggression ends without effect.
    if (DinoQueenAgent* opponent = opponentStillThere()) {
        // The shorter interval wins, and a tie goes to the aggressor. The opponent's interval
        // changes first, so the second line reads her new state: with both intervals at 100 and
        // both strengths at 1000, she goes to 100 + 2 * 11 = 122, her state falls from 10 to 8,
        // and the winner drops by 9 to 91 if her minimum allows it.
        if (layEggsInterval <= opponent->layEggsInterval) {
            opponent->layEggsInterval += 2 * (ovarianState() + 1);
            decrementLayEggsInterval(opponent->ovarianState() + 1);
        } else {
            opponent->decrementLayEggsInterval(ovarianState() + 1);
            layEggsInterval += 2 * (opponent->ovarianState() + 1);
        }
    }
    execMark += stop;
}

void DinoQueenAgent::primLayEggs(int& execMark, int stop, int cont) {
    // Shortening comes first, so postponeLaying already counts with the new interval.
    decrementLayEggsInterval(inhibitDecrement);
    const bool mature = static_cast<double>(time) > getVal("ovarianMaturingTime");
    if (mature && isFecondated) {
        QueenAgent::primLayEggs(execMark, stop, cont);
        return;
    }
    // A virgin queen lays a food item; an immature one only waits.
    if (mature)
        if (auto* food = dynamic_cast<TBioAgent*>(layAgent("FoodAgent", foodEggLevel)))
            food->lineage = lineage;
    // Virgin and immature queens both wait a full interval here, even when no food item could be
    // laid.
    postponeLaying();
    execMark += cont;
}

void DinoQueenAgent::fileOut(std::ostream& out) {
    QueenAgent::fileOut(out);
    putLine(out, isFecondated ? "fecondated" : "virgin");
}

bool DinoQueenAgent::fileIn(LineReader& in, bool setInPlace) {
    if (!QueenAgent::fileIn(in, setInPlace))
        return false;
    std::string line;
    if (!in.readLine(line))
        return false;
    // Any text other than the exact word reads as virgin.
    isFecondated = line == "fecondated";
    return true;
}

void fecondateQueen() {
    ++fecondationTime;
    if (!The_Scheduler || !the_Species)
        return;
    // The count must exceed the setting: with a value of 3, the first three runs return and the
    // fourth goes on.
    if (static_cast<double>(fecondationTime) <=
        the_Species->giveValFor("Simulation", "fecondationTime"))
        return;
    // Only living queens count: a queen that died in this cycle is still
    // listed until the next one, and fecondating her would lose the period.
    const TNewCollection<Agent>& active = The_Scheduler->activeAgents;
    // The count is not reset here, so it keeps growing while a fecondated queen lives, and the
    // first run after her death can choose a successor.
    for (Agent* agent : active)
        if (DinoQueenAgent* queen = livingDominanceQueen(agent); queen && queen->isFecondated)
            return;
    long minInterval = DinoQueenAgent::fecondationLimit;
    DinoQueenAgent* alpha = nullptr;
    for (Agent* agent : active) {
        DinoQueenAgent* queen = livingDominanceQueen(agent);
        if (queen && static_cast<double>(globalTime) > queen->getVal("ovarianMaturingTime") &&
            queen->layEggsInterval < minInterval) {
            // The comparison is strict, so among equal intervals the queen listed first is kept.
            alpha = queen;
            minInterval = queen->layEggsInterval;
        }
    }
    // Without a candidate the count stays as it is, and the next run tries again.
    if (!alpha)
        return;
    alpha->isFecondated = true;
    fecondationTime = 0;
}

} // namespace volmi
