#pragma once
// The number forms written into the program's files.
#include <string>

namespace volmi {

// Fixed notation, 3 decimals, right-aligned in at least 5 characters: 0.500.
// While an ExactNumbers lives: the shortest text that reads back as x.
std::string fixed53(double x);

// Makes fixed53 exact for its lifetime: records written meanwhile give back
// the very numbers they were written from (a run's restart state).
class ExactNumbers {
public:
    ExactNumbers();
    ~ExactNumbers();
    ExactNumbers(const ExactNumbers&) = delete;
    ExactNumbers& operator=(const ExactNumbers&) = delete;

private:
    bool previous_;
};
// Species property form, ten characters: " 2.5E+0002" (two significant digits,
// rounded half up on the second).
std::string propertyValue(double x);
// Food level form, 23 characters: " 2.00000000000000E+0001".
std::string foodLevelValue(double x);

} // namespace volmi
