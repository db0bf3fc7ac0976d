// Cost of a food pile over a stretch of a run: a pile of 100, 400, 1600 and
// 6400 items lying on one feeding place of the reference nest, with the
// nest's light, humidity and feeding places and nothing else, over whole
// cycles from the start, during which the "Food Decrease" period bites every
// item once every 1000 cycles and the pile's smell is filed anew. The levels
// differ from item to item, so that the pile's records are ordered with ties.
// The time per cycle less that of the same nest without a pile is the pile's
// extra cost; the median of the rounds is printed, per cycle and per item.
//
//   food_pile_bench [--rounds N] [--cycles C] [--only ITEMS] [--largest ITEMS]
//
// --only times a pile of that many items alone (for a profiler); --largest
// leaves out the piles of more items (an older core whose piles cost the
// square of their size takes minutes over the largest).
#include "reference_colony.h"

#include <cstdio>

namespace volmi::bench {
namespace {

// Seconds per cycle of the nest with a pile of that many items.
double timePile(int items, long cycles) {
    setRandomSeed(5);
    std::unique_ptr<Simulation> simulation = bundledNest();
    const point at = foodPlaces.p[1];
    for (int i = 0; i < items; ++i)
        simulation->addAgentAt(the_Species->newAgentFromClass("FoodAgent", 20 + i % 21), at.x,
                               at.y);
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < cycles; ++i)
        simulation->run();
    const double seconds = secondsSince(start) / static_cast<double>(cycles);
    destroy(simulation);
    return seconds;
}

} // namespace
} // namespace volmi::bench

int main(int argc, char** argv) {
    using namespace volmi::bench;
    const long rounds = option(argc, argv, "--rounds", 5);
    const long cycles = option(argc, argv, "--cycles", 4000);
    std::printf("%ld cycles from the start, median of %ld rounds\n", cycles, rounds);
    if (const long only = option(argc, argv, "--only", 0)) {
        const double seconds = timePile(static_cast<int>(only), cycles);
        std::printf("food_pile_%ld %.3f us/cycle\n", only, seconds * 1e6);
        return 0;
    }
    auto medianOf = [&](int items) {
        std::vector<double> times;
        for (long round = 0; round < rounds; ++round)
            times.push_back(timePile(items, cycles));
        return median(times);
    };
    const double none = medianOf(0);
    std::printf("food_pile_0 %.3f us/cycle\n", none * 1e6);
    double perItemAt100 = 0;
    const long largest = option(argc, argv, "--largest", 6400);
    for (int items : {100, 400, 1600, 6400}) {
        if (items > largest)
            break;
        const double extra = medianOf(items) - none;
        const double perItem = extra / items;
        if (items == 100)
            perItemAt100 = perItem;
        std::printf("food_pile_%d %.3f us/cycle more, %.2f ns/item (%.2f times the item at 100)\n",
                    items, extra * 1e6, perItem * 1e9, perItem / perItemAt100);
    }
}
