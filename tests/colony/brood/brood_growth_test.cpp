// Growth of the type stimulus of brood at each propagation, from the humidity
// and light the agent senses at its place.
#include "brood_nest.h"

#include "colony/species/agent_factory.h"
#include "colony/passive_agents.h"

namespace volmi {
namespace {

using BroodGrowth = BroodNest;

// The growth is what one computation adds to the type stimulus when the agent senses this humidity
// and light.
struct GrowthCase {
    const char* className;
    float humidity;
    float light;
    float growth;
};

TEST_F(BroodGrowth, TypeStimulusGrowsWithHumidityAndLight) {
    // Eggs and larvae grow faster in dry places, cocoons in humid ones, and light adds to the
    // growth of all three. For an egg each unit of light adds 0.003: humidity 10 gives 0.005, and
    // light 20 adds 0.06, which makes 0.065.
    const GrowthCase cases[] = {
        {"EggAgent", 0, 0, 0.05f},      {"EggAgent", 10, 0, 0.005f},
        {"EggAgent", 1000, 0, 0.001f},  {"EggAgent", 0, 5, 0.065f},
        {"EggAgent", 10, 20, 0.065f},   {"LarvaAgent", 0, 0, 0.05f},
        {"LarvaAgent", 25, 0, 0.002f},  {"LarvaAgent", 100, 2, 0.007f},
        {"CocoonAgent", 0, 0, 0.0f},    {"CocoonAgent", 50, 0, 0.001f},
        {"CocoonAgent", 65, 0, 0.03f},  {"CocoonAgent", 0, 10, 0.03f},
        {"CocoonAgent", 60, 1, 0.018f},
    };
    for (const GrowthCase& c : cases) {
        SCOPED_TRACE(std::string(c.className) + " humidity " + std::to_string(c.humidity) +
                     " light " + std::to_string(c.light));
        auto* brood = dynamic_cast<TBroodAgent*>(newAgentOfClass(c.className, 1));
        ASSERT_NE(brood, nullptr);
        simulation->addAgentAt(brood, 1, 1);
        // Written straight into what the agent has sensed, so the case does not depend on what its
        // place really offers.
        brood->externalStimuli = {{nameIdOf("humidity"), c.humidity}, {nameIdOf("light"), c.light}};
        // Only the difference is compared, so the intensity the brood starts with does not matter.
        const float before = brood->typeStimulus()->intensity();
        brood->primComputeStimuli();
        EXPECT_NEAR(brood->typeStimulus()->intensity() - before, c.growth, 1e-6f);
        EXPECT_EQ(brood->typeStimulus()->name, brood->myType());
    }
}

// Propagation uses what the agent sensed last, not what lies on its place now. The first pass
// comes before any sensing and adds 0.05 in spite of the light there. After collectStimuli each
// pass adds 0.05 + 0.003 * 20 = 0.11, so three passes add 0.33.
TEST_F(BroodGrowth, EachPropagationAddsTheGrowthOfWhatTheAgentSenses) {
    simulation->addAgentAt(newAgent<Light>(), 2, 2);
    EggAgent* egg = lay<EggAgent>(2, 2);
    simulation->computeEnvironment();
    const float afterFirstPass = egg->typeStimulus()->intensity();
    EXPECT_NEAR(afterFirstPass, 0.05f, 1e-6f) << "nothing sensed yet";

    egg->collectStimuli();
    ASSERT_FLOAT_EQ(egg->readIntensityOf("light"), Light::strength);
    for (int pass = 1; pass <= 3; ++pass)
        egg->propagateStimuli();
    EXPECT_NEAR(egg->typeStimulus()->intensity() - afterFirstPass, 3 * (0.05f + 0.003f * 20),
                1e-5f);
}

// The egg is never added to the simulation, so the test owns it. Neither call may change its
// intensity of 4.
TEST_F(BroodGrowth, BroodWithoutAPlaceDoesNotGrow) {
    std::unique_ptr<EggAgent> carried(newAgent<EggAgent>(1));
    carried->typeStimulus()->setIntensity(4);
    carried->propagateStimuli();
    carried->primComputeStimuli();
    EXPECT_FLOAT_EQ(carried->typeStimulus()->intensity(), 4);
}

} // namespace
} // namespace volmi
