#pragma once
// The simulated time as the simulation window shows it.
#include "kernel/global_time.h"

#include <string>

namespace volmi {

struct TimeTexts {
    std::string day, hour, cycle;
};

// The day, hour and cycle of a time, each in decimal.
TimeTexts timeInDayAndHour(long globalTime);

} // namespace volmi
