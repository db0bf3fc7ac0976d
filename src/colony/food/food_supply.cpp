/*
 * Brings new food in proportion to the number of ants and queens, dealing the items out in turn
 * over the feeding places.
 */
#include "colony/food/food_agent.h"
#include "colony/species/species.h"
#include "foundations/text_utils.h"
#include "kernel/places/nest_layout.h"
#include "kernel/scheduler.h"
#include "kernel/simulation.h"

namespace volmi {

void TSpecies::addFood() {
    if (foodPlaces.n < 1 || !The_Scheduler || !The_Simulation) return;
    const int adults = The_Scheduler->countAntsAndQueens();
    if (adults < 1) return;
    // With 10 adults and 0.32 per agent, 3.2 is rounded to 3 items.
    const long items = roundHalfEven(adults * giveValFor("Simulation", "foodPerAgent"));
    for (long i = 0; i < items; ++i) {
        Agent* food = newAgentFromClass("FoodAgent", FoodAgent::suppliedLevel);
        if (!food) return;
        // The points are counted from 1: with three places, items 0, 1, 2, 3 go to points 1, 2, 3,
        // 1.
        const point& at = foodPlaces.p[i % foodPlaces.n + 1];
        The_Simulation->addAgentAt(food, at.x, at.y);
    }
}

} // namespace volmi
