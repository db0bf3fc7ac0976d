#pragma once
// The simulated time as the simulation window shows it.
#include <string>

namespace volmi {

// A simulated day is 12500 cycles and an hour 520, so the last 20 cycles of
// every day show hour 24.
constexpr long cyclesPerDay = 12500;
constexpr long cyclesPerHour = 520;

struct TimeTexts {
    std::string day, hour, cycle;
};

// The day, hour and cycle of a time, each in decimal.
TimeTexts timeInDayAndHour(long globalTime);

} // namespace volmi
