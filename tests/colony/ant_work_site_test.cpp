// An adult of a class with "restAtWorkSite" R remembers where it last began
// the work of a task that learns, and while its idle task runs it stays
// within R steps of that place, walking back to it along the nest.
#include "ant_world.h"
#include "colony/food/food_agent.h"
#include "colony/adults/work_site.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace volmi {
namespace {

using namespace testing;

// A corridor folded in two: (1, 3) and (1, 1) are two places apart in a
// straight line but 22 steps apart by walking, round the wall's end at (12, 2).
const std::vector<std::string> foldedCorridor{"000000000000", "111111111110", "000000000000"};

int walked(ColonyWorld& world, const AgentsPlace* from, int x, int y) {
    return walkingDistance(*world.at(x, y), *from).value_or(-1);
}

TEST(AdultWorkSite, AnIdleAdultRestsWithinItsStepsOfWhereItLastWorked) {
    struct Case {
        const char* what;
        std::optional<int> steps; // restAtWorkSite, none when the species has none
        float workLearns;         // the work task's weight increment
        bool takenAway;           // carried off to the food after its work
        bool rests;               // stays near (1, 3) rather than reaching the food
    };
    const Case cases[] = {
        {"no restAtWorkSite in the species", std::nullopt, 0.5f, false, false},
        {"restAtWorkSite 0", 0, 0.5f, false, false},
        {"restAtWorkSite 3", 3, 0.5f, false, true},
        {"restAtWorkSite 3, taken away after its work", 3, 0.5f, true, true},
        {"restAtWorkSite 3, a task that does not learn", 3, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> extra;
        if (c.steps)
            extra.push_back("AntAgent.restAtWorkSite = " + std::to_string(*c.steps));
        ColonyWorld world{foldedCorridor, adultProperties(extra)};
        // The idle task follows the smell of the food at (1, 1).
        defineTask("AntAgent", "default", 1, {primitive("follow", {"food"}, true)});
        defineTask("AntAgent", "work", 1, {primitive("cure")});
        the_Species->classTasks.atKey("AntAgent")->atKey("work")->weightIncrement = c.workLearns;
        world.put(newAgent<FoodAgent>(40), 1, 1);
        auto* ant = world.put(newAgent<AntAgent>(1), 1, 3);
        world.cycles(1);
        ant->executeTask(ant->tasks->atKey("work"));
        if (c.takenAway) {
            ant->place->removeAgent(ant);
            ant->setPlace(world.at(1, 1));
        }
        int farthest = 0;
        for (int cycle = 0; cycle < 400; ++cycle) {
            world.cycles(1);
            if (cycle >= 200)
                farthest = std::max(farthest, walked(world, ant->place, 1, 3));
        }
        if (c.rests) {
            // Within 3 steps, or one step out as the idle task follows the smell.
            EXPECT_LE(farthest, 4);
            ASSERT_TRUE(ant->workSite);
            EXPECT_EQ(ant->workSite->x, 1);
            EXPECT_EQ(ant->workSite->y, 3);
        } else {
            EXPECT_LE(walked(world, ant->place, 1, 1), 1);
            EXPECT_FALSE(ant->workSite);
        }
    }
}

TEST(AdultWorkSite, AStepGoesToTheNeighbourNearestByWalkingStraightAheadFirst) {
    {
        ColonyWorld world{foldedCorridor, adultProperties()};
        // From (1, 1) the walk to (1, 3) goes right along the corridor and
        // down round the wall's end.
        EXPECT_EQ(stepTowards(*world.at(1, 1), *world.at(1, 3), 0), world.at(2, 1));
        EXPECT_EQ(stepTowards(*world.at(12, 1), *world.at(1, 3), 0), world.at(12, 2));
        EXPECT_EQ(stepTowards(*world.at(1, 3), *world.at(1, 3), 0), nullptr);
    }
    // In the open, three places below (2, 1) are one step from (2, 3): the one
    // straight ahead, else the first turning clockwise from the heading.
    ColonyWorld world{{"000", "000", "000"}, adultProperties()};
    const struct {
        int heading, x, y;
    } steps[] = {{4, 2, 2}, {3, 3, 2}, {5, 1, 2}, {0, 3, 2}, {6, 3, 2}};
    for (const auto& step : steps)
        EXPECT_EQ(stepTowards(*world.at(2, 1), *world.at(2, 3), step.heading),
                  world.at(step.x, step.y))
            << "heading " << step.heading;
}

} // namespace
} // namespace volmi
