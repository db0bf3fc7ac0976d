#pragma once
// How fast the simulation window runs the model: a number of cycles in each
// frame of the display, from one up, or as fast as it can; and the rate
// reached, in cycles per second of the clock.
#include <string>
#include <vector>

namespace volmi {

class RunSpeed {
public:
    // The display's frame: about 60 a second.
    static constexpr int frameMilliseconds = 16;
    // The control's steps, slowest first, in cycles a frame; 0 is full speed.
    static const std::vector<int>& steps();

    // A step of the control, 0 to steps().size() - 1; full speed at first.
    int step() const { return step_; }
    void setStep(int step);
    // Cycles in a frame; 0 for as many as the frame holds.
    int cyclesPerFrame() const { return steps()[static_cast<std::size_t>(step_)]; }
    // "1 cycle a frame", "200 cycles a frame", "full speed".
    std::string label() const;

    // Counts cycles made in `seconds` of the clock; the rate is taken over
    // half a second at least, so that it reads steadily.
    void count(long cycles, double seconds);
    // The rate last taken; 0 before any.
    double cyclesPerSecond() const { return rate_; }
    // "12 400 cycles/s"; empty before any rate was taken.
    std::string rateText() const;

private:
    int step_ = static_cast<int>(steps().size()) - 1;
    long cycles_ = 0;
    double seconds_ = 0;
    double rate_ = 0;
};

} // namespace volmi
