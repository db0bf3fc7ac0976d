#pragma once
// How much the chosen recording writes: an estimate made before a run, from
// the kinds recorded, their frequencies, the duration and the colony in
// hand, so that a researcher sees what a run will take on the disk before it
// fills it.
#include <array>
#include <cstdint>
#include <string>

namespace volmi {

struct RecordingChoice {
    // The frequency of kinds 1 to 6 in cycles; 0 or less for a kind not
    // recorded (index 0 unused).
    std::array<long, 7> frequencies{};
    long duration = -1;   // -1: until the queen's death
    int movingAgents = 0; // workers and queens, each a column of the per-agent files
    int queens = 0;
};

struct RecordingEstimate {
    double bytesPerDay = 0;
    // Over the whole run; for a run without a fixed duration, over
    // `assumedDays` simulated days.
    double bytesPerRun = 0;
    bool durationAssumed = false;
};

// Simulated days assumed for a run that lasts until the queen's death.
constexpr int assumedDays = 100;

RecordingEstimate estimateRecording(const RecordingChoice& choice);

// "1.2 MB", "350 kB", "3.4 GB".
std::string sizeText(double bytes);

} // namespace volmi
