/*
 * Lets many food items lose a ration while the smell of their piles is filed again only once per
 * pile. The caller asks canWait before a bite, bites item by item, and ends with fileAgain. Each
 * bite stamps its pile with a running number, which later gives the order of filing.
 */
#include "colony/food/bitten_piles.h"

#include "colony/food/food_agent.h"
#include "field/environment.h"
#include "kernel/places/agents_place.h"

#include <algorithm>

namespace volmi {

namespace {

const TKey foodType("food");
const NameId smellName = nameIdOf("food");

} // namespace

bool BittenPiles::canWait() const {
    return The_Environment && The_Environment->surfaceComputed();
}

BittenPiles::Pile& BittenPiles::pileOn(AgentsPlace& place) {
    int& at = at_[place.x()][place.y()];
    if (at == 0) {
        bool alone = true;
        if (const auto* records = The_Environment->stimuliNamedFrom(smellName, place))
            for (const Stimulus* record : *records) {
                // One record from elsewhere, or from an agent other than food, is enough to make
                // the pile not alone.
                const Agent* by = record->propagator;
                alone = alone && by && by->place == &place && by->myType() == foodType;
            }
        piles_.push_back({&place, 0, alone});
        // The size after the push is the position plus 1, which keeps 0 free for "no pile yet".
        at = static_cast<int>(piles_.size());
    }
    return piles_[static_cast<std::size_t>(at - 1)];
}

// Withdrawn from the only place of the name, the smell takes the name out of
// the registry's order, and filing it again puts it last.
void BittenPiles::bite(FoodAgent& item) {
    AgentsPlace& here = *item.place;
    Pile& pile = pileOn(here);
    pile.lastBite = ++bites_;
    // Tested before the item bites, while the registry still shows the pile's records.
    if (pile.alone && The_Environment->stimuliNamedFrom(smellName, here) &&
        The_Environment->placesNamed(smellName) == 1)
        nameLast_ = true;
    item.biteInItsPile();
}

void BittenPiles::fileAgain() {
    // Sorting moves the piles away from the positions kept in at_, so no bite may follow on this
    // object.
    std::sort(piles_.begin(), piles_.end(),
              [](const Pile& a, const Pile& b) { return a.lastBite < b.lastBite; });
    for (const Pile& pile : piles_)
        pile.place->rePropagateStimuli(smellsOf(*pile.place));
    if (nameLast_)
        The_Environment->putNameLast(smellName);
}

} // namespace volmi
