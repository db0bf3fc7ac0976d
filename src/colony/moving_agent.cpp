/*
 * Moves agents over the grid and lets them carry others. The fleeing and following primitive
 * scores the current place and its neighbours by a weighted sum of stimuli, then steps to a better
 * one, wanders or stays. Primitives report their outcome by adding stop or cont to the marker.
 * Picked-up agents have no place and belong to carriedAgents until they are put down, and a
 * carrier's saved data includes them.
 */
#include "colony/moving_agent.h"

#include "foundations/display.h"
#include "foundations/random.h"
#include "foundations/text_utils.h"
#include "kernel/places/agents_place.h"
#include "kernel/scheduler.h"

#include <algorithm>
#include <array>

namespace volmi {

namespace {

// Heading from a place to its neighbour, indexed [dx + 1][dy + 1].
constexpr std::array<std::array<int, 3>, 3> angleArray{{{7, 6, 5}, {0, 0, 4}, {1, 2, 3}}};

const NameId lightName = nameIdOf("light");
const NameId humidityName = nameIdOf("humidity");

bool isAmbient(NameId name) {
    return name == lightName || name == humidityName;
}

// Light and humidity only tip the balance between places ranked equal.
constexpr float ambientFactor = 0.001f;

// The scheduler's next index. Past the highest index a moving agent gets
// none (0) rather than share the column of another in the data files.
int takeIndex() {
    if (!The_Scheduler || The_Scheduler->movingAgentIndex > Scheduler::maxMovingAgentIndex)
        return 0;
    // Hands out the current index and moves the scheduler on to the next.
    return The_Scheduler->movingAgentIndex++;
}

} // namespace

// Both steps must lie in -1..1, or the table is read out of bounds. A step of (1, 0) gives 2 and
// (0, 1) gives 4; no step at all gives 0, the same as (0, -1).
int headingOfStep(int dx, int dy) {
    return angleArray[static_cast<std::size_t>(dx + 1)][static_cast<std::size_t>(dy + 1)];
}

// The carrier owns what it carries. The scheduler is told to forget each agent while the pointer
// is still valid, before the agent is deleted.
TMovingAgent::~TMovingAgent() {
    for (Agent* agent : carriedAgents) {
        if (The_Scheduler) The_Scheduler->forget(agent);
        delete agent;
    }
}

void TMovingAgent::init() {
    TBioAgent::init();
    angle = static_cast<int>(Random(8));
    carriedAgents.DeleteAll();
    agentsCapacity = startCapacity;
    // Each init takes a fresh index from the scheduler.
    agentIndex = takeIndex();
    initializeFrequencies();
}

void TMovingAgent::addFrequency(const TKey& aTask, int aNumber) {
    static const TKey hungryQueen = "hungryQueen", hungryAnt = "hungryAnt";
    static const TKey cureQueen = "cureQueen", cureAnt = "cureAnt";
    // Work for queens is counted under the matching ant task, so both share one frequency.
    const TKey& name = aTask == hungryQueen ? hungryAnt
                       : aTask == cureQueen ? cureAnt
                                            : aTask;
    taskFrequency.addAt(name, aNumber);
}

void TMovingAgent::computeAngleTo(const TPlace* a_place) {
    const int dx = a_place->x() - place->x();
    const int dy = a_place->y() - place->y();
    // A target beyond the adjacent places has no heading in the table, so the old angle is kept.
    if (dx < -1 || dx > 1 || dy < -1 || dy > 1) return;
    angle = headingOfStep(dx, dy);
}

void TMovingAgent::primMoveTo(AgentsPlace* a_place, int& marker, int, int cont) {
    // The heading needs the old place, so it is computed before the move. The agent must then be
    // removed there, because setPlace only adds it to the new one.
    computeAngleTo(a_place);
    place->removeAgent(this);
    setPlace(a_place);
    marker += cont;
    wait = stepWait;
}

void TMovingAgent::primMoveRandomly(int& marker, int stop, int cont) {
    if (!place) return;
    Neighbours allowed = autorizedNeighbours();
    // The wider choice is used only when the normal one is empty. If that is empty too, the agent
    // stays and the marker is left unchanged.
    if (allowed.empty()) allowed = extraAutorizedNeighbours();
    if (!allowed.empty()) primMoveTo(allowed.At(static_cast<int>(Random(allowed.Count()))), marker, stop, cont);
}

float TMovingAgent::noisyIntensityOf(NameId name, AgentsPlace* a_place) {
    // The agent's own place is read through readIntensityOf, other places directly. Light of 80
    // counts as 0.08 after scaling, so it seldom outweighs another stimulus.
    float value = a_place == place ? readIntensityOf(name) : a_place->intensityOf(name);
    return isAmbient(name) ? value * ambientFactor : value;
}

// Positive coefficients attract and negative ones repel: intensities 3 and 4 with coefficients 2
// and -1 give 6 - 4 = 2.
float TMovingAgent::placeValue(AgentsPlace* a_place, int number, const NameId* names,
                               const int* coeffs) {
    float value = 0;
    for (int j = 0; j < number; ++j)
        value += static_cast<float>(coeffs[j]) * noisyIntensityOf(names[j], a_place);
    return value;
}

// False when a stimulus being followed has its source on this very place: the agent has arrived
// and must not wander off. Repelling stimuli and light or humidity do not hold it.
bool TMovingAgent::canMoveOrMustStay(int number, const NameId* names, const int* coeffs) {
    for (int j = 0; j < number; ++j)
        if (coeffs[j] > 0 && !isAmbient(names[j]) && place->hasPropagatorOf(names[j]))
            return false;
    return true;
}

void TMovingAgent::primFleeFollow(int number, const StimulusName* symbols, const int* coeffs, int& marker,
                                  int stop, int cont) {
    if (!place) {
        marker += stop;
        return;
    }
    std::array<NameId, TPrimitive::maxArgs> names;
    // The names go into an array of fixed size, so further arguments are dropped.
    number = std::min(number, TPrimitive::maxArgs);
    for (int j = 0; j < number; ++j)
        names[j] = symbols[j].id();
    const float here = placeValue(place, number, names.data(), coeffs);
    Neighbours sensed = extraSensingNeighbours();
    if (sensed.empty()) {
        // Without an open neighbour the wandering cannot move either.
        const bool mayMove = canMoveOrMustStay(number, names.data(), coeffs);
        if (mayMove) primMoveRandomly(marker, stop, cont);
        marker += mayMove ? cont : stop;
        return;
    }
    // Starting from the value here rules out worse neighbours at once. Equal ones are collected
    // too, but lead to no directed step, since that needs best > here.
    float best = here;
    Neighbours candidates;
    AgentsPlace* ahead = nullptr;
    // Indexing by the heading requires an angle of 0..7.
    TPlace* straightAhead = place->neighbours[angle];
    for (AgentsPlace* p : sensed) {
        const float v = placeValue(p, number, names.data(), coeffs);
        if (v < best) continue;
        // A new best makes the earlier ties worthless, including a place straight ahead. With 2
        // here and neighbours 3, 5, 5, only the two fives remain.
        if (v > best) {
            candidates.DeleteAll();
            ahead = nullptr;
            best = v;
        }
        if (p == straightAhead) ahead = p;
        candidates.Insert(p);
    }
    if (best > here) {
        // Among equally good places the one straight ahead wins, which keeps the agent on course;
        // otherwise chance decides.
        primMoveTo(ahead ? ahead : candidates.At(static_cast<int>(Random(candidates.Count()))), marker,
                   stop, cont);
        return;
    }
    if (canMoveOrMustStay(number, names.data(), coeffs))
        primMoveRandomly(marker, stop, cont);
    marker += stop;
}

// The agent must stand on the carrier's own place. From here on its place is null and the carrier
// is responsible for deleting it.
void TMovingAgent::takeUp(Agent* agent) {
    place->removeAgent(agent);
    agent->place = nullptr;
    carriedAgents.Insert(agent);
}

void TMovingAgent::primRemove(const StimulusName& a_Symbol, int& marker, int stop, int cont) {
    if (!place) {
        marker += stop;
        return;
    }
    // Starts as the full list and loses each agent taken up, so what remains are those left
    // behind: 5 present and 2 taken leave 3.
    TNewCollection<Agent> all = place->whichAgentsPropagate(a_Symbol);
    TNewCollection<Agent> chosen = place->someAgentsPropagate(a_Symbol, agentsCapacity);
    for (int i = 0; i < chosen.Count() && i < agentsCapacity; ++i) {
        takeUp(chosen.At(i));
        all.Delete(chosen.At(i));
    }
    // One of those left files its stimuli again; an unmarked brood member thereby files the sums
    // of its whole group.
    if (!all.empty()) all.At(0)->propagateStimuli();
    marker += chosen.empty() ? stop : cont;
}

void TMovingAgent::primRemoveOne(const StimulusName& a_Symbol, int& marker, int stop, int cont) {
    TNewCollection<Agent> all = place ? place->whichAgentsPropagate(a_Symbol) : TNewCollection<Agent>();
    if (all.empty()) {
        marker += stop;
        return;
    }
    Agent* first = all.At(0);
    takeUp(first);
    all.Delete(first);
    if (!all.empty()) {
        // Withdrawn before being filed again, so that the records follow the smaller group. For
        // brood this withdraws the records of all members on the place.
        all.At(0)->dePropagateStimuli();
        all.At(0)->propagateStimuli();
    }
    marker += cont;
}

// Puts down everything carried, whatever name is given.
void TMovingAgent::primReplace(const TKey&, int& marker, int stop, int cont) {
    if (carriedAgents.empty() || !place) {
        marker += stop;
        return;
    }
    for (Agent* agent : carriedAgents) agent->setPlace(place);
    // Emptied once the agents stand on the place; otherwise the destructor would delete them as
    // well.
    carriedAgents.DeleteAll();
    marker += cont;
}

void TMovingAgent::readEnvironment() {
    // Carried agents fade once each time their carrier reads its environment.
    for (Agent* agent : carriedAgents)
        agent->fadeWhileCarried();
    TBioAgent::readEnvironment();
}

void TMovingAgent::display() {
    TLocatedAgent::display();
    if (The_Display.displayIndex) displayMyIndex();
}

void TMovingAgent::displayMyIndex() {
    DrawingSurface* surface = The_Display.HWind;
    if (!surface || !place) return;
    const int half = The_Display.scale / 2;
    surface->writeText(Si(myIndex()), placePixelX(place->x()) + half, placePixelY(place->y()) + half,
                       The_Display.indexSize, 800, Colour{90, 90, 90});
}

// The order of these lines is the format that fileIn expects, so both must change together.
// Carried agents are written in full between the two marker lines.
void TMovingAgent::fileOut(std::ostream& out) {
    TBioAgent::fileOut(out);
    putLine(out, "Index = " + Si(myIndex()));
    putLine(out, "Angle = " + Si(angle));
    putLine(out, "Capacity = " + Si(agentsCapacity));
    if (carriedAgents.empty()) {
        putLine(out, "NO CARRIED AGENTS");
        return;
    }
    putLine(out, "CARRIED AGENTS");
    for (Agent* agent : carriedAgents) agent->fileOut(out);
    putLine(out, "END CARRIED");
}

bool TMovingAgent::fileIn(LineReader& in, bool setInPlace) {
    if (!TBioAgent::fileIn(in, setInPlace)) return false;
    std::string indexLine, angleLine, capacityLine, carriedLine;
    if (!in.readLine(indexLine) || !in.readLine(angleLine) || !in.readLine(capacityLine) ||
        !in.readLine(carriedLine))
        return false;
    agentIndex = ivalue(lastWord(indexLine));
    // Zero is accepted, as it stands for an agent that got no index.
    if (agentIndex < 0 || agentIndex > Scheduler::maxMovingAgentIndex)
        return false;
    angle = ivalue(lastWord(angleLine)) & 7; // a heading is 3 bits
    agentsCapacity = ivalue(lastWord(capacityLine));
    // Any other line, such as "NO CARRIED AGENTS", ends the record with nothing to load.
    if (carriedLine != "CARRIED AGENTS") return true;
    std::string line;
    while (in.readLine(line)) {
        const std::string word = lastWord(line);
        // The last word of "END CARRIED" closes the list; on other lines the last word is handed
        // on to extract the next agent. Input that ends before the closing line makes the load
        // fail.
        if (word == "CARRIED") return true;
        if (!extractCarriedAgent(word, in, setInPlace)) return false;
    }
    return false;
}

} // namespace volmi
