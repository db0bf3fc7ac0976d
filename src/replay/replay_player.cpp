/*
 * Keeps the replay's position as a time in cycles and derives the record shown from it by
 * searching the list of record cycles. The time is a fraction, so short advances at a low speed
 * add up instead of being rounded away. Stepping pauses the playing, while seeking leaves the
 * direction as it was.
 */
#include "replay/replay_player.h"

#include "foundations/text_utils.h"
#include "kernel/global_time.h"

#include <algorithm>

namespace volmi {

namespace {

// One day a second.
constexpr int firstSpeedStep = 6;

} // namespace

const std::vector<long>& ReplayPlayer::speeds() {
    static const std::vector<long> steps = {50,
                                            150,
                                            cyclesPerHour,
                                            3 * cyclesPerHour,
                                            6 * cyclesPerHour,
                                            12 * cyclesPerHour,
                                            cyclesPerDay,
                                            3 * cyclesPerDay,
                                            10 * cyclesPerDay,
                                            30 * cyclesPerDay};
    return steps;
}

// The list is moved into cycles_ before time_ is set, which firstCycle() relies on, as it reads
// cycles_.
ReplayPlayer::ReplayPlayer(std::vector<long> cycles)
    : cycles_(std::move(cycles)), time_(static_cast<double>(firstCycle())),
      speedStep_(firstSpeedStep) {}

// The search finds the first record later than the cycle, and the one before it is shown. With
// records at 0, 100 and 200, cycle 150 finds position 2 and answers 1. An empty list answers 0.
int ReplayPlayer::record() const {
    const auto after = std::upper_bound(cycles_.begin(), cycles_.end(), cycle());
    return std::max(0, static_cast<int>(after - cycles_.begin()) - 1);
}

void ReplayPlayer::seek(long cycle) {
    time_ = static_cast<double>(std::clamp(cycle, firstCycle(), lastCycle()));
}

// An empty list is left alone, since the clamp would have an upper bound of -1, below its lower
// one.
void ReplayPlayer::seekRecord(int record) {
    if (!cycles_.empty())
        time_ = static_cast<double>(cycles_[static_cast<std::size_t>(
            std::clamp(record, 0, static_cast<int>(cycles_.size()) - 1))]);
}

void ReplayPlayer::stepForward() {
    direction_ = Direction::paused;
    seekRecord(record() + 1);
}

void ReplayPlayer::stepBackward() {
    direction_ = Direction::paused;
    // Between two records, back to the one shown.
    const bool onRecord = cycles_.empty() || cycle() == cycles_[static_cast<std::size_t>(record())];
    // With records at 0, 100 and 200, a step back from cycle 150 goes to 100, and another goes to
    // 0.
    seekRecord(onRecord ? record() - 1 : record());
}

void ReplayPlayer::setSpeedStep(int step) {
    speedStep_ = std::clamp(step, 0, static_cast<int>(speeds().size()) - 1);
}

std::string ReplayPlayer::speedLabel(int step) {
    const long speed = speeds()[static_cast<std::size_t>(step)];
    // Days are tried before hours, because a whole number of days is a whole number of hours too.
    if (speed % cyclesPerDay == 0)
        return Si(speed / cyclesPerDay) + (speed == cyclesPerDay ? " day/s" : " days/s");
    if (speed % cyclesPerHour == 0)
        return Si(speed / cyclesPerHour) + " h/s";
    return Si(speed) + " cycles/s";
}

bool ReplayPlayer::advance(double seconds) {
    if (direction_ == Direction::paused || cycles_.empty())
        return false;
    const int before = record();
    // The direction's value, -1 or 1, gives the sign: at 150 cycles a second, 0.02 seconds move
    // the time by 3 cycles.
    time_ += static_cast<int>(direction_) * static_cast<double>(cyclesPerSecond()) * seconds;
    const double first = static_cast<double>(firstCycle()), last = static_cast<double>(lastCycle());
    if (time_ <= first || time_ >= last) {
        time_ = std::clamp(time_, first, last);
        direction_ = Direction::paused;
    }
    // The time may have moved even when the answer is false, as long as it has not crossed into
    // another record.
    return record() != before;
}

} // namespace volmi
