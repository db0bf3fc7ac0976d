#pragma once
// The number of the current cycle: 0 before the first, which is cycle 1,
// and the length of the simulated day and hour in cycles.

namespace volmi {

extern long globalTime;

// A simulated day is 12500 cycles and an hour 520, so the last 20 cycles of
// every day show hour 24.
constexpr long cyclesPerDay = 12500;
constexpr long cyclesPerHour = 520;

} // namespace volmi
