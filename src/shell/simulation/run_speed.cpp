/*
 * Keeps the chosen speed as an index into one fixed table and turns it into cycles a frame and a
 * label. Separately, counted cycles and seconds add up until half a second is reached, and only
 * then become a new rate and start again from zero.
 */
#include "shell/simulation/run_speed.h"

#include <algorithm>
#include <cmath>

namespace volmi {

namespace {

constexpr double ratePeriod = 0.5; // seconds

// 12400 as "12 400": digits in groups of three.
std::string grouped(long n) {
    const std::string digits = std::to_string(n);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A space goes in where the digits left are a multiple of three: in 12400 before index 2,
        // with three left.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += ' ';
        text += digits[i];
    }
    return text;
}

} // namespace

const std::vector<int>& RunSpeed::steps() {
    static const std::vector<int> steps = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 0};
    return steps;
}

void RunSpeed::setStep(int step) {
    // A step beyond either end becomes the nearest one, so cyclesPerFrame can index the table
    // without a check.
    step_ = std::clamp(step, 0, static_cast<int>(steps().size()) - 1);
}

std::string RunSpeed::label() const {
    const int cycles = cyclesPerFrame();
    if (cycles == 0)
        return "full speed";
    return grouped(cycles) + (cycles == 1 ? " cycle a frame" : " cycles a frame");
}

void RunSpeed::count(long cycles, double seconds) {
    cycles_ += cycles;
    seconds_ += seconds;
    if (seconds_ < ratePeriod)
        return;
    rate_ = static_cast<double>(cycles_) / seconds_;
    cycles_ = 0;
    seconds_ = 0;
}

std::string RunSpeed::rateText() const {
    return rate_ > 0 ? grouped(std::lround(rate_)) + " cycles/s" : std::string();
}

} // namespace volmi
