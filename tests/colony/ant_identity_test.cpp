// What makes an adult: its identity, the needs it feels instead of emitting
// them, its lifespan, its number among moving agents and its picture.
#include "ant_world.h"
#include "colony/adults/dino_queen_agent.h"
#include "foundations/random.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace volmi {
namespace {

using namespace testing;

// Tests the traits that an adult has from its creation or gets from its surroundings. Adults are
// made by class name through the species, put on a small world where a test needs a place or
// cycles, and then read directly: stimuli, lifespan, index and picture. Several tests work on
// global state, such as the random seed, the scheduler's counter and the picture tables.
// AdultPicture builds on the same fixture and puts the picture tables back after its test.
class AdultIdentity : public ::testing::Test {
protected:
    ColonyWorld world{{"000", "000", "000"}, adultProperties()};

    // The adult is not on any place yet. The cast holds for the queens too, which the tests handle
    // as AntAgent throughout.
    AntAgent* adult(const std::string& cls) {
        return static_cast<AntAgent*>(the_Species->newAgentFromClass(cls, 1));
    }
};

TEST_F(AdultIdentity, AdultsFeelTheirNeedsAndEmitNothingButTheDominanceSignal) {
    struct Case {
        std::string cls, type;
        std::vector<std::string> internal, personal;
    };
    // The lists are compared in order. Both queens add layEggsQueen to the needs, and only
    // DinoQueenAgent has a personal stimulus.
    const Case cases[] = {
        {"AntAgent",
         "ant",
         {"default", "hungryAnt", "maturingAnt", "cureAnt", "killEgg", "killLarva"},
         {}},
        {"QueenAgent",
         "queen",
         {"default", "hungryQueen", "maturingQueen", "cureQueen", "killEgg", "killLarva",
          "layEggsQueen"},
         {}},
        {"DinoQueenAgent",
         "queen",
         {"default", "hungryQueen", "maturingQueen", "cureQueen", "killEgg", "killLarva",
          "layEggsQueen"},
         {"aggress"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        AntAgent* agent = world.put(adult(c.cls), 2, 2);
        EXPECT_EQ(agent->myClass(), c.cls);
        EXPECT_EQ(agent->myType().str(), c.type);
        EXPECT_EQ(namesOf(agent->internalStimuli), c.internal);
        EXPECT_EQ(namesOf(agent->personalStimuli), c.personal);
    }
    // All three adults stand on this place by now, and still none of their hunger is found on it.
    EXPECT_EQ(world.at(2, 2)->stimuliAtKey("hungryAnt"), nullptr);
    EXPECT_EQ(world.at(2, 2)->stimuliAtKey("hungryQueen"), nullptr);
}

TEST_F(AdultIdentity, MovedNeedsStillFollowTheLevels) {
    AntAgent* ant = world.put(adult("AntAgent"), 2, 2);
    ant->foodLevel = 10;
    ant->cureLevel = 12;
    EXPECT_EQ(felt(*ant, "hungryAnt"), 100);
    EXPECT_EQ(felt(*ant, "cureAnt"), 8);
}

TEST(AdultLifespan, SpreadsEvenlyAroundTheBase) {
    ColonyWorld world{{"0"}, adultProperties({"AntAgent.maturingTimeDelta = 200"})};
    // A fixed seed makes the 200 draws the same in each run.
    setRandomSeed(2024);
    std::vector<long> lifespans;
    for (int i = 0; i < 200; ++i) {
        std::unique_ptr<AntAgent> ant(newAgent<AntAgent>(1));
        lifespans.push_back(ant->MaturingTime);
    }
    const auto [shortest, longest] = std::minmax_element(lifespans.begin(), lifespans.end());
    // The delta of 200 is the full width, half on each side of 1000: 900 to 1100. The shortest
    // must also fall in the lowest quarter and the longest in the highest, so a spread that is too
    // narrow fails.
    EXPECT_GE(*shortest, 900);
    EXPECT_LT(*shortest, 950);
    EXPECT_LE(*longest, 1100);
    EXPECT_GT(*longest, 1050);
}

TEST_F(AdultIdentity, IndicesGoOnPast255AndStopAtTheHighest) {
    // The first number that does not fit in 8 bits, where it would turn into 0.
    The_Scheduler->movingAgentIndex = 256;
    AntAgent* past = world.put(adult("AntAgent"), 1, 1);
    AntAgent* next = world.put(adult("QueenAgent"), 3, 3);
    // Jumps to the end of the range: the next adult takes the last number and the one after it
    // finds none left.
    The_Scheduler->movingAgentIndex = Scheduler::maxMovingAgentIndex;
    AntAgent* highest = world.put(adult("AntAgent"), 1, 3);
    AntAgent* beyond = world.put(adult("AntAgent"), 3, 1);
    world.cycles(3);

    EXPECT_EQ(past->myIndex(), 256);
    EXPECT_EQ(next->myIndex(), 257);
    EXPECT_EQ(The_Scheduler->agentWithIndex(256), past);
    // A lookup of 0 finds the adult left without a number.
    EXPECT_EQ(The_Scheduler->agentWithIndex(0), beyond);
    EXPECT_NE(written(*past).find("Index = 256\r\n"), std::string::npos);
    EXPECT_EQ(highest->myIndex(), Scheduler::maxMovingAgentIndex);
    // No number rather than the number of another.
    EXPECT_EQ(beyond->myIndex(), 0);
    // The counter rests one above the highest number and does not grow with further adults.
    EXPECT_EQ(The_Scheduler->movingAgentIndex, Scheduler::maxMovingAgentIndex + 1);
}

class AdultPicture : public AdultIdentity {
protected:
    void SetUp() override {
        // The order matters: TearDown restores these tables by position.
        saved_ = {HAntBMP, HC_EggBMP, HC_LarvaBMP, HC_CocoonBMP, HC_FoodBMP};
        // Each table gets its own hundred, so a picture tells both table and entry: 315 is entry
        // 15 for carrying a larva.
        for (int i = 0; i < 16; ++i) {
            HAntBMP[i] = 100 + i;
            HC_EggBMP[i] = 200 + i;
            HC_LarvaBMP[i] = 300 + i;
            HC_CocoonBMP[i] = 400 + i;
            HC_FoodBMP[i] = 500 + i;
        }
    }
    void TearDown() override {
        HAntBMP = saved_[0];
        HC_EggBMP = saved_[1];
        HC_LarvaBMP = saved_[2];
        HC_CocoonBMP = saved_[3];
        HC_FoodBMP = saved_[4];
    }

private:
    std::vector<std::array<PictureHandle, 16>> saved_;
};

TEST_F(AdultPicture, PictureFollowsWhatIsCarriedTheHeadingAndTheScale) {
    struct Case {
        const char* carriedClass; // null: carrying nothing
        int heading, scale;
        unsigned picture;
    };
    // At scale 20 the entry is the heading itself, at scale 40 it is the heading plus 8: heading 5
    // gives 13, so 113 with nothing carried.
    const Case cases[] = {
        {nullptr, 0, 20, 100},      {nullptr, 5, 40, 113},       {"EggAgent", 3, 20, 203},
        {"LarvaAgent", 7, 40, 315}, {"CocoonAgent", 1, 20, 401}, {"FoodAgent", 6, 20, 506},
        {"Light", 2, 20, 777}, // no picture for carrying a light: unchanged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.carriedClass ? c.carriedClass : "nothing");
        The_Display.scale = static_cast<std::uint8_t>(c.scale);
        AntAgent* ant = adult("AntAgent");
        if (c.carriedClass)
            ant->carriedAgents.Insert(the_Species->newAgentFromClass(c.carriedClass, 1));
        ant->angle = c.heading;
        // A value found in none of the tables, which shows whether computeImage set a picture at
        // all.
        ant->identity.myImage = 777;
        ant->computeImage();
        EXPECT_EQ(ant->myImage(), c.picture);
        // Must come before the delete, or forget would be given a pointer to a freed adult. The
        // adult was never put into the world, so the test frees it.
        The_Scheduler->forget(ant);
        delete ant;
    }
}

} // namespace
} // namespace volmi
