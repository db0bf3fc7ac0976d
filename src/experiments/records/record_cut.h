#pragma once
// Cutting a data file back to a cycle, for a run continued from a snapshot.
#include <filesystem>

namespace volmi {

// Cuts the data file of kind `kind` (2 to 7) after its last whole record of
// a cycle up to `cycle`: what the run recorded after its snapshot of that
// cycle goes, and so does a record cut short. Answers false when the file
// cannot be read or cut. With `ofCycle` at 0 or more, only that many records
// of `cycle` itself stay (those written before the snapshot).
bool cutRecordsAfter(const std::filesystem::path& file, int kind, long cycle, int ofCycle = -1);

} // namespace volmi
