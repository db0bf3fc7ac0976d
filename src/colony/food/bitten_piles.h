#pragma once
// The food piles that one "Food Decrease" period bites into. A bite withdraws
// the smell of the item's whole pile and files it again, so that one period
// would cost the square of a pile's items; here each pile's smell is filed
// again once, after the last bite of its items, with what they then give, and
// the registry is left as the bites one after the other would leave it: each
// place whose records all go comes last among the name's places in the order
// of the last bites, and the name comes last among the names when one of
// these places was its only one. What is filed between two bites is never
// read once the surface of the cycle is computed; until it is, the bites go
// one by one, since the first filing computes it.
#include "field/place.h"

#include <vector>

namespace volmi {

class AgentsPlace;
class FoodAgent;

class BittenPiles {
public:
    // Whether a bite may leave its pile's smell as it is until fileAgain.
    bool canWait() const;
    // The item, on a place, bites into its level; its pile's smell waits.
    void bite(FoodAgent& item);
    // Files the smell of every pile bitten again.
    void fileAgain();

private:
    struct Pile {
        AgentsPlace* place;
        long lastBite;
        // Whether the place holds no record of the smell but its items'.
        bool alone;
    };
    Pile& pileOn(AgentsPlace& place);

    std::vector<Pile> piles_;
    CellTable<int> at_{}; // 1 + the position in piles_ of each place's pile; 0 if none
    long bites_ = 0;
    bool nameLast_ = false;
};

} // namespace volmi
