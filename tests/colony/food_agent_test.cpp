// Food items and the fixed sources: smell, rations, wasting away, the food
// supply, and their records.
#include "colony/food/food_agent.h"
#include "colony/passive_agents.h"
#include "colony_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace volmi {
namespace {

using testing::ColonyWorld;

// An open 7 by 1 corridor; humidity and food placed by each test.
class FoodItems : public ::testing::Test {
protected:
    ColonyWorld world{{"0000000"},
                      {"FoodAgent.decrementTime = 10", "Simulation.feedingTime = 1000"}};

};

float smell(FoodAgent* item) { return item->personalStimuli.back()->intensity(); }

TEST(FoodSmell, FollowsTheFoodLeftAndFadesWithHumidity) {
    struct Case {
        int level;
        int humidityAt; // x of a humidity source, 0 for none
        float expected;
    };
    const Case cases[] = {
        {40, 0, 40}, // no humidity
        {40, 1, 20}, // humidity 60 on the same place: 60 div 3
        {10, 1, 1},  // never below 1 while food is left
        {40, 3, 21}, // two steps away: 58 div 3 = 19
    };
    for (const Case& c : cases) {
        ColonyWorld fresh({"0000000"}, {});
        if (c.humidityAt) fresh.put(newAgent<Humidity>(), c.humidityAt, 1);
        globalTime += 1; // a new cycle: the surface holds the source
        auto* item = fresh.put(newAgent<FoodAgent>(c.level), 1, 1);
        EXPECT_EQ(smell(item), c.expected) << c.level << " " << c.humidityAt;
    }
}

TEST_F(FoodItems, SourcesAreSensedAlongTheWalk) {
    world.put(newAgent<Light>(), 1, 1);
    globalTime += 1;
    for (int x = 1; x <= 7; ++x) EXPECT_EQ(world.at(x, 1)->intensityOf("light"), 20 - (x - 1));
}

TEST_F(FoodItems, TheLastRationTakesTheItemAwayAndRefilesTheOthers) {
    auto* small = world.put(newAgent<FoodAgent>(1), 4, 1);
    auto* large = world.put(newAgent<FoodAgent>(6), 4, 1);
    small->decrementFood();
    EXPECT_TRUE(small->isDead);
    EXPECT_EQ(world.at(4, 1)->agents.Count(), 1);
    TNewSortedCollection<Stimulus>* records = world.at(4, 1)->stimuliAtKey("food");
    ASSERT_NE(records, nullptr);
    ASSERT_EQ(records->Count(), 1);
    EXPECT_EQ(records->At(0)->propagator, large);
    EXPECT_EQ(records->At(0)->strength, 6);
}

TEST_F(FoodItems, AnItemLeftAloneVanishesAtItsFortiethDecrease) {
    world.put(newAgent<FoodAgent>(40), 4, 1);
    world.cycles(399);
    EXPECT_EQ(world.at(4, 1)->agents.Count(), 1);
    world.cycles(1); // the 40th "Food Decrease", at cycle 400
    EXPECT_TRUE(world.at(4, 1)->isEmpty());
    world.cycles(1);
    EXPECT_EQ(The_Scheduler->passiveAgents.Count(), 0);
}

TEST_F(FoodItems, CarriedFoodKeepsItsLevelAndSmell) {
    auto* item = world.put(newAgent<FoodAgent>(12), 4, 1);
    world.cycles(1);
    const float before = smell(item);
    world.at(4, 1)->removeAgent(item);
    item->place = nullptr;
    world.cycles(30);
    EXPECT_EQ(item->foodLevel, 12);
    item->decrementTypeStimulusBy(5);
    EXPECT_EQ(smell(item), before);
    item->setPlace(world.at(4, 1)); // back on the grid, it is its own again
}

TEST_F(FoodItems, RecordHoldsTheFoodLevelInScientificForm) {
    auto* item = world.put(newAgent<FoodAgent>(39), 3, 1);
    const std::string text = testing::written(*item);
    EXPECT_EQ(text, "Class FoodAgent\r\nAge 0\r\nPosition.x 3\r\nPosition.y 1\r\n"
                    "Food Level =  3.90000000000000E+0001\r\n");
    auto* copy = newAgent<FoodAgent>(20);
    std::stringstream in(testing::recordOf(*item));
    LineReader reader(in);
    ASSERT_TRUE(copy->fileIn(reader, true));
    EXPECT_EQ(copy->foodLevel, 39);
}

// A "Food Decrease" period over piles on a corridor with humidity at one end
// and light at the other, beside any record of the smell from elsewhere: the
// items in the scheduler's order, as (x, level), and the foreign records, as
// (x, intensity). The registry holds what one bite after the other leaves.
struct Piles {
    const char* what;
    std::vector<std::pair<int, int>> items;
    std::vector<std::pair<int, float>> foreign;
};

// The names in the registry's order, each with its records place by place:
// place, intensity and emitter (the item's position in the order, or -).
std::string registryAfterTheBites(const Piles& piles, bool surfaceComputed, bool oneByOne) {
    ColonyWorld world({"0000000"}, {"FoodAgent.decrementTime = 1000"});
    world.put(newAgent<Humidity>(), 1, 1);
    std::vector<FoodAgent*> items;
    for (auto [x, level] : piles.items) items.push_back(world.put(newAgent<FoodAgent>(level), x, 1));
    Light* light = world.put(newAgent<Light>(), 7, 1);
    for (auto [x, intensity] : piles.foreign) {
        Stimulus smell("food", intensity);
        smell.setPropagator(light);
        world.at(x, 1)->propagateStimulus(smell);
    }
    world.cycles(1);
    if (surfaceComputed) The_Environment->allSurfaceStimuli();
    if (oneByOne)
        for (Agent* agent : The_Scheduler->passiveAgents) agent->performAction();
    else
        schedulePassiveAgents();
    globalTime += 1;
    std::ostringstream text;
    for (const SurfaceList* list : The_Environment->allSurfaceStimuli()) {
        text << list->name.str() << ":";
        for (const Stimulus* record : The_Environment->allStimuliNamed(list->name)) {
            const auto at = std::find(items.begin(), items.end(), record->propagator);
            text << " " << record->origin->x() << "/" << record->strength << "/";
            if (at == items.end())
                text << "-";
            else
                text << at - items.begin();
        }
        text << "\n";
    }
    for (const FoodAgent* item : items) text << item->foodLevel << (item->isDead ? "+ " : " ");
    return text.str();
}

TEST(FoodDecrease, LeavesTheRegistryAsOneBiteAfterTheOther) {
    const Piles cases[] = {
        {"two piles in turn, one emptied",
         {{2, 30}, {5, 28}, {2, 1}, {4, 1}, {5, 30}, {2, 26}, {2, 30}},
         {}},
        {"a pile bitten before the other is emptied", {{2, 30}, {5, 1}}, {}},
        {"the only pile, its name last", {{3, 24}, {3, 30}, {3, 30}, {3, 1}}, {}},
        {"the only pile, emptied", {{3, 1}, {3, 1}}, {}},
        {"a pile beside another record", {{5, 30}, {2, 25}, {5, 1}, {5, 30}}, {{5, 12}, {6, 2}}},
        {"one item a place", {{2, 22}, {3, 22}, {4, 1}, {5, 22}}, {}},
    };
    for (const Piles& piles : cases)
        for (bool surfaceComputed : {false, true}) {
            SCOPED_TRACE(std::string(piles.what) + (surfaceComputed ? ", surface computed" : ""));
            const std::string expected = registryAfterTheBites(piles, surfaceComputed, true);
            EXPECT_EQ(registryAfterTheBites(piles, surfaceComputed, false), expected);
        }
}

// Three feeding places and seven adults.
TEST(FoodSupply, DealsTheItemsOverTheFeedingPlacesInTurn) {
    struct Case {
        const char* foodPerAgent;
        std::vector<int> expected;
    };
    const Case cases[] = {{"2", {5, 5, 4}}, {"0", {0, 0, 0}}, {nullptr, {0, 0, 0}}};
    for (const Case& c : cases) {
        std::vector<std::string> properties;
        if (c.foodPerAgent) properties.push_back(std::string("Simulation.foodPerAgent = ") + c.foodPerAgent);
        ColonyWorld world({"40404"}, properties);
        const PlaceList saved = foodPlaces;
        foodPlaces = PlaceList{};
        for (int x : {1, 3, 5}) foodPlaces.p[++foodPlaces.n] = {x, 1};
        for (int i = 0; i < 7; ++i) {
            auto* adult = newAgent<Light>(); // counted through its class name
            adult->identity.myClass = "AntAgent";
            The_Scheduler->mount(adult);
            world.at(2, 1)->addAgent(adult);
        }
        the_Species->addFood();
        std::vector<int> counts;
        for (int x : {1, 3, 5})
            counts.push_back(world.at(x, 1)->allAgentsNamed("food").Count());
        EXPECT_EQ(counts, c.expected) << (c.foodPerAgent ? c.foodPerAgent : "missing");
        foodPlaces = saved;
    }
}

} // namespace
} // namespace volmi
