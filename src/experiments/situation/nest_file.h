#pragma once
// Nest files, and the nest section of situation files: the size, then one
// row of place codes per line.
#include "foundations/text_file.h"
#include "kernel/places/nest_layout.h"

#include <filesystem>
#include <ostream>
#include <string>

namespace volmi {

// Everything a nest section gives: its size, the code of each place and the
// lists of the light, humidity and feeding places.
struct NestSection {
    int height = 0;
    int width = 0;
    Tenvir codes{};
    PlaceList light, humid, food;
};

// Writes the nest in memory (environ, with the place lists written back into
// it first, and the size from The_Display), with or without comment lines.
void fileOutNest(std::ostream& out, bool comment);

// Reads a nest section from `in`. On success the size, environ and the place
// lists are replaced; on failure nothing in memory changes and `error` says
// what was wrong, naming `fileName`.
bool fileInNest(LineReader& in, const std::string& fileName, std::string* error);
// The same into `nest`, leaving the nest in memory alone; codes outside the
// section's size keep the values `nest` held.
bool readNestSection(LineReader& in, const std::string& fileName, NestSection& nest,
                     std::string* error);

// A whole nest file, with comments, saved atomically.
bool saveNestFile(const std::filesystem::path& path);
bool loadNestFile(const std::filesystem::path& path, std::string* error);

} // namespace volmi
