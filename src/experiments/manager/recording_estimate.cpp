#include "experiments/manager/recording_estimate.h"

#include "kernel/global_time.h"

#include <cmath>
#include <cstdio>

namespace volmi {

namespace {

constexpr double dayInCycles = cyclesPerDay;

// Bytes of one record of each kind, as the files write them: a time field,
// then a field per column. Measured on the bundled colonies: a position
// takes about 4 bytes with its separator, a task name about 7.5, a task
// count about 5 on each of the 18 rows of a task-frequency record.
double recordBytes(int kind, int agents, int queens) {
    constexpr double time = 8, lineEnd = 2;
    switch (kind) {
    case 2: // demography: five counts
        return time + 5 * 4 + lineEnd;
    case 3: // position
        return time + agents * 4.0 + lineEnd;
    case 4: // current tasks: two lines
        return 2 * (time + agents * 7.5 + lineEnd);
    case 5: // task frequencies: a period line, a header and 18 rows
        return 40 + (8 + agents * 8.0) + 18 * (12 + agents * 5.0);
    case 6: // hierarchy: a row per queen
        return time + queens * 24.0 + lineEnd;
    default:
        return 0;
    }
}

// A situation file is written again, not appended to: about a kilobyte for
// each agent's record and its tasks, and the nest.
double situationBytes(int agents) {
    return 4000 + agents * 1000.0;
}

} // namespace

RecordingEstimate estimateRecording(const RecordingChoice& choice) {
    RecordingEstimate estimate;
    for (int kind = 2; kind <= 6; ++kind) {
        const long frequency = choice.frequencies[kind];
        if (frequency > 0)
            estimate.bytesPerDay += dayInCycles / static_cast<double>(frequency) *
                                    recordBytes(kind, choice.movingAgents, choice.queens);
    }
    estimate.durationAssumed = choice.duration < 0;
    const double days = estimate.durationAssumed
                            ? assumedDays
                            : static_cast<double>(choice.duration) / dayInCycles;
    estimate.bytesPerRun = estimate.bytesPerDay * days;
    if (choice.frequencies[1] > 0)
        estimate.bytesPerRun += situationBytes(choice.movingAgents);
    return estimate;
}

std::string sizeText(double bytes) {
    static const char* const units[] = {"bytes", "kB", "MB", "GB", "TB"};
    int unit = 0;
    while (bytes >= 1000 && unit < 4) {
        bytes /= 1000;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, unit == 0 || bytes >= 100 ? "%.0f %s" : "%.1f %s", bytes,
                  units[unit]);
    return text;
}

} // namespace volmi
