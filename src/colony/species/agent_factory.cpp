/*
 * Makes agents from class names through one table of names and makers, searched from the top at
 * each request. All makers share one signature, so the caller's number is handed over without
 * knowing whether the class uses it; a class that takes none drops it.
 */
#include "colony/species/agent_factory.h"

#include "colony/adults/ant_agent.h"
#include "colony/brood/brood_kinds.h"
#include "colony/adults/dino_queen_agent.h"
#include "colony/food/food_agent.h"
#include "colony/passive_agents.h"
#include "colony/adults/queen_agent.h"
#include "foundations/tkey.h"

#include <cstdint>
#include <functional>
#include <utility>

namespace volmi {

namespace {

using Maker = std::function<Agent*(int)>;

template <class T> std::pair<const char*, Maker> withNumber(const char* name) {
    return {name, [](int number) -> Agent* { return newAgent<T>(number); }};
}

template <class T> std::pair<const char*, Maker> withoutNumber(const char* name) {
    return {name, [](int) -> Agent* { return newAgent<T>(); }};
}

const std::pair<const char*, Maker> makers[] = {
    withNumber<EggAgent>("EggAgent"),
    withNumber<LarvaAgent>("LarvaAgent"),
    withNumber<CocoonAgent>("CocoonAgent"),
    withNumber<FoodAgent>("FoodAgent"),
    withoutNumber<Light>("Light"),
    withoutNumber<FoodLocation>("FoodLocation"),
    withoutNumber<Humidity>("Humidity"),
    withNumber<AntAgent>("AntAgent"),
    withNumber<QueenAgent>("QueenAgent"),
    // A dominance queen takes her mother's lineage as an 8-bit signed number.
    {"DinoQueenAgent",
     [](int number) -> Agent* {
         // The cast keeps the low eight bits: -128 to 127 pass unchanged, while 200 would become
         // -56.
         return newAgent<DinoQueenAgent>(static_cast<std::int8_t>(number));
     }},
};

} // namespace

Agent* newAgentOfClass(const std::string& className, int initNumber) {
    // Both sides are compared as TKeys, so the length cut falls on the requested name and the
    // table's name alike.
    const TKey name(className);
    for (const auto& [known, make] : makers)
        if (name == TKey(known)) return make(initNumber);
    return nullptr;
}

} // namespace volmi
