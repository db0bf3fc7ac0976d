#pragma once
// Samples of a run that the tool records beside the data files, each run in
// a file of its own that the tables gather (docs/data-files.md):
// - scans.NNN: every N cycles, each living worker's and queen's task at that
//   moment (`none` when it runs none) and its place: the instantaneous
//   samples of an observer;
// - deaths.NNN: every death of a worker, queen or brood agent as it
//   happens, with its cause, age, food level, place and the walking steps
//   to the nearest food item.
// `--record scans=N,deaths` asks for them (with or without data file kinds).
#include <filesystem>
#include <string>
#include <vector>

namespace volmi::batch {

struct RunSamples {
    long scanEvery = 0; // cycles between two scans; 0: no scans
    bool deaths = false;
};

// Takes the items "scans=N" and "deaths" out of a --record list: `rest`
// receives the other items, in their order. False, with `problem` saying
// why, for a malformed item, an item named twice, or any of them when
// `samples` is null (a seed records no samples).
bool takeRunSamples(const std::string& text, RunSamples* samples, std::string& rest,
                    std::string& problem);

// The samples as --record names them: "scans=500,deaths"; empty for none.
std::string samplesText(const RunSamples& samples);

// scans.003, deaths.003: the files of run 3's samples.
std::string scanFileName(int run);
std::string deathFileName(int run);

// The columns of those files: the tables' columns after `run`.
const std::vector<std::string>& scanColumns();
const std::vector<std::string>& deathColumns();

// Removes the sample files of a run, before it runs again from its seed.
void removeSampleFiles(const std::filesystem::path& directory, int run);

} // namespace volmi::batch
