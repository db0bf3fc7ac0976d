// The primitives of a worker's tasks, dispatched by name, and the work
// counted per task.
#include "ant_world.h"
#include "colony/brood/brood_kinds.h"
#include "colony/adults/dino_queen_agent.h"
#include "colony/food/food_agent.h"
#include "kernel/global_time.h"

#include <gtest/gtest.h>

#include <functional>

namespace volmi {
namespace {

using namespace testing;

// Runs the primitives of adults one at a time and through whole tasks, and checks their effect,
// the mark they leave and the work they count. The two table-driven tests build a new world for
// each case, call runAgentPrimitive once and look at the result, so no case sees the traces of
// another. The test between them leaves the calls to the scheduler and follows a repeated
// primitive over 25 cycles. Agents are made by class name and cast to the type asked for; the cast
// is unchecked, so type and name have to agree.
template <class T> T* make(const std::string& cls, int number = 1) {
    return static_cast<T*>(the_Species->newAgentFromClass(cls, number));
}

TEST(AdultPrimitives, EachNameRunsItsOperation) {
    struct Case {
        TPrimitive prim;
        // Sets the nest up around the worker, which stands at (1, 1).
        std::function<void(ColonyWorld&, AntAgent&)> setUp;
        int mark; // after a "do" primitive: 1 continues, 100 stops
        std::function<void(ColonyWorld&, AntAgent&)> check;
    };
    // Two eggs tell carry from carryOne: the first takes both, the second leaves one on the place.
    const auto twoEggs = [](ColonyWorld& w, AntAgent&) {
        w.put(make<EggAgent>("EggAgent"), 1, 1);
        w.put(make<EggAgent>("EggAgent"), 1, 1);
    };
    // The last case, "dance", has no operation: the mark stays at the 0 it was given and the
    // worker stays where it is. For "move" only the leaving of the place is checked, not where the
    // worker goes.
    const Case cases[] = {
        {primitive("follow", {"food"}),
         [](ColonyWorld& w, AntAgent& ant) {
             w.put(newAgent<FoodAgent>(40), 3, 1);
             ++globalTime; // the field as the next cycle senses it
             sense(ant, {{"food", 38}});
             ant.angle = 2; // (2, 1) ahead and (2, 2) both smell 39: it goes straight on
         },
         1, [](ColonyWorld& w, AntAgent& ant) { EXPECT_EQ(ant.place, w.at(2, 1)); }},
        {primitive("carry", {"locEgg"}), twoEggs, 1,
         [](ColonyWorld& w, AntAgent& ant) {
             EXPECT_EQ(ant.carriedAgents.Count(), 2);
             EXPECT_FALSE(w.at(1, 1)->hasAgentType("egg"));
         }},
        {primitive("carryOne", {"locEgg"}), twoEggs, 1,
         [](ColonyWorld& w, AntAgent& ant) {
             EXPECT_EQ(ant.carriedAgents.Count(), 1);
             EXPECT_TRUE(w.at(1, 1)->hasAgentType("egg"));
         }},
        {primitive("putDown"),
         [](ColonyWorld&, AntAgent& ant) { ant.carriedAgents.Insert(make<EggAgent>("EggAgent")); },
         1,
         [](ColonyWorld& w, AntAgent& ant) {
             EXPECT_TRUE(ant.carriedAgents.empty());
             EXPECT_TRUE(w.at(1, 1)->hasAgentType("egg"));
         }},
        {primitive("cure", {"cureLarva"}),
         [](ColonyWorld& w, AntAgent&) {
             auto* larva = make<LarvaAgent>("LarvaAgent");
             larva->cureLevel = 5;
             w.put(larva, 1, 1);
         },
         1,
         [](ColonyWorld& w, AntAgent&) {
             EXPECT_EQ(static_cast<TBioAgent*>(w.at(1, 1)->giveAgentType("larva"))->cureLevel, 6);
         }},
        {primitive("cure"), [](ColonyWorld&, AntAgent& ant) { ant.cureLevel = 15; }, 1,
         [](ColonyWorld&, AntAgent& ant) { EXPECT_EQ(ant.cureLevel, 16); }},
        {primitive("eat", {"food"}),
         [](ColonyWorld& w, AntAgent& ant) {
             // One call moves one unit: the worker goes from 30 to 31 and the food from 40 to 39.
             ant.foodLevel = 30;
             w.put(newAgent<FoodAgent>(40), 1, 1);
         },
         1,
         [](ColonyWorld& w, AntAgent& ant) {
             EXPECT_EQ(ant.foodLevel, 31);
             EXPECT_EQ(static_cast<TBioAgent*>(w.at(1, 1)->giveAgentType("food"))->foodLevel, 39);
         }},
        {primitive("move"), [](ColonyWorld&, AntAgent&) {}, 1,
         [](ColonyWorld& w, AntAgent& ant) { EXPECT_NE(ant.place, w.at(1, 1)); }},
        {primitive("mature"), [](ColonyWorld&, AntAgent& ant) { ant.time = 1000; }, 1,
         [](ColonyWorld&, AntAgent& ant) { EXPECT_TRUE(ant.isDead); }},
        {primitive("dance"), [](ColonyWorld&, AntAgent&) {}, 0,
         [](ColonyWorld& w, AntAgent& ant) { EXPECT_EQ(ant.place, w.at(1, 1)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prim.name.str());
        ColonyWorld world{
            {"000", "000"},
            adultProperties({"LarvaAgent.minCureLevel = 0", "LarvaAgent.maxCureLevel = 40"})};
        AntAgent* ant = world.put(newAgent<AntAgent>(1), 1, 1);
        // Runs after the worker is placed, so a case can change its levels, heading or load and
        // put other agents beside it.
        c.setUp(world, *ant);
        int mark = 0;
        // The cases are const, so the primitive is run on a copy.
        TPrimitive prim = c.prim;
        ant->runAgentPrimitive(prim, mark, 100, 1);
        EXPECT_EQ(mark, c.mark);
        c.check(world, *ant);
    }
}

TEST(AdultPrimitives, CureWithoutArgumentsRepeatsUntilNoLongerNeeded) {
    ColonyWorld world{{"0"}, adultProperties()};
    // The last argument makes the primitive repeat, which keeps the task going for as long as care
    // is needed.
    defineTask("AntAgent", "cureAnt", 10, {primitive("cure", {}, true)});
    AntAgent* ant = world.put(newAgent<AntAgent>(1), 1, 1);
    ant->cureLevel = 15; // feels cureAnt 5; needs cure below 30
    // Only the difference is used later, so lines traced before this point do not count.
    const int tracedBefore = traceCount("L'agent se soigne seul");

    world.cycles(2); // mounted in the first cycle, curing itself in the second
    ASSERT_NE(ant->currentTask, nullptr);
    EXPECT_EQ(ant->cureLevel, 16);
    // One unit a cycle: 16 after the first cure, 29 after 13 more.
    world.cycles(13);
    EXPECT_EQ(ant->cureLevel, 29);
    EXPECT_NE(ant->currentTask, nullptr) << "still needing cure, it goes on";
    // More cycles than needed: the first brings the level to 30 and ends the task, and the other
    // nine must change nothing.
    world.cycles(10);

    EXPECT_EQ(ant->cureLevel, 30);
    EXPECT_EQ(ant->currentTask, nullptr);
    // From 15 to 30 are 15 cures, each traced once and counted once.
    EXPECT_EQ(traceCount("L'agent se soigne seul") - tracedBefore, 15);
    EXPECT_EQ(ant->taskFrequency.atKey("cureAnt"), 15);
}

TEST(AdultPrimitives, WorkIsCountedPerPrimitiveOfTheCurrentTask) {
    struct Case {
        const char* cls;
        const char* task; // null: no current task
        TPrimitive prim;
        const char* countedAs; // null: nothing counted
    };
    // A queen's hunger and cure work is counted under the worker's names, hungryAnt and cureAnt.
    // Work counts even if nothing comes of it: no food is there to eat, and "dance" does nothing.
    // layEgg and aggress are not counted, and that goes by the primitive, not the task: "move"
    // within layEggsQueen is counted.
    const Case cases[] = {
        {"AntAgent", nullptr, primitive("move"), nullptr},
        {"AntAgent", "carryEgg", primitive("putDown"), "carryEgg"},
        {"QueenAgent", "hungryQueen", primitive("eat", {"food"}), "hungryAnt"},
        {"QueenAgent", "cureQueen", primitive("dance"), "cureAnt"},
        {"QueenAgent", "layEggsQueen", primitive("layEgg"), nullptr},
        {"DinoQueenAgent", "aggress", primitive("aggress"), nullptr},
        {"DinoQueenAgent", "layEggsQueen", primitive("move"), "layEggsQueen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + " " + c.prim.name.str());
        ColonyWorld world{{"000"}, adultProperties()};
        auto* adult = world.put(make<AntAgent>(c.cls), 2, 1);
        // The task is set by hand in place of being mounted in a cycle, so the primitive run below
        // is the only work done.
        if (c.task)
            adult->currentTask = new Task(c.task, 1, 0);
        int mark = 0;
        TPrimitive prim = c.prim;
        adult->runAgentPrimitive(prim, mark, 100, 1);
        if (!c.countedAs) {
            EXPECT_EQ(adult->taskFrequency.Count(), 0);
            continue;
        }
        // A single entry shows that the work was not counted under the queen's own name as well.
        EXPECT_EQ(adult->taskFrequency.Count(), 1);
        EXPECT_EQ(adult->taskFrequency.atKey(c.countedAs), 1);
    }
}

} // namespace
} // namespace volmi
