#pragma once
// The records of the hierarchy file: at each saving, one line per dominance
// queen with what places her in the reproductive hierarchy.
#include <string>
#include <vector>

namespace volmi {

// The comment lines that follow the hierarchy file's three prolog lines.
std::vector<std::string> hierarchyComments();

// The record of the current cycle: one line per dominance queen, in the
// order of their indices, each ended by CR LF; empty when there is none.
std::string hierarchyRecord();

} // namespace volmi
