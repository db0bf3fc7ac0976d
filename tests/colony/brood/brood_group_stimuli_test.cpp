// Brood of one kind on one place as one source of stimuli: who reports the
// group's sums in each pass of propagation, and the withdrawal of the group.
#include "brood_nest.h"

#include <array>

namespace volmi {
namespace {

using BroodGroup = BroodNest;

// Each egg has a locEgg of 1, so the group's sum is 3. In each pass at most one egg files that sum
// and the others file their own 1. The sum goes from A to B to C, then comes one pass in which
// nobody files it, and the fifth pass starts again with A.
TEST_F(BroodGroup, TheSumsMoveAlongTheGroupFromOnePassToTheNext) {
    AgentsPlace* here = placeAt(2, 2);
    const std::array<EggAgent*, 3> eggs = {lay<EggAgent>(2, 2), lay<EggAgent>(2, 2),
                                           lay<EggAgent>(2, 2)};
    ASSERT_EQ(here->stimuliAtKey("locEgg"), nullptr) << "eggs are silent before the environment";

    // locEgg filed by A, B and C after each pass; the first pass is the one
    // that computing the environment makes.
    const std::array<std::array<float, 3>, 5> passes = {{
        {3, 1, 1},
        {1, 3, 1},
        {1, 1, 3},
        {1, 1, 1},
        {3, 1, 1},
    }};
    simulation->computeEnvironment();
    for (std::size_t pass = 0; pass < passes.size(); ++pass) {
        // Pass 0 was made by computeEnvironment above. The later ones must call the eggs in the
        // order they were laid, as the expected columns assume that order.
        if (pass > 0)
            for (EggAgent* egg : eggs)
                egg->propagateStimuli();
        SCOPED_TRACE("pass " + std::to_string(pass + 1));
        for (std::size_t i = 0; i < eggs.size(); ++i)
            EXPECT_FLOAT_EQ(filed(here, "locEgg", eggs[i]), passes[pass][i]) << "egg " << i;
    }
}

// For a group of one the sum and the egg's own value are both 1, so the filed number stays the
// same while dontPropagate flips at each pass.
TEST_F(BroodGroup, ASingleEggReportsItsOwnValuesWhileItsMarkAlternates) {
    AgentsPlace* here = placeAt(1, 3);
    EggAgent* egg = lay<EggAgent>(1, 3);
    simulation->computeEnvironment();
    for (bool marked : {true, false, true, false}) {
        EXPECT_EQ(egg->dontPropagate, marked);
        EXPECT_FLOAT_EQ(filed(here, "locEgg", egg), 1.0f);
        egg->propagateStimuli();
    }
}

// The type intensities 2, -5 and 1.5 give 3.5, because the -5 counts as nothing; a plain sum would
// be -1.5.
TEST_F(BroodGroup, ANegativeMemberAddsNothingToTheSums) {
    const std::array<EggAgent*, 3> eggs = {lay<EggAgent>(2, 2), lay<EggAgent>(2, 2),
                                           lay<EggAgent>(2, 2)};
    const std::array<float, 3> typeIntensities = {2.0f, -5.0f, 1.5f};
    for (std::size_t i = 0; i < eggs.size(); ++i)
        eggs[i]->typeStimulus()->setIntensity(typeIntensities[i]);

    // The type stimulus is the last personal one, and locEgg has index 2. Both positions are
    // asserted before use, since groupIntensity takes an index and not a name.
    const std::size_t type = eggs[0]->personalStimuli.size() - 1;
    ASSERT_EQ(eggs[0]->personalStimuli[type]->name, TKey("egg"));
    EXPECT_FLOAT_EQ(eggs[0]->groupIntensity(type), 3.5f);
    ASSERT_EQ(eggs[0]->personalStimuli[2]->name, TKey("locEgg"));
    // The negative value is left out for that stimulus only: the second egg still adds its locEgg
    // of 1, which makes 3.
    EXPECT_FLOAT_EQ(eggs[0]->groupIntensity(2), 3.0f);
    EXPECT_FLOAT_EQ(eggs[0]->typeStimulus()->intensity(), 2.0f) << "its own value is untouched";
}

// The larva shares the place but not the kind, the other egg shares the kind but not the place, so
// neither may count.
TEST_F(BroodGroup, OnlyBroodOfTheSameKindIsSummed) {
    EggAgent* egg = lay<EggAgent>(2, 2);
    lay<LarvaAgent>(2, 2);
    lay<EggAgent>(3, 3);
    EXPECT_FLOAT_EQ(egg->groupIntensity(2), 1.0f);
}

// Care given to one larva removes what all three have filed at their place, and each files again
// only when it next propagates.
TEST_F(BroodGroup, CaringForOneMemberWithdrawsTheWholeGroupUntilItPropagatesAgain) {
    AgentsPlace* here = placeAt(2, 1);
    const std::array<LarvaAgent*, 3> larvae = {lay<LarvaAgent>(2, 1), lay<LarvaAgent>(2, 1),
                                               lay<LarvaAgent>(2, 1)};
    LarvaAgent* neighbour = lay<LarvaAgent>(3, 1);
    simulation->computeEnvironment();
    ASSERT_NE(here->stimuliAtKey("locLarva"), nullptr);

    // A known level, so that the single point gained by the care shows as 11.
    larvae[1]->cureLevel = 10;
    larvae[1]->beCured();
    EXPECT_EQ(here->stimuliAtKey("locLarva"), nullptr);
    EXPECT_FLOAT_EQ(filed(placeAt(3, 1), "locLarva", neighbour), 1.0f)
        << "other places keep theirs";
    EXPECT_FLOAT_EQ(larvae[1]->cureLevel, 11);

    for (LarvaAgent* larva : larvae)
        larva->propagateStimuli();
    // One larva may be filing the group's sum in this pass, so the check sets only a lower bound:
    // each files at least its own 1.
    for (LarvaAgent* larva : larvae)
        EXPECT_GE(filed(here, "locLarva", larva), 1.0f);
}

} // namespace
} // namespace volmi
