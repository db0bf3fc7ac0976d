// What a dominance queen lays: nothing while immature, food while virgin,
// eggs once fecondated.
#include "colony/food/food_agent.h"
#include "dino_world.h"

#include <gtest/gtest.h>

namespace volmi {
namespace {

using namespace testing;

TEST(DominanceLaying, WhatIsLaidDependsOnMaturityAndFecondation) {
    // When the attempt counts, the next laying is due at age plus the shortened interval, as in
    // 500 + 295 = 795, even if she was too young to lay. On a dry place the time stays at the 300
    // of her birth. Maturity begins after 1000, not at it, and food needs no humidity.
    struct Case {
        const char* what;
        long age;
        bool fecondated;
        float humidity;
        const char* laidClass; // null: nothing laid
        long layEggsTime;
    };
    // Every attempt first shortens the interval from 300 to 295.
    const Case cases[] = {
        {"immature virgin", 500, false, 50, nullptr, 795},
        {"immature fecondated, at the age of maturity", 1000, true, 50, nullptr, 1295},
        {"mature virgin", 1001, false, 0, "FoodAgent", 1296},
        {"mature fecondated on a humid place", 1500, true, 50, "EggAgent", 1795},
        {"mature fecondated on a dry place", 1500, true, 0, nullptr, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DominanceWorld world(DominanceWorld::passive);
        DinoQueenAgent* queen = world.queen(300);
        queen->time = c.age;
        queen->isFecondated = c.fecondated;
        sense(*queen, {{"humidity", c.humidity}});

        int mark = 0;
        TPrimitive layEgg = primitive("layEgg");
        queen->runAgentPrimitive(layEgg, mark, 100, 1);

        // The primitive takes its single step in every case, whether or not something was laid.
        EXPECT_EQ(mark, 1);
        EXPECT_EQ(queen->layEggsInterval, 295);
        EXPECT_EQ(queen->layEggsTime, c.layEggsTime);
        const TNewCollection<Agent>& here = world.at(2, 2)->agents;
        if (!c.laidClass) {
            EXPECT_EQ(here.Count(), 1);
            continue;
        }
        ASSERT_EQ(here.Count(), 2);
        // The queen was there first, at index 0, so what she laid follows at index 1. Both
        // possible classes are TBioAgent, which the cast relies on.
        auto* laid = static_cast<TBioAgent*>(here.At(1));
        EXPECT_EQ(laid->myClass(), c.laidClass);
        EXPECT_EQ(laid->lineage, queen->lineage);
        // What is laid waits in this list, as no cycle has run since.
        EXPECT_TRUE(The_Scheduler->addedAgents.contains(laid));
        if (laid->myType() == TKey("food")) {
            EXPECT_EQ(laid->foodLevel, 8);
        }
    }
}

} // namespace
} // namespace volmi
