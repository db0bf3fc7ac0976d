#pragma once
// The program directory the desktop program works in: made on first start
// from the bundled data, and completed later with bundled files it lacks.
#include <filesystem>
#include <string>

namespace volmi {

// Copies into `dir` every file of `bundled` that `dir` does not hold yet,
// creating folders as needed; a file already there (the user's own
// experiments, an edited species) is never replaced. False, with `error`
// saying what failed, when a folder or a file cannot be made.
bool prepareProgramDirectory(const std::filesystem::path& dir,
                             const std::filesystem::path& bundled, std::string* error);

} // namespace volmi
