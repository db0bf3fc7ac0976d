#pragma once
// The number of the current cycle: 0 before the first, which is cycle 1.

namespace volmi {

extern long globalTime;

} // namespace volmi
