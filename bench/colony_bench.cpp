// Cost of whole simulation cycles: a colony of 1 queen, 50 workers and 60
// brood (20 of each stage) on the bundled nest of chambers and corridors,
// headless, and the same colony 2, 4 and 8 times larger.
#include "colony/species.h"
#include "experiments/nest_file.h"
#include "field/environment.h"
#include "foundations/random.h"
#include "kernel/agent.h"
#include "kernel/nest_layout.h"
#include "kernel/simulation.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace volmi {
namespace {

const std::string dataDir = VOLMI_DATA;

void loadSpecies() {
    std::ifstream file(dataDir + "/species/default.spc", std::ios::binary);
    LineReader reader(file);
    the_Species = std::make_unique<TSpecies>();
    the_Species->fileIn(reader, true);
}

// The nest's sources, and `scale` times the colony on random open places.
std::unique_ptr<Simulation> colony(int scale) {
    setRandomSeed(7);
    loadSpecies();
    std::string error;
    loadNestFile(dataDir + "/nests/default.nst", &error);
    auto simulation = std::make_unique<Simulation>(environ);
    The_Simulation = simulation.get();
    simulation->computeEnvironment(&error);
    const std::pair<const char*, const PlaceList*> sources[] = {
        {"Light", &lightPlaces}, {"Humidity", &humidPlaces}, {"FoodLocation", &foodPlaces}};
    for (const auto& [cls, list] : sources)
        for (int i = 1; i <= list->n; ++i)
            simulation->addUnmountedAgentAt(the_Species->newAgentFromClass(cls, 0), list->p[i].x,
                                            list->p[i].y);
    std::vector<point> open;
    for (int x = 1; x <= The_Display.envirWidth; ++x)
        for (int y = 1; y <= The_Display.envirHeight; ++y)
            if (environ[x][y] != wallCode) open.push_back({x, y});
    auto place = [&](const std::string& cls, int count, int number) {
        for (int i = 0; i < count; ++i) {
            const point at = open[Random(static_cast<long>(open.size()))];
            simulation->addAgentAt(the_Species->newAgentFromClass(cls, number), at.x, at.y);
        }
    };
    place("QueenAgent", 1, 0);
    place("AntAgent", 50 * scale, 0);
    for (const char* brood : {"EggAgent", "LarvaAgent", "CocoonAgent"}) place(brood, 20 * scale, 0);
    place("FoodAgent", 10 * scale, 40);
    return simulation;
}

void BM_ColonyCycles(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    std::unique_ptr<Simulation> simulation = colony(scale);
    for (int i = 0; i < 1000; ++i) simulation->run(); // past the start-up
    long agents = 0;
    for (auto _ : state) {
        simulation->run();
        agents += The_Scheduler->activeAgents.Count();
    }
    state.counters["cycles/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate);
    state.counters["per agent step (s)"] = benchmark::Counter(
        static_cast<double>(agents), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["agents"] = static_cast<double>(agents) / static_cast<double>(state.iterations());
    simulation.reset();
    The_Simulation = nullptr;
}
BENCHMARK(BM_ColonyCycles)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace volmi
