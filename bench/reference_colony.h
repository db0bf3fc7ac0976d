#pragma once
// The reference species and nest of chambers and corridors for the timed
// benchmarks (bench/reference/: the bundled ones as they were when the
// benchmarks' figures were first taken, kept apart so that a redesign of
// the bundled colony does not change what is timed). They use only the
// core's long-standing interface, so that scripts/bench-compare.sh can build
// the very same benchmarks against an older commit and time both side by
// side.
#include "colony/species/species.h"
#include "experiments/situation/nest_file.h"
#include "foundations/display.h"
#include "foundations/random.h"
#include "kernel/agent.h"
#include "kernel/places/nest_layout.h"
#include "kernel/simulation.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace volmi::bench {

inline const std::string referenceDir = VOLMI_BENCH_REFERENCE;

inline void loadSpecies() {
    std::ifstream file(referenceDir + "/colony.spc", std::ios::binary);
    LineReader reader(file);
    the_Species = std::make_unique<TSpecies>();
    the_Species->fileIn(reader, true);
}

// The default nest with its light, humidity and feeding places, computed.
// `computeSeconds` receives the time the environment computation took.
inline std::unique_ptr<Simulation> bundledNest(double* computeSeconds = nullptr) {
    loadSpecies();
    std::string error;
    loadNestFile(referenceDir + "/colony.nst", &error);
    auto simulation = std::make_unique<Simulation>(environ);
    The_Simulation = simulation.get();
    const auto start = std::chrono::steady_clock::now();
    simulation->computeEnvironment(&error);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (computeSeconds)
        *computeSeconds = took.count();
    const std::pair<const char*, const PlaceList*> sources[] = {
        {"Light", &lightPlaces}, {"Humidity", &humidPlaces}, {"FoodLocation", &foodPlaces}};
    for (const auto& [cls, list] : sources)
        for (int i = 1; i <= list->n; ++i)
            simulation->addUnmountedAgentAt(the_Species->newAgentFromClass(cls, 0), list->p[i].x,
                                            list->p[i].y);
    return simulation;
}

inline void destroy(std::unique_ptr<Simulation>& simulation) {
    simulation.reset();
    The_Simulation = nullptr;
}

inline double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The value of "--name N" on the command line, or `fallback`.
inline long option(int argc, char** argv, const char* name, long fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return std::atol(argv[i + 1]);
    return fallback;
}

} // namespace volmi::bench
