#pragma once
// Where a replay stands in the run's time and how it moves: to any cycle of
// the run, a record forward or back, or played at a speed in either
// direction until it reaches an end of the run.
#include <string>
#include <vector>

namespace volmi {

class ReplayPlayer {
public:
    enum class Direction { backward = -1, paused = 0, forward = 1 };

    // `cycles`: the cycles of the run's records, in order; the replay starts
    // at the first.
    explicit ReplayPlayer(std::vector<long> cycles);

    // The cycle shown: that of a record, or between two while playing.
    long cycle() const { return static_cast<long>(time_); }
    long firstCycle() const { return cycles_.empty() ? 0 : cycles_.front(); }
    long lastCycle() const { return cycles_.empty() ? 0 : cycles_.back(); }
    // The number of the last record at or before the cycle shown.
    int record() const;
    int records() const { return static_cast<int>(cycles_.size()); }

    // Goes to `cycle`, kept within the run; the playing goes on from there.
    void seek(long cycle);
    // Goes to the record of that number, kept within the run.
    void seekRecord(int record);
    // One record forward or back; either pauses the playing.
    void stepForward();
    void stepBackward();

    void play(Direction direction) { direction_ = direction; }
    Direction direction() const { return direction_; }

    // The speed's steps, in simulated cycles a second of the clock.
    static const std::vector<long>& speeds();
    // A step of speeds(); one day a second at first.
    int speedStep() const { return speedStep_; }
    void setSpeedStep(int step);
    long cyclesPerSecond() const { return speeds()[static_cast<std::size_t>(speedStep_)]; }
    // "1 day/s", "2 h/s", "50 cycles/s".
    static std::string speedLabel(int step);

    // Moves the time by `seconds` of the clock at the speed, in the
    // direction played; reaching an end of the run pauses. Answers whether
    // the record shown changed.
    bool advance(double seconds);

private:
    std::vector<long> cycles_;
    double time_ = 0;
    Direction direction_ = Direction::paused;
    int speedStep_;
};

} // namespace volmi
