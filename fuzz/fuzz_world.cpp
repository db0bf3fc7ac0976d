/*
 * Gives each fuzz input a new set of program globals and runs a small colony on what was read into
 * them. freshState comes first, since the readers write into the manager and species it makes. A
 * species and a nest must both be in memory before populate, which builds the simulation that
 * runCycles steps. A bundled file that does not load aborts the process, while an unusable nest
 * makes populate answer false.
 */
#include "fuzz_world.h"

#include "colony/adults/dino_queen_agent.h"
#include "colony/species/species.h"
#include "experiments/manager/environment_agents.h"
#include "experiments/manager/exp_manager.h"
#include "experiments/situation/nest_file.h"
#include "experiments/situation/situation_state.h"
#include "foundations/display.h"
#include "foundations/random.h"
#include "foundations/trace.h"
#include "kernel/agent.h"
#include "kernel/global_time.h"
#include "kernel/places/nest_layout.h"
#include "kernel/places/random_placement.h"
#include "kernel/simulation.h"
#include "kernel/tasks/stimulus.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>

namespace volmi::fuzz {

namespace {

namespace fs = std::filesystem;

const fs::path bundled = VOLMI_DATA;

const fs::path& programDir();

void removeProgramDir() {
    std::error_code ignored;
    fs::remove_all(programDir(), ignored);
}

// Made once, removed when the fuzzer ends (before the path itself goes).
const fs::path& programDir() {
    static const fs::path dir =
        fs::temp_directory_path() / ("volmi-fuzz-" + std::to_string(getpid()));
    // Exit handlers and the destructors of statics run in reverse order of their set-up, so
    // registering the handler after dir is built lets it still read the path.
    static const int made = (fs::create_directories(dir), std::atexit(removeProgramDir));
    (void)made;
    return dir;
}

[[noreturn]] void brokenSetUp(const std::string& problem) {
    std::cerr << "fuzz set-up: " << problem << '\n';
    std::abort();
}

// The largest value of the bundled species is a food item's maturing time
// of 1e9 cycles (never); three food items per worker are supplied.
constexpr double largestValue = 1e9;
constexpr double mostFoodPerAgent = 100;

// An agent that finds no place is deleted and the loop goes on, but a class that yields no agent
// ends it, so fewer than count may be placed.
void placeSome(const TKey& cls, int count) {
    for (int i = 0; i < count; ++i) {
        Agent* agent = the_Species->newAgentFromClass(cls, 0);
        if (!agent)
            return;
        const point at = randomPlacementPlace();
        if (!The_Simulation->addAgentAt(agent, at.x, at.y))
            delete agent;
    }
}

} // namespace

std::string textOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

void freshState() {
    // The old simulation is taken down while the manager and species it ran with still exist.
    destroySimulation();
    The_Manager = std::make_unique<TExpManager>();
    the_Species = std::make_unique<TSpecies>();
    The_Display = TDisplay{};
    environ = {};
    lightPlaces = humidPlaces = foodPlaces = {};
    globalTime = 0;
    fecondationTime = 0;
    startTrace(programDir());
    initDefaultStimulus();
    setRandomSeed(1);
}

void readBundledSpecies() {
    std::string problem;
    if (!the_Species->loadFile(bundled / "species" / "default.spc", &problem))
        brokenSetUp(problem);
}

void readBundledNest() {
    std::string problem;
    if (!loadNestFile(bundled / "nests" / "small.nst", &problem))
        brokenSetUp(problem);
}

bool speciesValuesHeld(const TSpecies& species) {
    for (const auto& cls : species.classVars)
        for (int i = 0; i < cls.value->Count(); ++i) {
            const double value = cls.value->At(i).value;
            // The limit is inclusive: 1e9 passes, while -2e9, infinity and NaN do not.
            if (!std::isfinite(value) || std::fabs(value) > largestValue)
                return false;
        }
    return species.giveValFor("Simulation", "foodPerAgent") <= mostFoodPerAgent;
}

// A text with no class block, or with one that does not parse, counts as held, which leaves
// judging it to the loader. The block is read into a local species, not into the_Species.
bool situationSpeciesHeld(const std::string& text) {
    const std::size_t block = text.find("BEGIN CLASSES");
    if (block == std::string::npos)
        return true;
    std::istringstream in(text.substr(block));
    LineReader lines(in);
    TSpecies species;
    return !species.fileIn(lines, true, nullptr) || speciesValuesHeld(species);
}

bool populate() {
    The_Manager->initSimulation();
    if (!The_Manager->initEnvironment(nullptr))
        return false;
    addEnvirAgents();
    const TSpecies& s = *the_Species;
    // At most 1 + 8 + 3 * 2 = 15 agents are added here, besides the nest's own.
    placeSome(s.queenClass, 1);
    placeSome(s.antClass, 8);
    for (const TKey* brood : {&s.eggClass, &s.larvaClass, &s.cocoonClass})
        placeSome(*brood, 2);
    the_Species->addFood();
    return true;
}

void runCycles(int cycles) {
    bool ended = false;
    // The hook refers to a local variable, so it must be cleared before this returns.
    The_Manager->runEndedHook = [&ended] { ended = true; };
    for (int i = 0; i < cycles && !ended; ++i)
        The_Simulation->run();
    The_Manager->runEndedHook = nullptr;
}

} // namespace volmi::fuzz
