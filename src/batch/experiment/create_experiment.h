#pragma once
// A new experiment made without a window: a species file, a nest file, the
// first agents and the settings, written as its seed, as the desktop program
// writes it when the user confirms the placing of the first agents.
#include "batch/series/run_series.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace volmi::batch {

// Agents of one class: `count` of them at (x, y), or at random open places
// when x is 0. Coordinates count from 1: x the column, y the row.
struct Placement {
    std::string className; // a class name, or a role: queen, worker, egg, larva, cocoon
    int count = 1;
    long x = 0, y = 0;
    std::string text; // as typed, for messages
};

// The most agents one placement makes.
constexpr int maxPlacementCount = 10000;

struct CreateOptions {
    std::filesystem::path programDir = ".";
    std::filesystem::path species; // a path, or a name in the species directory
    std::filesystem::path nest;    // a path, or a name in the nests directory
    std::string name, longName, comment;
    std::vector<Placement> placements;
    // The defaults are the bundled default experiment's settings.
    long duration = 50000; // -1: until the queen's death
    int repeat = 2;
    std::vector<KindOverride> kinds; // empty: the bundled default experiment's
    bool polygyny = false;
    bool predefined = false; // save under private/ instead of writing a seed
    bool overwrite = false;
    std::uint64_t seed = 0;
};

// Parses "queen@5,7", "worker*40" (random places) or "larva@3,3*6".
bool parsePlacement(const std::string& text, Placement& placement);

// Writes the experiment's seed, or the predefined experiment; answers its path.
std::optional<std::filesystem::path> createExperiment(const CreateOptions& options,
                                                      BatchError& error);

} // namespace volmi::batch
