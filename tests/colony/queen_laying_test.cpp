// When a queen feels the urge to lay, and where and when she lays.
#include "ant_world.h"

#include <gtest/gtest.h>

namespace volmi {
namespace {

using namespace testing;

class QueenLaying : public ::testing::Test {
protected:
    ColonyWorld world{{"000", "000", "000"}, adultProperties()};
    QueenAgent* queen =
        world.put(static_cast<QueenAgent*>(the_Species->newAgentFromClass("QueenAgent", 0)), 2, 2);

    // Runs the primitive directly, without a task or a cycle. The mark tells that the primitive
    // has ended, not that an egg was laid: it is 1 in the refused cases below too.
    int layEgg() {
        int mark = 0;
        TPrimitive prim = primitive("layEgg");
        queen->runAgentPrimitive(prim, mark, 100, 1);
        return mark;
    }
    int eggsLaid() { return world.at(2, 2)->allAgentsNamed("egg").Count(); }
};

TEST_F(QueenLaying, TheUrgeComesWithAgeAndFood) {
    struct Case {
        long age;
        float food, urge;
    };
    // The rows sit on both sides of each limit: age 119 is too young and 120 is enough, food 5.0
    // is enough and 4.9 is not. An urge of -1 means that she feels none.
    const Case cases[] = {
        {100, 50, -1}, {119, 50, -1}, {120, 5.0f, 1000}, {120, 4.9f, -1}, {500, 100, 1000}};
    for (const Case& c : cases) {
        queen->time = c.age;
        queen->foodLevel = c.food;
        EXPECT_EQ(felt(*queen, "layEggsQueen"), c.urge) << c.age << " " << c.food;
    }
}

TEST_F(QueenLaying, SheLaysOnHumidDarkPlacesOrWhenInNeed) {
    struct Case {
        const char* what;
        float humidity, light, food, cure;
        bool lays;
    };
    // Light 5 keeps her from laying on a humid place until food falls to 19 or cure to 13.
    // Humidity 45 does not count as humid, even in full darkness.
    const Case cases[] = {
        {"humid and dark", 50, 2, 50, 20, true},
        {"humid and lit", 50, 5, 50, 20, false},
        {"humid and lit, starving", 50, 5, 19, 20, true},
        {"humid and lit, neglected", 50, 5, 50, 13, true},
        {"humidity at 45 only", 45, 0, 50, 20, false},
        {"dry and dark", 0, 0, 50, 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Eggs of earlier rows stay on the place, so each row counts only what it adds.
        const int before = eggsLaid();
        sense(*queen, {{"humidity", c.humidity}, {"light", c.light}});
        queen->foodLevel = c.food;
        queen->cureLevel = c.cure;
        // Her age equals the laying time, so she is due in every row and only the place and her
        // needs decide. An egg moves the time by the interval, 120 + 40 = 160; a refusal leaves it
        // at 120.
        queen->time = 120;
        queen->layEggsTime = 120;
        queen->layEggsInterval = 40;

        EXPECT_EQ(layEgg(), 1);
        EXPECT_EQ(eggsLaid() - before, c.lays ? 1 : 0);
        EXPECT_EQ(queen->layEggsTime, c.lays ? 160 : 120);
        if (c.lays) {
            const TNewCollection<Agent>& here = world.at(2, 2)->agents;
            // The egg was the last agent to arrive, so it stands at the end of the place's list.
            auto* egg = static_cast<TBioAgent*>(here.At(here.Count() - 1));
            EXPECT_EQ(egg->myClass(), "EggAgent");
            EXPECT_EQ(egg->lineage, queen->lineage);
            // Being on the place is not enough: the egg must also be among the scheduler's added
            // agents.
            EXPECT_TRUE(The_Scheduler->addedAgents.contains(egg));
        }
    }
}

TEST_F(QueenLaying, AnUnknownEggClassLaysNothingAndSaysWhy) {
    the_Species->eggClass = "GhostAgent";
    sense(*queen, {{"humidity", 50}});
    queen->time = 120;
    const std::string why = "The queen " + std::to_string(queen->myIndex()) +
                            " lays nothing: \"GhostAgent\" is not a class of agent.";
    // Counted beforehand, so that the same line already in the trace does not matter.
    const int traced = traceCount(why);

    EXPECT_EQ(layEgg(), 1);
    EXPECT_EQ(world.at(2, 2)->agents.Count(), 1);
    EXPECT_EQ(traceCount(why), traced + 1);
    // An unsuitable place leaves the time alone, but this failure moves it on, 120 + 120 = 240, so
    // the trace does not fill with one line per attempt.
    EXPECT_EQ(queen->layEggsTime, 240) << "the next attempt waits for the next interval";
}

TEST(QueenLayingTask, AQueenLaysOnceHerTimeHasCome) {
    ColonyWorld w{{"0"}, adultProperties()};
    defineTask("QueenAgent", "layEggsQueen", 1, {primitive("layEgg")});
    w.put(the_Species->newAgentFromClass("Humidity", 0), 1, 1);
    auto* layer =
        w.put(static_cast<QueenAgent*>(the_Species->newAgentFromClass("QueenAgent", 0)), 1, 1);

    w.cycles(120); // she acts from the second cycle on: age 119
    EXPECT_FALSE(w.at(1, 1)->hasAgentType("egg"));
    // These cycles take her past age 120 but far from 240, when the second egg is due, so exactly
    // one egg is expected.
    w.cycles(10);

    EXPECT_EQ(w.at(1, 1)->allAgentsNamed("egg").Count(), 1);
    EXPECT_EQ(layer->layEggsTime, 240);
}

} // namespace
} // namespace volmi
