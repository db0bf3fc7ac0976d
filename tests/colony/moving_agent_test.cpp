// Walking, gradient following, carrying and the work counts of moving agents,
// seen through workers.
#include "ant_world.h"
#include "colony/adults/ant_agent.h"
#include "colony/food/food_agent.h"
#include "colony/passive_agents.h"
#include "foundations/random.h"

#include <gtest/gtest.h>

#include <set>

namespace volmi {
namespace {

using testing::ColonyWorld;

class MovingAgent : public ::testing::Test {
protected:
    // With a food decrease every 7 cycles, the 20 cycles that the last test runs include several
    // of them.
    ColonyWorld world{{"00000", "00000", "00000", "00000", "00000"},
                      testing::adultProperties({"FoodAgent.decrementTime = 7"})};

    // Headings count eighths of a turn clockwise from up: 0 is up, 2 right, 5 down-left and 6
    // left. Rows are numbered downwards, so up means a smaller y.
    AntAgent* worker(int x, int y, int heading) {
        auto* ant = world.put(newAgent<AntAgent>(0), x, y);
        ant->angle = heading;
        return ant;
    }
    FoodAgent* food(int x, int y, int level) { return world.put(newAgent<FoodAgent>(level), x, y); }
    // A new cycle's field, sensed by the agent at its place.
    void sense(AntAgent* ant) {
        ++globalTime;
        ant->collectStimuli();
    }
    // One follow step; answers where the agent went and the marker added.
    std::pair<point, int> follow(AntAgent* ant, std::vector<std::pair<const char*, int>> weights) {
        // Names and coefficients are passed on as two parallel arrays, so both must be filled in
        // the same order.
        std::vector<StimulusName> names;
        std::vector<int> coefs;
        // A worker perceives what its tasks follow.
        auto task = std::make_unique<Task>("following", 1, 1000);
        TPrimitive following = testing::primitive("follow");
        for (auto [name, coef] : weights) {
            names.emplace_back(name);
            coefs.push_back(coef);
            following.args[following.numArgs++] = name;
        }
        task->setPrimitives({following});
        ant->addTask(std::move(task));
        int marker = 0;
        // Sensing has to come after addTask, or the worker would collect its stimuli before it has
        // a task that follows these names.
        sense(ant);
        // Here the amounts are 1 and 0: a marker of 1 says that the following has ended, 0 that
        // the agent moved and goes on.
        ant->primFleeFollow(static_cast<int>(names.size()), names.data(), coefs.data(), marker, 1,
                            0);
        return {ant->place->position, marker};
    }
};

TEST_F(MovingAgent, AStepTurnsTheAgentAndMakesItWait) {
    AntAgent* ant = worker(3, 3, 2);
    int marker = 0;
    // From (3, 3) to (2, 4) is one step left and one down.
    ant->primMoveTo(world.at(2, 4), marker, 100, 1); // direction 5
    EXPECT_EQ(ant->angle, 5);
    EXPECT_EQ(marker, 1);
    EXPECT_EQ(ant->wait, 3u);
    EXPECT_EQ(ant->place, world.at(2, 4));
    EXPECT_TRUE(world.at(3, 3)->isEmpty());
    ant->computeAngleTo(ant->place);
    EXPECT_EQ(ant->angle, 0);
}

// The smell loses 1 a step and a diagonal counts as one step, so (2, 2) and (3, 2) tie at 9.
// Heading 0 points at (3, 2), which decides the tie without chance.
TEST_F(MovingAgent, FollowingKeepsStraightAheadAmongTheBest) {
    food(2, 1, 10); // up and up-left of (3, 3) both perceive 9
    AntAgent* ant = worker(3, 3, 0);
    auto [to, marker] = follow(ant, {{"food", 1}});
    EXPECT_EQ(to.x, 3);
    EXPECT_EQ(to.y, 2);
    EXPECT_EQ(marker, 0); // a repeat follow that moved goes on
}

TEST_F(MovingAgent, FollowingBreaksOtherTiesAtRandom) {
    // Straight ahead is (4, 3), two steps from the food and so only 8. It is not among the best,
    // and the heading cannot settle the tie.
    food(3, 1, 10); // up-left, up and up-right perceive 9; the agent faces right
    std::set<std::pair<int, int>> reached;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        setRandomSeed(seed);
        AntAgent* ant = worker(3, 3, 2);
        // A braced list is evaluated from left to right, so the step is taken before the agent's y
        // is read.
        reached.insert({follow(ant, {{"food", 1}}).first.x, ant->place->y()});
        // The place and the scheduler must let go of the ant before it is deleted, or they would
        // keep a dangling pointer. Removing it also gives the next seed the same empty start.
        ant->place->removeAgent(ant);
        The_Scheduler->forget(ant);
        delete ant;
    }
    EXPECT_EQ(reached, (std::set<std::pair<int, int>>{{2, 2}, {3, 2}, {4, 2}}));
}

TEST_F(MovingAgent, LightOnlyTipsPlacesOfEqualFood) {
    food(1, 3, 10); // (2, 2), (2, 3), (2, 4) perceive 9
    world.put(newAgent<Light>(), 1, 5);
    AntAgent* ant = worker(3, 3, 0);
    const point to = follow(ant, {{"food", 1}, {"light", 1}}).first;
    EXPECT_EQ(to.x, 2);
    // The light source is 20 at (1, 5), so (2, 4) has 19, (2, 3) has 18 and (2, 2) has 17.
    EXPECT_EQ(to.y, 4); // the lightest of the three

    food(5, 3, 11); // (4, 2), (4, 3), (4, 4) perceive 10, away from the light
    AntAgent* other = worker(3, 3, 0);
    // Adding food and light would send the ant left, since (2, 4) has 9 + 19 = 28 and (4, 4) only
    // 10 + 17 = 27. Going right shows that food is compared first and light only among equals.
    EXPECT_EQ(follow(other, {{"food", 1}, {"light", 1}}).first.x, 4);
}

TEST(MovingAgentFleeing, StepsToTheWeakestNeighbourWhenWeakerThanHere) {
    ColonyWorld corridor({"000000"}, testing::adultProperties());
    corridor.put(newAgent<FoodAgent>(10), 1, 1);
    auto* ant = corridor.put(newAgent<AntAgent>(0), 3, 1);
    ant->angle = 6;
    const StimulusName food("food");
    // A negative coefficient turns following into fleeing.
    const int away = -1;
    int marker = 0;
    ++globalTime;
    ant->collectStimuli();
    ant->primFleeFollow(1, &food, &away, marker, 1, 0);
    // The ant stands at 8, with 9 to its left and 7 to its right. It takes the 7 although it was
    // heading left, towards the food.
    EXPECT_EQ(ant->place, corridor.at(4, 1));
    EXPECT_EQ(marker, 0);
}

TEST_F(MovingAgent, AnAgentStaysOnTheSourceItFollowsButWandersFromLight) {
    food(3, 3, 10);
    AntAgent* ant = worker(3, 3, 0);
    // The ant's place has 10 and its neighbours 9.
    EXPECT_EQ(follow(ant, {{"food", 1}}).second, 1); // a local maximum ends the repeat follow
    EXPECT_EQ(ant->place, world.at(3, 3));

    world.put(newAgent<Light>(), 3, 3);
    AntAgent* other = worker(3, 3, 0);
    // The marker is the same as for food, so only the place tells the two cases apart.
    EXPECT_EQ(follow(other, {{"light", 1}}).second, 1);
    EXPECT_NE(other->place, world.at(3, 3)); // wanders off the light it follows
}

TEST(MovingAgentCarrying, PicksUpAtMostTheCapacityAndPutsEverythingDown) {
    struct Case {
        const char* cls;
        const char* type;
        const char* symbol; // a stimulus every agent of the kind files
    };
    for (const Case& c :
         {Case{"FoodAgent", "food", "food"}, Case{"LarvaAgent", "larva", "locLarva"}}) {
        ColonyWorld pile({"000", "000", "000"}, testing::adultProperties());
        for (int i = 0; i < 20; ++i)
            pile.put(the_Species->newAgentFromClass(c.cls, 5), 2, 2);
        auto* ant = pile.put(newAgent<AntAgent>(0), 2, 2);
        int marker = 0;
        ant->primRemove(c.symbol, marker, 100, 1);
        EXPECT_EQ(marker, 1) << c.cls;
        // Of the 20 agents on the place, 15 fill the carrier and 5 stay behind.
        EXPECT_EQ(ant->carriedAgents.Count(), 15) << c.cls;
        EXPECT_EQ(pile.at(2, 2)->allAgentsNamed(c.type).Count(), 5) << c.cls;
        EXPECT_NE(pile.at(2, 2)->stimuliAtKey(c.symbol), nullptr) << c.cls; // the rest file again
        for (Agent* carried : ant->carriedAgents)
            EXPECT_EQ(carried->place, nullptr) << c.cls;

        marker = 0;
        // The name need not match the load: everything carried is put down whatever is asked for.
        ant->primReplace("anything", marker, 100, 1);
        EXPECT_EQ(marker, 1) << c.cls;
        EXPECT_EQ(pile.at(2, 2)->allAgentsNamed(c.type).Count(), 20) << c.cls;
        // With an empty load the call fails and adds 100 to the 1 already in the marker.
        ant->primReplace(c.symbol, marker, 100, 1);
        EXPECT_EQ(marker, 101) << c.cls; // nothing left to put down
    }
}

TEST_F(MovingAgent, CarriedTypeStimuliFadeByATenthPerCycle) {
    auto* light = newAgent<Light>(); // a carried agent whose type stimulus is not food
    light->setPlace(world.at(4, 4));
    AntAgent* ant = worker(4, 4, 0);
    int marker = 0;
    ant->primRemoveOne("light", marker, 100, 1);
    ASSERT_EQ(ant->carriedAgents.Count(), 1);
    // Each reading of the environment fades the load once: 20 becomes 18, then 16.2.
    ant->readEnvironment();
    ant->readEnvironment();
    EXPECT_NEAR(light->typeStimulus()->intensity(), 20 * 0.9f * 0.9f, 1e-4);
}

TEST_F(MovingAgent, QueenNeedsAreCountedAsWorkerNeeds) {
    AntAgent* ant = worker(1, 1, 0);
    ant->addFrequency("cureQueen", 1);
    ant->addFrequency("cureQueen", 1);
    ant->addFrequency("food", 3);
    // Both calls named cureQueen, but their sum is filed under cureAnt. A key without a count
    // answers -1, which is also what every key gives after initializeFrequencies.
    EXPECT_EQ(ant->taskFrequency.atKey("cureAnt"), 2);
    EXPECT_EQ(ant->taskFrequency.atKey("cureQueen"), -1);
    EXPECT_EQ(ant->taskFrequency.atKey("food"), 3);
    ant->initializeFrequencies();
    EXPECT_EQ(ant->taskFrequency.atKey("food"), -1);
}

TEST_F(MovingAgent, ADestroyedCarrierTakesItsLoadOutOfTheScheduler) {
    food(5, 5, 9);
    AntAgent* ant = worker(5, 5, 0);
    world.cycles(1); // both scheduled: the food among the passive agents
    int marker = 0;
    ant->primRemoveOne("food", marker, 100, 1);
    // Being carried does not take the food out of the scheduler's passive agents, so the dying
    // carrier has to see to it.
    ASSERT_EQ(The_Scheduler->passiveAgents.Count(), 1);
    ant->place->removeAgent(ant);
    ant->primDie(marker, 100, 1);
    // The decreases in these cycles would reach the load if it were still listed after its carrier
    // is gone.
    world.cycles(20); // "Food Decrease" runs over the passive agents
    EXPECT_EQ(The_Scheduler->passiveAgents.Count(), 0);
    EXPECT_EQ(The_Scheduler->activeAgents.Count(), 0);
}

} // namespace
} // namespace volmi
