#pragma once
// How the desktop program begins an experiment: a new one from a species
// file and a nest file, or one loaded from a situation file; and what ends
// the placing of the first agents.
#include <filesystem>
#include <string>

namespace volmi {

// Reads a species file into the_Species. False, with `error` naming the
// file, the line and what was wrong, when it cannot be read; its doubtful
// lines, read all the same, are shown in a message.
bool loadDataFile(const std::filesystem::path& speciesFile, std::string* error);

// Agent creation on a new simulation of the species and nest files; the
// environment is computed when nest editing ends. On failure `error` says
// why and the simulation in hand is kept.
bool createExperiment(const std::filesystem::path& speciesFile,
                      const std::filesystem::path& nestFile, std::string* error);

// Simulation mode on the situation of `file`, a predefined experiment or
// another situation file. On failure the simulation in hand is kept.
bool loadExperiment(const std::filesystem::path& file, bool predefined, std::string* error);
// Whether `file` is one of the program directory's predefined experiments
// (in its private/ folder), which load as such.
bool isPredefinedFile(const std::filesystem::path& programDir, const std::filesystem::path& file);

// Ends agent creation: the settings dialog, the first food, the seed file.
// Answers false when the seed could not be written (the settings named no
// experiment), after saying so.
bool stopCreation();

} // namespace volmi
