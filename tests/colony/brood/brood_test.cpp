// The three kinds of brood: identity, pictures, offsets, personal stimuli,
// creation by class name, the situation record, and the brood primitives.
#include "brood_nest.h"

#include "colony/species/agent_factory.h"
#include "foundations/random.h"
#include "foundations/text_utils.h"

#include <algorithm>

#include <sstream>

namespace volmi {
namespace {

using Brood = BroodNest;

// Each row is checked against freshly created brood. The pictures are held by address, so a row
// sees the handles that a test assigns later.
struct KindCase {
    const char* className;
    const char* type;
    std::array<PictureHandle, 3>* pictures;
    std::vector<std::string> stimuli; // in order, the type stimulus last
    int offsetRangeX;                 // at scale 20; 0 means always 0
    int offsetRangeY;
};

const KindCase kinds[] = {
    {"EggAgent", "egg", &HEggBMP, {"maturingEgg", "cureEgg", "locEgg", "egg"}, 14, 14},
    {"LarvaAgent",
     "larva",
     &HLarvaBMP,
     {"maturingLarva", "cureLarva", "hungryLarva", "locLarva", "larva"},
     8,
     13},
    {"CocoonAgent", "cocoon", &HCocoonBMP, {"maturingCocoon", "cureCocoon", "cocoon"}, 0, 0},
};

// The agent is made but never put on a place, so the caller owns it and the pointer destroys it.
// The cast gives null for a class that is not brood.
std::unique_ptr<TBroodAgent> newBrood(const char* className, int lineage) {
    return std::unique_ptr<TBroodAgent>(
        dynamic_cast<TBroodAgent*>(newAgentOfClass(className, lineage)));
}

TEST_F(Brood, EachKindHasItsIdentityAndStimuliAndTakesTheLineageItIsGiven) {
    for (const KindCase& kind : kinds) {
        SCOPED_TRACE(kind.className);
        const auto brood = newBrood(kind.className, 9);
        ASSERT_NE(brood, nullptr);
        EXPECT_EQ(brood->myClass(), kind.className);
        EXPECT_EQ(brood->myType(), TKey(kind.type));
        EXPECT_EQ(brood->lineage, 9);
        EXPECT_FALSE(brood->dontPropagate);
        // The sizes must agree before the loop, which indexes both lists by the same i; a mismatch
        // ends the test here.
        ASSERT_EQ(brood->personalStimuli.size(), kind.stimuli.size());
        for (std::size_t i = 0; i < kind.stimuli.size(); ++i) {
            Stimulus& stimulus = *brood->personalStimuli[i];
            EXPECT_EQ(stimulus.name, TKey(kind.stimuli[i]));
            EXPECT_EQ(stimulus.propagator, brood.get());
            // A search backwards from position 0 can match only at the start of the name, so
            // locEgg and locLarva qualify and cocoon does not.
            if (stimulus.name.str().rfind("loc", 0) == 0) {
                EXPECT_FLOAT_EQ(stimulus.intensity(), 1) << "marks where brood lies";
            }
        }
        EXPECT_FLOAT_EQ(brood->typeStimulus()->intensity(), 0);
        EXPECT_EQ(brood->MaturingTime, 100);
    }
}

TEST_F(Brood, PicturesAndOffsetsFollowTheScale) {
    // The handles all differ, so a picture of the wrong kind or the wrong scale shows up. Slot 0
    // is not used here: scale 20 reads slot 1 and scale 40 reads slot 2.
    HEggBMP = {0, 21, 41};
    HLarvaBMP = {0, 22, 42};
    HCocoonBMP = {0, 23, 43};
    for (const KindCase& kind : kinds) {
        for (int k : {1, 2}) {
            SCOPED_TRACE(std::string(kind.className) + " at scale " + std::to_string(20 * k));
            // The scale has to be set before the brood is made, because the offsets are drawn at
            // creation. The world puts the old display back when the fixture goes.
            The_Display.scale = static_cast<std::uint8_t>(20 * k);
            point highest{0, 0};
            for (unsigned seed = 1; seed <= 100; ++seed) {
                setRandomSeed(seed);
                const auto brood = newBrood(kind.className, 1);
                EXPECT_EQ(brood->myImage(), (*kind.pictures)[k]);
                EXPECT_GE(brood->bitmapOffset.x, 0);
                EXPECT_GE(brood->bitmapOffset.y, 0);
                highest.x = std::max(highest.x, brood->bitmapOffset.x);
                highest.y = std::max(highest.y, brood->bitmapOffset.y);
            }
            // Offsets are drawn from 0 to range·k − 1.
            const point bound{std::max(kind.offsetRangeX * k, 1),
                              std::max(kind.offsetRangeY * k, 1)};
            // A range of 0 gives a bound of 1, so a cocoon's highest offset must be exactly 0.
            EXPECT_LT(highest.x, bound.x);
            EXPECT_LT(highest.y, bound.y);
            // The highest of 100 draws must also come near the top of the range, or the scale was
            // ignored. For an egg at scale 40 the bound is 28, so the highest must lie between 28
            // * 3 / 4 - 1 = 20 and 27.
            EXPECT_GE(highest.x, bound.x * 3 / 4 - 1);
            EXPECT_GE(highest.y, bound.y * 3 / 4 - 1);
        }
    }
    // The world does not restore these globals, so they are cleared by hand. The loop uses only
    // EXPECT checks, so a failed one still gets here.
    HEggBMP = HLarvaBMP = HCocoonBMP = {};
}

TEST_F(Brood, TheRecordIsThatOfALivingAgentUnderTheClassName) {
    simulation->computeEnvironment();
    LarvaAgent* larva = lay<LarvaAgent>(2, 3, 4);
    larva->time = 10;
    // The values differ from those at birth (care 20, food 50, maturing time 100), so a field that
    // is not read back is noticed. The fourth decimal shows the rounding to three in the record.
    larva->cureLevel = 12.3456f;
    larva->foodLevel = 7.5f;
    larva->MaturingTime = 321;

    std::ostringstream out;
    larva->fileOut(out);
    EXPECT_EQ(out.str(), "Class LarvaAgent\r\nAge 10\r\nPosition.x 2\r\nPosition.y 3\r\n"
                         "NOCURRENTTASK\r\nENDTASKS\r\nActivationLevel 1.000\r\nWait 0\r\n"
                         "Lineage = 4\r\nCure Level = 12.346\r\nFood Level = 7.500\r\n"
                         "Maturing Time == 321\r\n");

    std::istringstream in(out.str() + "next record\r\n");
    LineReader reader(in);
    // The class line is taken off first, since the class must be known to make the agent; fileIn
    // then starts at the line after it.
    EXPECT_EQ(lastWord(reader.next()), "LarvaAgent");
    // Put down by its record, the copy belongs to its place.
    Agent* copyAgent = newAgentOfClass("LarvaAgent", 0);
    ASSERT_TRUE(copyAgent->fileIn(reader, true));
    auto* copy = dynamic_cast<LarvaAgent*>(copyAgent);
    EXPECT_EQ(reader.next(), "next record") << "the record is read whole and no further";
    EXPECT_EQ(copy->place, placeAt(2, 3));
    EXPECT_EQ(copy->time, 10);
    // The copy was made with lineage 0, so the 4 can only come from the record.
    EXPECT_EQ(copy->lineage, 4);
    EXPECT_NEAR(copy->cureLevel, 12.346f, 1e-4f);
    EXPECT_FLOAT_EQ(copy->foodLevel, 7.5f);
    EXPECT_EQ(copy->MaturingTime, 321);
}

TEST_F(Brood, BroodPrimitivesCureEatAndPropagateOnTheirPlace) {
    // This comes before anything is put down, because the fixture keeps brood silent until the
    // environment is computed.
    simulation->computeEnvironment();
    AgentsPlace* here = placeAt(2, 2);
    auto* food = dynamic_cast<TBioAgent*>(newAgentOfClass("FoodAgent", 40));
    simulation->addAgentAt(food, 2, 2);
    EggAgent* hungry = lay<EggAgent>(2, 2);
    EggAgent* needy = lay<EggAgent>(2, 2);
    hungry->foodLevel = 10;
    needy->cureLevel = 10;

    // Runs one primitive from mark 0 and answers the mark it leaves: 1 when it did its step, 100
    // when it found nothing to work on, and 0 when the egg does not know the primitive.
    auto run = [](EggAgent* egg, const char* name, const char* argument) {
        TPrimitive prim;
        prim.name = name;
        prim.args[0] = argument;
        prim.numArgs = 1;
        int mark = 0;
        egg->runAgentPrimitive(prim, mark, 100, 1);
        return mark;
    };
    EXPECT_EQ(run(hungry, "propagate", ""), 1);
    EXPECT_EQ(run(needy, "propagate", ""), 1);
    ASSERT_GE(filed(here, "cureEgg", needy), 1.0f) << "the needy egg calls for care";

    EXPECT_EQ(run(hungry, "cure", "cureEgg"), 1);
    EXPECT_FLOAT_EQ(needy->cureLevel, 11);
    // The needy egg is still at 11 of 40, but her record went with the first cure and she has not
    // propagated since.
    EXPECT_EQ(run(hungry, "cure", "cureEgg"), 100) << "no call for care is filed any more";

    EXPECT_EQ(run(hungry, "eat", "food"), 1);
    EXPECT_FLOAT_EQ(hungry->foodLevel, 11);
    EXPECT_FLOAT_EQ(food->foodLevel, 39);
    EXPECT_EQ(run(hungry, "eat", "nothing"), 100);

    EXPECT_EQ(run(hungry, "follow", "food"), 0) << "not a brood primitive";
}

} // namespace
} // namespace volmi
