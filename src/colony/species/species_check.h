#pragma once
// The checks of a species block's property lines: a name that no class of
// the species reads and a value that is not a number are read all the same
// but noted as warnings; a value beyond what its variable can hold is
// refused.
#include "foundations/tkey.h"

#include <optional>
#include <string>
#include <vector>

namespace volmi {

class TSpecies;

// When set, a warning ends the reading of a species block as an error does
// (the command-line tool's --strict).
extern bool speciesWarningsAreErrors;

// A property line read all the same, but probably not as its author meant.
struct SpeciesWarning {
    int line = 0;
    std::string what; // what is doubtful, and the closest known name
    // "file, line n: what"
    std::string message(const std::string& file) const;
    bool operator==(const SpeciesWarning&) const = default;
};

// The class and variable that the first word of a property line names,
// each cut as its table keeps it; none when the word has no ".".
struct PropertyName {
    TKey cls;
    std::string var;
};
std::optional<PropertyName> propertyName(const std::string& line);

// What is wrong with one property line.
struct PropertyCheck {
    std::optional<std::string> warning;
    std::optional<std::string> error; // the line is refused
};

// Checks the property lines of one block of `species`, whose role classes
// and variable tables are those of the block being read. The known names
// are gathered once, at the first name that no class reads. Only the first
// `suggestedNames` unknown names are given the closest known name: a block
// with more of them (one whose end line was lost, say, so that the rest of
// the file reads as its properties) holds no misspelling worth a search,
// and searching for every later line would take long.
class PropertyChecker {
public:
    static constexpr int suggestedNames = 20;
    explicit PropertyChecker(const TSpecies& species) : species_(species) {}
    PropertyCheck check(const std::string& line);

private:
    std::string unknownName(const std::string& word);

    const TSpecies& species_;
    std::vector<std::string> knownNames_;
    int suggestions_ = 0;
};

// Every "class.variable" that a property line of `species` may set.
std::vector<std::string> knownPropertyNames(const TSpecies& species);
// The name of `names` nearest to `word` (fewest letters to change, add or
// take away); empty when `names` is, or when `word` is so long that every
// name differs from it in most of its letters.
std::string closestOf(const std::vector<std::string>& names, const std::string& word);

} // namespace volmi
