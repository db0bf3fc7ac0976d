#pragma once
// The trace file "debug.txt" in the program directory: one diagnostic line
// appended per call, in order, always on.
#include <filesystem>
#include <string>

namespace volmi {

// The program directory; the current directory at start-up.
extern std::filesystem::path volmiDir;

// Sets volmiDir to `dir` and empties its trace file.
void startTrace(const std::filesystem::path& dir);
// Appends one line to the trace file.
void debug(const std::string& s);

} // namespace volmi
