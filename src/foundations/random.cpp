#include "foundations/random.h"

#include <chrono>
#include <random>

namespace volmi {

namespace {

std::mt19937_64& generator() {
    static std::mt19937_64 engine(5489u);
    return engine;
}

} // namespace

std::int64_t Random(std::int64_t n) {
    if (n < 1) return 0;
    // Plain modulo rather than a standard distribution, whose algorithm
    // differs between libraries; the bias over 64 bits is negligible.
    return static_cast<std::int64_t>(generator()() % static_cast<std::uint64_t>(n));
}

void setRandomSeed(std::uint64_t seed) { generator().seed(seed); }

std::uint64_t seedRandomFromTime() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    auto seed = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(now).count());
    setRandomSeed(seed);
    return seed;
}

} // namespace volmi
