/*
 * Keeps one engine behind generator(), which drawing, seeding, saving and restoring all go
 * through. Since every draw advances that shared state, the order of calls decides what each
 * caller gets.
 */
#include "foundations/random.h"

#include <chrono>
#include <random>
#include <sstream>

namespace volmi {

namespace {

std::mt19937_64& generator() {
    // Built on first use with a fixed seed, so draws made before any seeding repeat from run to
    // run.
    static std::mt19937_64 engine(5489u);
    return engine;
}

} // namespace

std::int64_t Random(std::int64_t n) {
    // Also keeps the modulo from dividing by zero; no number is drawn here.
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

std::uint64_t mixedSeed(std::uint64_t seed, std::uint64_t step) {
    // Unsigned arithmetic wraps, so no seed or step can overflow.
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull * step;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t runSeed(std::uint64_t seriesSeed, int run) {
    return mixedSeed(seriesSeed, static_cast<std::uint64_t>(run));
}

std::string randomState() {
    std::ostringstream out;
    out << generator();
    return out.str();
}

bool setRandomState(const std::string& state) {
    std::istringstream in(state);
    // Read into a separate engine so that a bad text leaves the shared one untouched.
    std::mt19937_64 engine;
    in >> engine;
    // Blanks may follow the state; anything else refuses it.
    if (!in || !(in >> std::ws).eof())
        return false;
    generator() = engine;
    return true;
}

} // namespace volmi
