#pragma once
// The runs of an experiment's series, each started afresh from its starting
// situation (the file given for the first run, the experiment's seed for the
// others) with a seed of its own, so that a run gives the same files whether
// it runs alone, in a series, or in another process.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace volmi::batch {

// Kinds of recorded data and their frequencies, as options give them.
struct KindOverride {
    int kind = 0;
    long frequency = 0; // 0: not recorded
};

struct SeriesOptions {
    std::filesystem::path programDir = ".";
    std::filesystem::path situation; // the file that starts the series
    std::string name;                // experiment short name, for a predefined file
    std::uint64_t seed = 0;
    std::optional<long> duration; // -1: until the queen's death
    std::optional<int> runs;
    std::vector<KindOverride> kinds; // empty: as the file says
    std::optional<long> maxCycles;   // safety stop for runs that never end
    std::optional<int> onlyRun;      // only this run of the series
    bool overwrite = false;
};

struct RunSummary {
    int run = 0;
    std::uint64_t seed = 0;
    long cycles = 0;
    std::string reason; // "duration", "no queen", "cycle limit"
    int queens = 0, workers = 0, cocoons = 0, larvae = 0, eggs = 0;
    std::string speciesChecksum;
    // Dominance queens alive at the end: how many are fecondated, and the
    // spread of their laying intervals (longest over shortest; 0 without any).
    int fecondated = 0;
    double intervalSpread = 0;
    std::filesystem::path taskFrequencyFile; // empty when not recorded
};

// What a series will do, read from its starting file and the options.
struct SeriesPlan {
    SeriesOptions options;
    std::filesystem::path directory; // the experiment's directory
    std::filesystem::path seedFile;
    int firstRun = 1;
    std::vector<int> runs;
    bool firstFromSeed = true; // the first run starts from the seed
};

struct BatchError {
    int status = 3; // 2 usage, 3 unreadable input
    std::string message;
};

// Reads the starting file and plans the runs; a predefined file becomes a
// new experiment named by `options.name`, with its seed written.
std::optional<SeriesPlan> planSeries(const SeriesOptions& options, BatchError& error);

// Runs one run of the plan in this process. `onCycle` is called after every
// cycle with the cycle number.
std::optional<RunSummary> runOne(const SeriesPlan& plan, int run, BatchError& error,
                                 const std::function<void(long)>& onCycle);

} // namespace volmi::batch
