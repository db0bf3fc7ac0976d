#pragma once
// The options that define a series, kept in its folder (series-options.txt)
// from its first start: the number of runs, their duration, what they record
// (the data files and the samples),
// the specialists taken out, the changes made to the seed and the series
// seed, once drawn. A later process on the series (--resume, a task of a job
// array, a sweep's point run alone, a restart from a snapshot) takes those it
// is not given, so that it makes the runs the first start would have made,
// and is refused one that contradicts them, unless it runs the whole series
// again (--overwrite without --run). More runs than kept extend the series.
#include "batch/series/run_series.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace volmi::batch {

inline const std::string seriesOptionsName = "series-options.txt";

struct KeptSeries {
    int runs = 0;
    long duration = 0;   // -1: until the queen's death
    std::string record;  // kind=frequency,... in the kinds' order; empty: nothing
    std::string removal; // TASK@CYCLE[:COUNT or :PERCENT%]; empty: none
    std::string samples; // scans=N,deaths as --record names them; empty: none
    std::vector<SpeciesChange> changes;
    std::uint64_t seed = 0;

    bool operator==(const KeptSeries&) const = default;
};

// The options kept in `folder`; none when it keeps none. False, with `error`
// naming the file and the line, when the file cannot be read whole.
bool readKeptSeries(const std::filesystem::path& folder, std::optional<KeptSeries>& kept,
                    BatchError& error);

// Writes `kept` into `folder` at once and whole (a file written aside, then
// renamed over the old one).
bool writeKeptSeries(const std::filesystem::path& folder, const KeptSeries& kept,
                     BatchError& error);

// The changes made to the seed of the series in `folder` (run --set), as
// its series-options.txt keeps them; none when it keeps none or cannot be
// read.
std::vector<SpeciesChange> keptChanges(const std::filesystem::path& folder);

// What `options` give `kept`, or take from it: the options not given are
// set from it; a given one that it does not hold is refused, naming the
// series `name` and the file of `folder`. `restart` keeps the number of runs
// out (a snapshot goes on with its own run). Without `kept` nothing changes.
// Either way, a removal after the runs' end (`duration` when the options
// give none) is refused.
bool adoptKeptSeries(SeriesOptions& options, const std::optional<KeptSeries>& kept,
                     long duration, bool restart, const std::string& name,
                     const std::filesystem::path& folder, BatchError& error);

// The series that `options` define over the situation in hand, whose
// settings stand where they give none; `runs` runs. The changes are those
// kept `before` when the options give none (the seed holds them).
KeptSeries keptSeriesOf(const SeriesOptions& options, int runs,
                        const std::optional<KeptSeries>& before);

} // namespace volmi::batch
