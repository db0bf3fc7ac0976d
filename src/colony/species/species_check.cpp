#include "colony/species/species_check.h"

#include "colony/species/species.h"
#include "foundations/text_utils.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <vector>

namespace volmi {

bool speciesWarningsAreErrors = false;

namespace {

// What the field that a variable goes to can hold.
enum class Held {
    // Cycles, counts and levels, which are rounded to whole numbers: a
    // 32-bit number, as the model's times are (a lifespan of 1e30 cycles
    // would otherwise overflow the rounding and kill every worker at once).
    whole,
    real, // a single-precision number
    // Food items per worker or queen at each feeding: every item is an agent
    // made in one cycle, so 1e9 of them would never be done. A hundred per
    // adult is far more than a colony eats and still makes a feeding quick.
    foodPerAdult,
};

constexpr int maxFoodPerAdult = 100;

// Which agent classes read a variable, by class name.
bool isBioClass(const std::string& cls) {
    for (const char* bio : {"EggAgent", "LarvaAgent", "CocoonAgent", "AntAgent", "QueenAgent",
                            "DinoQueenAgent", "FoodAgent"})
        if (cls == bio)
            return true;
    return false;
}
bool isMaturingClass(const std::string& cls) {
    return isBioClass(cls) && cls != "FoodAgent";
}
bool isLarvaClass(const std::string& cls) {
    return cls == "LarvaAgent";
}
bool isQueenClass(const std::string& cls) {
    return cls == "QueenAgent" || cls == "DinoQueenAgent";
}
bool isAdultClass(const std::string& cls) {
    return cls == "AntAgent" || isQueenClass(cls);
}
bool isDominanceClass(const std::string& cls) {
    return cls == "DinoQueenAgent";
}
bool isFoodClass(const std::string& cls) {
    return cls == "FoodAgent";
}
bool isSimulation(const std::string& cls) {
    return cls == "Simulation";
}

// A variable, what it is held in, and which classes' agents read it.
struct Variable {
    const char* name;
    Held held;
    bool (*readBy)(const std::string& cls);
};

const Variable variables[] = {
    {"maxFoodLevel", Held::whole, isBioClass},
    {"minFoodLevel", Held::whole, isBioClass},
    {"maxCureLevel", Held::whole, isBioClass},
    {"minCureLevel", Held::whole, isBioClass},
    {"voracity", Held::real, isBioClass},
    {"wastingAway", Held::real, isBioClass},
    {"maturingTimeBase", Held::whole, isMaturingClass},
    {"maturingTimeDelta", Held::whole, isMaturingClass},
    {"maturingTimeLimit", Held::whole, isLarvaClass},
    {"layEggsTime", Held::whole, isQueenClass},
    {"layEggsTimeDelta", Held::whole, isDominanceClass},
    {"minLayEggsTime", Held::whole, isDominanceClass},
    {"inhibitStrength", Held::whole, isDominanceClass},
    {"inhibitDecrement", Held::whole, isDominanceClass},
    {"ovarianMaturingTime", Held::whole, isDominanceClass},
    {"activeAggression", Held::whole, isDominanceClass},
    {"maturingTime", Held::whole, isFoodClass},
    {"decrementTime", Held::whole, isFoodClass},
    {"feedingTime", Held::whole, isSimulation},
    {"foodPerAgent", Held::foodPerAdult, isSimulation},
    {"fecondationTime", Held::whole, isSimulation},
    {"forgetting", Held::real, isAdultClass},
    {"thresholdSpread", Held::real, isAdultClass},
    {"restAtWorkSite", Held::whole, isAdultClass},
};

// The classes whose variable tables a species block fills.
std::vector<TKey> tableClasses(const TSpecies& species) {
    return {species.antClass,    species.queenClass, species.larvaClass, species.eggClass,
            species.cocoonClass, TKey("Simulation"), TKey("FoodAgent")};
}

// Whether a line may set the variable in the table of `cls`: its agents read
// it, or for the workers' class the queens, who inherit what it gives.
bool isSetFor(const Variable& variable, const TSpecies& species, const TKey& cls) {
    return variable.readBy(cls.str()) ||
           (cls == species.antClass && variable.readBy(species.queenClass.str()));
}

bool hasTable(const TSpecies& species, const TKey& cls) {
    const std::vector<TKey> tables = tableClasses(species);
    return std::find(tables.begin(), tables.end(), cls) != tables.end();
}

std::optional<Variable> knownVariable(const TSpecies& species, const PropertyName& name) {
    if (!hasTable(species, name.cls))
        return std::nullopt;
    for (const Variable& variable : variables)
        if (name.var == variable.name && isSetFor(variable, species, name.cls))
            return variable;
    return std::nullopt;
}

std::size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    std::iota(row.begin(), row.end(), 0);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::optional<std::string> beyondHeld(Held held, double value) {
    switch (held) {
    case Held::whole:
        if (value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max())
            return "a whole number from -2147483648 to 2147483647";
        break;
    case Held::real:
        if (std::abs(value) > std::numeric_limits<float>::max())
            return "a number of at most 3.4E+38 either way";
        break;
    case Held::foodPerAdult:
        if (value > maxFoodPerAdult)
            return "at most " + Si(maxFoodPerAdult) +
                   " food items per worker or queen at each feeding";
        break;
    }
    return std::nullopt;
}

} // namespace

std::string SpeciesWarning::message(const std::string& file) const {
    return file + ", line " + Si(line) + ": " + what;
}

std::optional<PropertyName> propertyName(const std::string& line) {
    // The class name and the variable name are each cut to a name's length,
    // rather than the two together: "DinoQueenAgent.ovarianMaturingTime"
    // would otherwise lose the end of its variable's name.
    const std::string word = firstWord(line);
    const std::size_t point = word.find('.');
    if (point == std::string::npos)
        return std::nullopt;
    return PropertyName{TKey(word.substr(0, point)), word.substr(point + 1)};
}

std::string PropertyChecker::unknownName(const std::string& word) {
    std::string what = quoted(word) + " is not a variable that a class of this species reads";
    if (suggestions_ == suggestedNames)
        return what;
    ++suggestions_;
    if (knownNames_.empty())
        knownNames_ = knownPropertyNames(species_);
    const std::string closest = closestOf(knownNames_, word);
    if (!closest.empty())
        what += "; the closest known name is " + quoted(closest);
    return what;
}

PropertyCheck PropertyChecker::check(const std::string& line) {
    const std::optional<PropertyName> name = propertyName(line);
    const std::optional<Variable> variable = name ? knownVariable(species_, *name) : std::nullopt;
    if (!variable)
        return {unknownName(firstWord(line)), std::nullopt};
    const std::string word = lastWord(line);
    const std::string named = quoted(firstWord(line));
    const std::optional<double> value = realValue(word);
    if (!value)
        return {"the value of " + named + ", " + quoted(word) + ", is not a number; it reads as 0",
                std::nullopt};
    if (std::optional<std::string> held = beyondHeld(variable->held, *value))
        return {std::nullopt, named + " = " + word + " is beyond what it can hold: " + *held};
    return {};
}

std::vector<std::string> knownPropertyNames(const TSpecies& species) {
    std::vector<std::string> names;
    for (const TKey& cls : tableClasses(species))
        for (const Variable& variable : variables)
            if (isSetFor(variable, species, cls))
                names.push_back(cls.str() + "." + variable.name);
    return names;
}

std::string closestOf(const std::vector<std::string>& names, const std::string& word) {
    // Beyond twice a name's length most of a word's letters are not in it
    // (and the search would take as long as the word is).
    std::string closest;
    std::size_t best = std::numeric_limits<std::size_t>::max();
    for (const std::string& known : names) {
        if (word.size() > 2 * known.size())
            continue;
        const std::size_t distance = editDistance(word, known);
        if (distance < best) {
            best = distance;
            closest = known;
        }
    }
    return closest;
}

} // namespace volmi
