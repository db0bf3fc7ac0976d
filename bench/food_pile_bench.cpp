// Cost of one food item's decrement (one bite of the "Food Decrease" period)
// on a pile of 100, 400 and 1600 items lying on one feeding place of the
// bundled nest: the whole pile's smell is filed again at every decrement.
// The levels differ from item to item, so that the pile's records are
// ordered with ties. A fixed number of items, spread over the pile, each
// takes one decrement; the median of the rounds is printed, per decrement
// and per item of the pile.
//
//   food_pile_bench [--rounds N] [--steps S] [--only ITEMS]
//
// --only times a pile of that many items alone (for a profiler).
#include "reference_colony.h"

#include "colony/bio_agent.h"

#include <cstdio>

namespace volmi::bench {
namespace {

// Seconds per decrement on a pile of that many items.
double timeDecrements(int items, int steps) {
    setRandomSeed(5);
    std::unique_ptr<Simulation> simulation = bundledNest();
    const point at = foodPlaces.p[1];
    std::vector<TBioAgent*> pile;
    for (int i = 0; i < items; ++i) {
        auto* food =
            dynamic_cast<TBioAgent*>(the_Species->newAgentFromClass("FoodAgent", 20 + i % 21));
        simulation->addAgentAt(food, at.x, at.y);
        pile.push_back(food);
    }
    const auto start = std::chrono::steady_clock::now();
    for (int step = 0; step < steps; ++step)
        pile[static_cast<std::size_t>(step) * pile.size() / steps]->decrementFood();
    const double seconds = secondsSince(start) / steps;
    destroy(simulation);
    return seconds;
}

} // namespace
} // namespace volmi::bench

int main(int argc, char** argv) {
    using namespace volmi::bench;
    const long rounds = option(argc, argv, "--rounds", 5);
    const int steps = static_cast<int>(option(argc, argv, "--steps", 200));
    std::printf("%d decrements per pile, median of %ld rounds\n", steps, rounds);
    if (const long only = option(argc, argv, "--only", 0)) {
        const double seconds = timeDecrements(static_cast<int>(only), steps);
        std::printf("food_pile_%ld %.3f us/decrement\n", only, seconds * 1e6);
        return 0;
    }
    double perItemAt100 = 0;
    for (int items : {100, 400, 1600}) {
        std::vector<double> times;
        for (long round = 0; round < rounds; ++round)
            times.push_back(timeDecrements(items, steps));
        const double perItem = median(times) / items;
        if (items == 100)
            perItemAt100 = perItem;
        std::printf("food_pile_%d %.3f us/decrement, %.2f ns/item (%.2f times the item at 100)\n",
                    items, median(times) * 1e6, perItem * 1e9, perItem / perItemAt100);
    }
}
