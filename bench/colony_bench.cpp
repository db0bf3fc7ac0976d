// Cost of whole simulation cycles: a colony of 1 queen, 50 workers, 60 brood
// (20 of each stage) and 10 food items on the reference nest of chambers and
// corridors, headless, and the same colony with 2, 4, 8 and 16 times the
// workers, brood and food. All are timed over the same stretch of their run
// (after a warm-up from the start), so that the times per cycle compare; the
// median of the rounds is printed, per cycle and per active agent. Also the
// time of the nest's environment computation (distance tables of every
// place).
//
//   colony_bench [--rounds N] [--warmup W] [--cycles C] [--only SCALE]
//
// --only times that scale alone (for a profiler).
#include "reference_colony.h"

#include "kernel/scheduler.h"

#include <cstdio>

namespace volmi::bench {
namespace {

// `scale` times the colony on random open places of the bundled nest.
std::unique_ptr<Simulation> colony(int scale, double* computeSeconds) {
    setRandomSeed(7);
    std::unique_ptr<Simulation> simulation = bundledNest(computeSeconds);
    std::vector<point> open;
    for (int x = 1; x <= The_Display.envirWidth; ++x)
        for (int y = 1; y <= The_Display.envirHeight; ++y)
            if (environ[x][y] != wallCode)
                open.push_back({x, y});
    auto place = [&](const std::string& cls, int count, int number) {
        for (int i = 0; i < count; ++i) {
            const point at = open[Random(static_cast<long>(open.size()))];
            simulation->addAgentAt(the_Species->newAgentFromClass(cls, number), at.x, at.y);
        }
    };
    place("QueenAgent", 1, 0);
    place("AntAgent", 50 * scale, 0);
    for (const char* brood : {"EggAgent", "LarvaAgent", "CocoonAgent"})
        place(brood, 20 * scale, 0);
    place("FoodAgent", 10 * scale, 40);
    return simulation;
}

struct Stretch {
    double secondsPerCycle = 0;
    double agents = 0; // active agents per cycle, on average
    double computeSeconds = 0;
};

Stretch timeStretch(int scale, long warmup, long cycles) {
    Stretch stretch;
    std::unique_ptr<Simulation> simulation = colony(scale, &stretch.computeSeconds);
    for (long i = 0; i < warmup; ++i)
        simulation->run();
    long agents = 0;
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < cycles; ++i) {
        simulation->run();
        agents += The_Scheduler->activeAgents.Count();
    }
    stretch.secondsPerCycle = secondsSince(start) / static_cast<double>(cycles);
    stretch.agents = static_cast<double>(agents) / static_cast<double>(cycles);
    destroy(simulation);
    return stretch;
}

} // namespace
} // namespace volmi::bench

int main(int argc, char** argv) {
    using namespace volmi::bench;
    const long rounds = option(argc, argv, "--rounds", 5);
    const long warmup = option(argc, argv, "--warmup", 1000);
    const long cycles = option(argc, argv, "--cycles", 4000);
    if (const long only = option(argc, argv, "--only", 0)) {
        const Stretch alone = timeStretch(static_cast<int>(only), warmup, cycles);
        std::printf("colony_%ldx %.3f us/cycle\n", only, alone.secondsPerCycle * 1e6);
        return 0;
    }
    constexpr int scales[] = {1, 2, 4, 8, 16};
    std::vector<std::vector<double>> perCycle(std::size(scales));
    std::vector<double> agents(std::size(scales)), compute;
    for (long round = 0; round < rounds; ++round)
        for (std::size_t s = 0; s < std::size(scales); ++s) {
            const Stretch stretch = timeStretch(scales[s], warmup, cycles);
            perCycle[s].push_back(stretch.secondsPerCycle);
            agents[s] = stretch.agents;
            compute.push_back(stretch.computeSeconds);
        }
    std::printf("cycles %ld to %ld, median of %ld rounds\n", warmup + 1, warmup + cycles, rounds);
    const double perAgentAt1 = median(perCycle[0]) / agents[0];
    for (std::size_t s = 0; s < std::size(scales); ++s) {
        const double perAgent = median(perCycle[s]) / agents[s];
        std::printf("colony_%dx %.3f us/cycle (%.0f active agents, %.1f ns per agent-cycle)\n",
                    scales[s], median(perCycle[s]) * 1e6, agents[s], perAgent * 1e9);
        std::printf("colony_%dx_per_agent_over_1x %.3f\n", scales[s], perAgent / perAgentAt1);
    }
    std::printf("colony_8x_over_1x %.3f\n", median(perCycle[3]) / median(perCycle[0]));
    std::printf("compute_environment %.3f ms\n", median(compute) * 1e3);
}
