/*
 * Gives the adult ant its behaviour: the stimuli it feels, the primitives it carries out, the
 * places it may turn to, what it carries and how it is drawn. Its urges to kill brood are computed
 * from perceived intensities and stand among its internal stimuli. A task's primitive arrives in
 * runAgentPrimitive, which may replace it by a step towards the work site, and otherwise finds its
 * handler by name or leaves it to TMovingAgent. Primitives report back by adding `stop` or `cont`
 * to the caller's mark.
 */
#include "colony/adults/ant_agent.h"

#include "colony/species/species.h"
#include "foundations/display.h"
#include "foundations/random.h"
#include "foundations/text_utils.h"
#include "foundations/trace.h"
#include "kernel/places/agents_place.h"
#include "kernel/scheduler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace volmi {

namespace {

using Handler = void (*)(AntAgent&, const TPrimitive&, int&, int, int);

// Pairs a primitive's name with a plain function pointer, which is why the lambdas of the table
// capture nothing and get the ant as an argument. Handlers that use args[0] directly rely on the
// task giving the primitive an argument.
struct PrimitiveEntry {
    TKey name;
    Handler run;
};

// The primitives a worker's tasks can call, by name.
const PrimitiveEntry primitiveTable[] = {
    {"follow",
     [](AntAgent& ant, const TPrimitive& p, int& mark, int stop, int cont) {
         ant.primFleeFollow(p.numArgs, p.args.data(), p.coefs.data(), mark, stop, cont);
     }},
    {"carry", [](AntAgent& ant, const TPrimitive& p, int& mark, int stop,
                 int cont) { ant.primRemove(p.args[0], mark, stop, cont); }},
    {"cure",
     [](AntAgent& ant, const TPrimitive& p, int& mark, int stop, int cont) {
         // Without an argument the ant cures itself; args[0] is read only when there is one.
         if (p.numArgs == 0)
             ant.primCureSelf(mark, stop, cont);
         else
             ant.primCure(p.args[0], mark, stop, cont);
     }},
    {"carryOne", [](AntAgent& ant, const TPrimitive& p, int& mark, int stop,
                    int cont) { ant.primRemoveOne(p.args[0], mark, stop, cont); }},
    {"putDown", [](AntAgent& ant, const TPrimitive& p, int& mark, int stop,
                   int cont) { ant.primReplace(p.args[0], mark, stop, cont); }},
    {"eat", [](AntAgent& ant, const TPrimitive& p, int& mark, int stop,
               int cont) { ant.primEat(p.args[0], mark, stop, cont); }},
    {"kill", [](AntAgent& ant, const TPrimitive& p, int& mark, int stop,
                int cont) { ant.primKill(p.args[0], mark, stop, cont); }},
    {"move", [](AntAgent& ant, const TPrimitive&, int& mark, int stop,
                int cont) { ant.primMoveRandomly(mark, stop, cont); }},
    {"mature", [](AntAgent& ant, const TPrimitive&, int& mark, int stop,
                  int cont) { ant.primMature(mark, stop, cont); }},
};

// The stimuli of its own needs that an adult feels instead of emitting them.
const TKey needStimuli[] = {"hungryAnt",     "hungryQueen", "maturingAnt",
                            "maturingQueen", "cureAnt",     "cureQueen"};

// Food is needed in two forms: this key is compared with the type of a carried agent, foodName
// looks up a perceived intensity.
const TKey foodType("food");

// The names a worker reads from what it perceives: those of its urges to
// kill brood, and those its tasks follow.
const NameId foodName = nameIdOf("food");
const NameId eggName = nameIdOf("egg");
const NameId cureEggName = nameIdOf("cureEgg");
const NameId larvaName = nameIdOf("larva");
const NameId cureLarvaName = nameIdOf("cureLarva");
const NameId hungryLarvaName = nameIdOf("hungryLarva");
const TKey followName("follow");

// The picture table of an adult carrying an agent of that type, or null for
// a type that has no picture of its own.
const std::array<PictureHandle, 16>* carryingPictures(const TKey& type) {
    // Holds the addresses of the picture tables, not copies, so the pictures are those loaded at
    // the time of use.
    const std::pair<TKey, const std::array<PictureHandle, 16>*> tables[] = {
        {"egg", &HC_EggBMP},
        {"larva", &HC_LarvaBMP},
        {"cocoon", &HC_CocoonBMP},
        {"food", &HC_FoodBMP}};
    for (const auto& [carried, table] : tables)
        if (carried == type)
            return table;
    return nullptr;
}

} // namespace

// The first picture serves until computeImage chooses one by heading.
void AntAgent::initializeIdentity() {
    identity = {"ant", "AntAgent", HAntBMP[0]};
}

// The base class sets up its stimuli first; the needs are then switched to internal. The two kill
// urges hold no stored intensity: it comes from the method named in the template argument.
void AntAgent::initializeInternalStimuli() {
    TMovingAgent::initializeInternalStimuli();
    for (const TKey& need : needStimuli)
        changeExternalToInternal(need);
    internalStimuli.push_back(computedStimulus<AntAgent, &AntAgent::killEggIntensity>("killEgg"));
    internalStimuli.push_back(
        computedStimulus<AntAgent, &AntAgent::killLarvaIntensity>("killLarva"));
}

// Hunger alone is not enough: food perceived nearby or carried as the first load rules the state
// out, whether the ant itself or the larvae are starving.
bool AntAgent::starvingWithoutFood() const {
    return (starving() || larvaStarving()) && readIntensityOf(foodName) == 0 && !carriesFood();
}

// Both urges are read every cycle by every ant; a fed ant, the usual case,
// answers without looking for brood among what it perceived.
float AntAgent::killEggIntensity() const {
    if (!starvingWithoutFood())
        return 0;
    const bool eggsAround = readIntensityOf(eggName) > 0 || readIntensityOf(cureEggName) > 0;
    // With eggs and larvae both around, the two urges are felt together, 1000 for eggs against 500
    // for larvae.
    return eggsAround ? killEggUrge : 0;
}

float AntAgent::killLarvaIntensity() const {
    if (!starvingWithoutFood())
        return 0;
    const bool larvaeAround = readIntensityOf(larvaName) > 0 ||
                              readIntensityOf(cureLarvaName) > 0 ||
                              readIntensityOf(hungryLarvaName) > 0;
    return larvaeAround ? killLarvaUrge : 0;
}

// The level itself counts: an intensity of exactly 80 is starving.
bool AntAgent::larvaStarving() const {
    return readIntensityOf(hungryLarvaName) >= larvaStarvingLevel;
}

// Must list every name the kill urges read through readIntensityOf, so a new reading there needs
// its name here too. A name may be added twice, for instance when two tasks follow the same one.
void AntAgent::addNamesRead(std::vector<NameId>& names) const {
    names.insert(names.end(),
                 {foodName, eggName, cureEggName, larvaName, cureLarvaName, hungryLarvaName});
    // Following compares the place it stands on by what it perceived there.
    auto addFollowed = [&](const TPrimitive& primitive) {
        if (primitive.name == followName)
            for (int i = 0; i < primitive.numArgs; ++i)
                names.push_back(primitive.args[i].id());
    };
    forEachTask([&](const Task& task) {
        for (const TPrimitive& primitive : task.primitives())
            addFollowed(primitive);
        // A task may have no interrupt, but one that follows reads names like any other primitive.
        if (const TPrimitive* interrupt = task.interrupt())
            addFollowed(*interrupt);
    });
}

// Looks at the first carried agent only; food behind another load is not noticed.
bool AntAgent::carriesFood() const {
    return !carriedAgents.empty() && carriedAgents.At(0)->myType() == foodType;
}

// Without a species the value is 0, which turns resting at the work site off. Clamping comes
// before rounding, so -2 gives 0, 3.6 gives 4 and 400 gives 255.
void AntAgent::initializeTasks() {
    TMovingAgent::initializeTasks();
    const double steps = the_Species ? the_Species->giveValFor(myClass(), "restAtWorkSite") : 0;
    restAtWorkSite_ = static_cast<int>(std::lround(std::clamp(steps, 0.0, 255.0)));
}

// The delta is the full width of the spread, centred on the base. With base 100, delta 20 and a
// draw of 250, the time is 100 + (0.25 - 0.5) * 20 = 95. The draw is made a double so that
// dividing by 1000 keeps its fraction.
void AntAgent::initializeMaturingTime() {
    const double base = getVal("maturingTimeBase");
    const double delta = getVal("maturingTimeDelta");
    const double r = static_cast<double>(Random(1000));
    MaturingTime = roundHalfEven(base + (r / 1000 - 0.5) * delta);
}

void AntAgent::runAgentPrimitive(const TPrimitive& prim, int& execMark, int stop, int cont) {
    // Counted before anything else, so a cycle spent walking to the work site still counts for the
    // current task.
    if (currentTask)
        addFrequency(currentTask->name, 1);
    // The site is noted before the walk is considered. When the walk takes the step, it has used
    // this call and the primitive itself does not run.
    if (restAtWorkSite_ > 0) {
        noteWorkSite(prim);
        if (walkToWorkSite(execMark, cont))
            return;
    }
    // The table is searched before the base class is asked, so an entry here wins over a primitive
    // of the same name there.
    for (const PrimitiveEntry& entry : primitiveTable) {
        if (entry.name == prim.name) {
            entry.run(*this, prim, execMark, stop, cont);
            return;
        }
    }
    TMovingAgent::runAgentPrimitive(prim, execMark, stop, cont);
}

void AntAgent::primCureSelf(int& execMark, int stop, int cont) {
    debug("L'agent se soigne seul");
    beCured();
    // Tested after the cure, so the step that ends the need already reports `stop`. The result is
    // added to the mark, not assigned.
    execMark += needsCure() ? cont : stop;
}

// Without a place, or with no living agent of that type but the killer, nothing is killed and the
// primitive stops.
void AntAgent::primKill(const TKey& aType, int& execMark, int stop, int cont) {
    TBioAgent* victim = nullptr;
    long youngest = 0;
    if (place) {
        for (Agent* agent : place->allAgentsNamed(aType)) {
            auto* living = dynamic_cast<TBioAgent*>(agent);
            // A killer never chooses itself, even among agents of its own type.
            if (!living || living == this)
                continue;
            if (youngest == 0 || living->time < youngest) {
                victim = living;
                youngest = living->time;
            }
        }
    }
    if (!victim) {
        execMark += stop;
        return;
    }
    // The victim is taken off only after the search, so the collection is not changed while it is
    // walked. `place` cannot be null here, since a victim is found only on it, and the report is
    // given the place explicitly because the victim has already left it.
    place->removeAgent(victim);
    reportDeath(*victim, DeathCause::killed, place);
    victim->primDie(execMark, stop, cont);
}

// Every place of a simulation holds agents: its neighbours are such places.
Neighbours AntAgent::neighboursTurning(int first, int last, bool free) const {
    // Stays empty for an ant that stands on no place.
    Neighbours found;
    if (!place)
        return found;
    for (int i = first; i <= last; ++i) {
        // Adding 8 keeps the index from going negative: heading 0 with -1 to 1 gives 7, 0 and 1.
        // Heading 6 with 2 to 6 gives 0 to 4. A null entry is a direction that is not open and is
        // skipped.
        auto* p = static_cast<AgentsPlace*>(place->nonObstacleNeighbours[(angle + i + 8) % 8]);
        if (p && !(free && p->hasAgentType(myType())))
            found.Insert(p);
    }
    return found;
}

// The heading and the direction on either side of it, without places held by an agent of its own
// type.
Neighbours AntAgent::autorizedNeighbours() {
    return neighboursTurning(-1, 1, true);
}

// The five directions that autorizedNeighbours leaves out, so the two together cover all eight
// once.
Neighbours AntAgent::extraAutorizedNeighbours() {
    return neighboursTurning(2, 6, true);
}

// Sensing goes all the way round and, unlike moving, includes places held by its own type.
Neighbours AntAgent::extraSensingNeighbours() {
    return neighboursTurning(0, 7, false);
}

// Creates an agent of the named class, lets it read its own record and takes it up as a load.
// False means nothing was added to the load.
bool AntAgent::extractCarriedAgent(const std::string& className, LineReader& in, bool setInPlace) {
    if (!the_Species || !The_Scheduler)
        return false;
    const int initNumber = className == "FoodAgent" ? 20 : 0;
    Agent* carried = the_Species->newAgentFromClass(className, initNumber);
    if (!carried)
        return false;
    const bool read = carried->fileIn(in, setInPlace);
    // A carried record holds position 0: one that put the agent on a place or
    // into the scheduler would leave it both carried and lying somewhere.
    const bool putDown = carried->place || The_Scheduler->addedAgents.contains(carried);
    if (!read || putDown) {
        // A refused agent is taken off its place and out of the scheduler before it is deleted, so
        // that neither keeps a pointer to it.
        if (carried->place)
            carried->place->removeAgent(carried);
        The_Scheduler->forget(carried);
        delete carried;
        return false;
    }
    The_Scheduler->mount(carried);
    carriedAgents.Insert(carried);
    return true;
}

// The first carried agent decides the table. One whose type has no pictures gives null, and the
// ant keeps the picture it had.
void AntAgent::computeImage() {
    const std::array<PictureHandle, 16>* pictures = walkingPictures();
    if (!carriedAgents.empty())
        pictures = carryingPictures(carriedAgents.At(0)->myType());
    const int index = headingPictureIndex(angle);
    // A display scale other than 20 or 40 has no picture: the old one stays.
    if (pictures && index >= 0 && index < static_cast<int>(pictures->size()))
        identity.myImage = (*pictures)[index];
}

} // namespace volmi
