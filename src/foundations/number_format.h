#pragma once
// The number forms written into the program's files.
#include <string>

namespace volmi {

// Fixed notation, 3 decimals, right-aligned in at least 5 characters: 0.500.
std::string fixed53(double x);
// Species property form, ten characters: " 2.5E+0002" (two significant digits,
// rounded half up on the second).
std::string propertyValue(double x);
// Food level form, 23 characters: " 2.00000000000000E+0001".
std::string foodLevelValue(double x);

} // namespace volmi
