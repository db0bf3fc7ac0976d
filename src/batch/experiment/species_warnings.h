#pragma once
// The warnings of the latest species reading, as the tool prints them.
#include <filesystem>
#include <ostream>

namespace volmi::batch {

// One line per warning, each naming `file`, the file that was read.
void printSpeciesWarnings(std::ostream& out, const std::filesystem::path& file);

} // namespace volmi::batch
