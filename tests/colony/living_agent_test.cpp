// Levels, needs, need stimuli, feeding, maturing and the record of a living agent.
#include "colony/bio_agent.h"
#include "colony/food/food_agent.h"
#include "colony_world.h"
#include "foundations/text_utils.h"

#include <gtest/gtest.h>

namespace volmi {
namespace {

using testing::ColonyWorld;

// A living agent of the larva class, without tasks of its own.
class Grub : public TBioAgent {
public:
    // The 4 is the lineage, read back in the first test.
    Grub() : TBioAgent(4) {}
    // The class name LarvaAgent makes the grub read the LarvaAgent variables of the fixture, and
    // the type name "larva" appears in its line of the history.
    void initializeIdentity() override { identity = {"larva", "LarvaAgent", 0}; }
    void initializeMaturingTime() override {
        MaturingTime = roundHalfEven(getVal("maturingTimeBase"));
    }
    // There is no next stage, so maturing here cannot bring a new agent into the world.
    Agent* giveNextAgent() override { return nullptr; }

    // Reads the intensity at the moment of the call, so a test may change a level and ask again. A
    // missing stimulus gives -999, which matches no expected value.
    float stimulus(const std::string& name) {
        for (auto& s : personalStimuli)
            if (s->name == TKey(name)) return s->intensity();
        return -999;
    }
};

class LivingAgent : public ::testing::Test {
protected:
    // Must stay declared before grub: members are built in order, and the grub needs the class
    // variables and the grid of this world.
    ColonyWorld world{{"000", "000", "000"},
                      {"LarvaAgent.minFoodLevel = 0", "LarvaAgent.maxFoodLevel = 99.5",
                       "LarvaAgent.minCureLevel = 0", "LarvaAgent.maxCureLevel = 40",
                       "LarvaAgent.voracity = 0.25", "LarvaAgent.wastingAway = 0.5",
                       "LarvaAgent.maturingTimeBase = 100"}};
    Grub* grub = world.put(newAgent<Grub>(), 2, 2);
};

TEST_F(LivingAgent, LevelsComeFromTheClassVariables) {
    EXPECT_EQ(grub->maxFoodLevel, 100); // 99.5 rounds to the even 100
    EXPECT_FLOAT_EQ(grub->voracity, 0.25f);
    // Both levels start midway in their range: 50 of 0 to 100 and 20 of 0 to 40.
    EXPECT_EQ(grub->foodLevel, 50);
    EXPECT_EQ(grub->cureLevel, 20);
    EXPECT_EQ(grub->lineage, 4);
    EXPECT_EQ(grub->MaturingTime, 100);
}

TEST_F(LivingAgent, NeedsAndNeedStimuliFollowTheLevels) {
    struct Case {
        float food, cure;
        bool hungry, starving, needsCure, preAbandoned;
        float hungryStimulus, cureStimulus;
    };
    // A need does not yet mean a stimulus: at food 50 and cure 20 the grub is hungry and needs
    // care, but both intensities are 0. The cure stimulus is what is missing to 20, so 12 gives 8
    // and 13.4 gives 6.6. At food 19 the grub is starving and the hungry stimulus stands at 100.
    const Case cases[] = {
        {50, 20, true, false, true, false, 0, 0},
        {30, 12, true, false, true, true, 40, 8},
        {19, 13.4f, true, true, true, false, 100, 6.6f},
        {81, 31, false, false, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        grub->foodLevel = c.food;
        grub->cureLevel = c.cure;
        EXPECT_EQ(grub->isHungry(), c.hungry) << c.food;
        EXPECT_EQ(grub->starving(), c.starving) << c.food;
        EXPECT_EQ(grub->needsCure(), c.needsCure) << c.cure;
        EXPECT_EQ(grub->preAbandoned(), c.preAbandoned) << c.cure;
        EXPECT_FLOAT_EQ(grub->stimulus("hungryLarva"), c.hungryStimulus) << c.food;
        EXPECT_NEAR(grub->stimulus("cureLarva"), c.cureStimulus, 1e-5) << c.cure;
    }
}

TEST_F(LivingAgent, MaturingStimulusCountsAgeBeyondMaturingTime) {
    struct Case {
        long age;
        float food;
        float expected;
    };
    // Age 120 is 20 beyond the maturing time of 100, and age 90 gives 0 rather than -10. Food
    // below zero overrides the age: a grub of age 10 gives 1000.
    for (const Case& c : {Case{120, 50, 20}, Case{90, 50, 0}, Case{10, -0.5f, 1000}}) {
        grub->time = c.age;
        grub->foodLevel = c.food;
        EXPECT_EQ(grub->stimulus("maturingLarva"), c.expected) << c.age;
    }
}

TEST_F(LivingAgent, LevelsRunDownEveryCycleWaitingOrNot) {
    // The wait is longer than the run, so both acting cycles are spent waiting. They still take 2
    // x 0.25 from food 50 and 2 x 0.5 from cure 20.
    grub->waitCycles(5);
    world.cycles(3); // mounted in cycle 1, acting from cycle 2
    EXPECT_FLOAT_EQ(grub->foodLevel, 49.5f);
    EXPECT_FLOAT_EQ(grub->cureLevel, 19);
    EXPECT_EQ(grub->time, 2);
}

TEST_F(LivingAgent, MaturingYoungAndFedFailsAndStarvedDies) {
    int marker = 0;
    grub->time = 10;
    // The last two arguments are amounts added to the marker: 100 when the primitive fails, 1 when
    // it succeeds. At age 10 of 100 and with food left, it fails and changes nothing.
    grub->primMature(marker, 100, 1);
    EXPECT_EQ(marker, 100);
    EXPECT_FALSE(grub->isDead);
    EXPECT_EQ(grub->place->agents.Count(), 1);

    std::vector<std::string> history;
    saveHistory = [&](const std::string& s) { history.push_back(s); };
    grub->foodLevel = 0;
    // Primitives add to the marker, so it is reset to read the next result alone.
    marker = 0;
    grub->primMature(marker, 100, 1);
    // Cleared while history still exists, since the callback refers to this local vector.
    saveHistory = nullptr;
    // Dying of hunger counts as success.
    EXPECT_EQ(marker, 1);
    EXPECT_TRUE(grub->isDead);
    EXPECT_TRUE(world.at(2, 2)->isEmpty());
    EXPECT_EQ(history, std::vector<std::string>{"an agent larva is dead."});
}

TEST_F(LivingAgent, FeedingGivesARationWhileTheGiverHasAnyFood) {
    Grub* giver = world.put(newAgent<Grub>(), 2, 2);
    giver->foodLevel = 0.3f;
    int marker = 0;
    // Any food above 0 is enough to give a whole ration of 1, so the giver falls from 0.3 to -0.7.
    // The second call finds nothing above 0, fails and brings the marker from 1 to 101.
    giver->primFeed(*grub, marker, 100, 1);
    EXPECT_EQ(marker, 1);
    EXPECT_FLOAT_EQ(giver->foodLevel, -0.7f);
    EXPECT_FLOAT_EQ(grub->foodLevel, 51);
    giver->primFeed(*grub, marker, 100, 1);
    EXPECT_EQ(marker, 101);
}

TEST_F(LivingAgent, EatingTakesFromTheFirstFeederOnThePlace) {
    auto* food = world.put(newAgent<FoodAgent>(5), 2, 2);
    int marker = 0;
    grub->foodLevel = 85; // not hungry: at least 80 of 100
    grub->primEat("food", marker, 100, 1);
    EXPECT_EQ(marker, 100);
    grub->foodLevel = 30;
    grub->primEat("food", marker, 100, 1);
    EXPECT_EQ(marker, 101);
    EXPECT_EQ(food->foodLevel, 4);
    EXPECT_EQ(grub->foodLevel, 31);
}

TEST_F(LivingAgent, CareGoesToEveryNeedyEmitterOnThePlace) {
    Grub* other = world.put(newAgent<Grub>(), 2, 2);
    Grub* away = world.put(newAgent<Grub>(), 1, 1);
    for (Grub* g : {grub, other, away}) g->cureLevel = 10;
    // Files the records that primCure looks up. The grub's own record is made while it is in need,
    // so raising its level afterwards shows that the need is checked again when the care is given.
    for (Grub* g : {grub, other}) g->propagateStimuli();
    grub->cureLevel = 35; // no longer in need
    int marker = 0;
    grub->primCure("cureLarva", marker, 100, 1);
    // The marker is raised once for the whole call.
    EXPECT_EQ(marker, 1);
    EXPECT_EQ(other->cureLevel, 11);
    EXPECT_EQ(grub->cureLevel, 35);
    EXPECT_EQ(away->cureLevel, 10);
}

TEST_F(LivingAgent, RecordIsWrittenAndReadBack) {
    grub->cureLevel = 12.3456f;
    grub->foodLevel = -3.5f;
    grub->time = 77;
    std::string text = testing::written(*grub);
    EXPECT_NE(text.find("\r\nLineage = 4\r\nCure Level = 12.346\r\nFood Level = -3.500\r\n"
                        "Maturing Time == 100\r\n"),
              std::string::npos)
        << text;
    auto* copy = newAgent<Grub>();
    std::stringstream in(testing::recordOf(*grub));
    LineReader reader(in);
    ASSERT_TRUE(copy->fileIn(reader, true));
    // The record keeps three decimals, so the copy gets 12.346 and not 12.3456.
    EXPECT_FLOAT_EQ(copy->cureLevel, 12.346f);
    EXPECT_EQ(copy->place, world.at(2, 2));
    EXPECT_EQ(testing::written(*copy).substr(0, 20), text.substr(0, 20));
}

} // namespace
} // namespace volmi
