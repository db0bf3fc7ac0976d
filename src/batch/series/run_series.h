#pragma once
// The runs of an experiment's series. An experiment is the folder its seed
// lies in (exp/NAME/), whatever name the file holds. Every run starts afresh
// from the seed with a seed of its own, so that a run gives the same files
// whether it runs alone, in a series, or in another process; a simulation
// file continues its own run from its snapshot. A run holds a lock file
// while it runs and adds its manifest row when it ends, however it ends.
#include "batch/experiment/run_files.h"
#include "batch/provenance/seed_checksums.h"
#include "batch/samples/run_samples.h"
#include "batch/series/specialist_removal.h"
#include "batch/experiment/species_change.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace volmi::batch {

// Exit statuses of the tool. A signal that stops a series gives 128 + its
// number (130 for SIGINT, 143 for SIGTERM).
enum ExitStatus : int { exitOk = 0, exitUsage = 2, exitUnreadable = 3, exitWriteError = 4 };

// How a run ended: the manifest's `ended` column.
inline const std::string endedByDuration = "duration";
inline const std::string endedWithoutQueen = "no queen";
inline const std::string endedAtCycleLimit = "cycle limit";
inline const std::string endedByInterruption = "interrupted";
inline const std::string endedByWriteError = "write error";

// Whether a run that ended so did what it was asked, so that --resume skips it.
bool hasEnded(const std::string& ended);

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
    bool seedFromClock = false;   // no seed was given: a resume takes the manifest's
    std::optional<long> duration; // -1: until the queen's death
    std::optional<int> runs;
    std::vector<KindOverride> kinds; // empty: as the file says
    std::optional<long> maxCycles;   // safety stop for runs that never end
    std::optional<int> onlyRun;      // only this run of the series
    bool overwrite = false;
    bool resume = false; // run only the runs that have not ended
    // Made to the experiment's seed before its runs (--set).
    std::vector<SpeciesChange> changes;
    std::optional<SpecialistRemoval> removal; // specialists taken out during each run
    RunSamples samples;                       // scans and deaths recorded beside the data files
};

struct RunSummary {
    int run = 0;
    std::uint64_t seed = 0;
    std::uint64_t seriesSeed = 0;
    long cycles = 0;
    std::string reason; // one of the ended... values
    int queens = 0, workers = 0, cocoons = 0, larvae = 0, eggs = 0;
    SeedChecksums checksums; // of the seed the run started from
    // Dominance queens alive at the end: how many are fecondated, and the
    // spread of their laying intervals (longest over shortest; 0 without any).
    int fecondated = 0;
    double intervalSpread = 0;
    std::filesystem::path taskFrequencyFile; // empty when not recorded
    std::vector<RecordedFile> files;         // the data files the run wrote, as it left them
    std::string failure;                     // a write that failed: "file: reason"; empty when none
};

// What a series will do, read from its starting file and the options.
struct SeriesPlan {
    SeriesOptions options;
    std::string name;                // the experiment's folder's name: trial, or trial/p003
    std::string shortName;           // the name its files give: trial
    std::filesystem::path directory; // the experiment's folder
    std::filesystem::path seedFile;
    std::vector<int> runs;    // the runs to run, each locked for this process
    std::vector<int> skipped; // runs that a resume found ended
    int runCount = 0;         // the runs of the series; 0 for a run going on from its snapshot
    bool restart = false;     // the one run goes on from the simulation file
    long restartCycle = 0;    // the cycle of that file's snapshot
};

struct BatchError {
    int status = exitUnreadable;
    std::string message;
};

// Reads the starting file and plans the runs; a predefined file becomes a
// new experiment named by `options.name`, with its seed written. The runs
// of the plan are locked for this process. Changes are made to the seed
// when they change it; they are refused before anything is written when
// the species does not have their names, and when they would change the
// seed of runs that were run, unless all of them are to run again
// (--overwrite without --run).
std::optional<SeriesPlan> planSeries(const SeriesOptions& options, BatchError& error);

// Runs one run of the plan in this process, then adds its manifest row and
// removes its lock. `onCycle` is called after every cycle with the cycle
// number. A run that is interrupted or fails to write still answers its
// summary; an error means that it could not start.
std::optional<RunSummary> runOne(const SeriesPlan& plan, int run, BatchError& error,
                                 const std::function<void(long)>& onCycle);

// Removes the locks of the plan's runs that this process still holds.
void releaseRuns(const SeriesPlan& plan);

// The number of runs of a series of the situation in hand: --runs, or what
// the experiment repeats; 0, with `error` saying why, when it cannot tell.
int seriesRunCount(const SeriesOptions& options, BatchError& error);

// Loads a situation file into a fresh manager and simulation.
bool loadSituationFile(const std::filesystem::path& file, BatchError& error);

// Writes the situation in hand as `folder`/seed.exp (making the folder),
// the seed of a new experiment whose files give it `shortName`, with the
// duration and the kinds to record of `options`.
bool writeSeed(const std::filesystem::path& folder, const std::string& shortName,
               const SeriesOptions& options, BatchError& error);

// False, with `error` saying so, when a live process runs a run of the
// experiment `name` in `folder`: its seed must then stay as it is.
bool seedMayChange(const std::filesystem::path& folder, const std::string& name, BatchError& error);

// Series seeds as a message lists them: "1, 7, 42".
std::string seedList(const std::set<std::uint64_t>& seeds);

// Says what went wrong on `err`; answers the exit status.
int reportFailure(const BatchError& error, std::ostream& err = std::cerr);

// Whether the folder's name is that of a sweep's point: p001, p002, ...
bool isPointFolder(const std::filesystem::path& folder);

} // namespace volmi::batch
