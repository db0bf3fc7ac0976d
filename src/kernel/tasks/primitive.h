#pragma once
// One primitive action of a task: a name the agent class dispatches on, and
// up to 10 arguments (stimulus names or agent types) with a sign each.
#include "foundations/tkey.h"
#include "kernel/tasks/stimulus.h"

#include <array>
#include <ostream>
#include <string>

namespace volmi {

class TPrimitive {
public:
    static constexpr int maxArgs = 10;

    TPrimitive() = default;

    // Parses a primitive line such as "\t\trepeat follow(food -light)".
    // Arguments beyond the tenth are dropped.
    void fileIn(const std::string& s);
    // Writes the primitive line: two TABs, "do " or "repeat ", name(args).
    void fileOut(std::ostream& out) const;
    TPrimitive copyPrim() const { return *this; }

    TKey name;
    std::array<StimulusName, maxArgs> args{}; // index 0 holds the first argument
    std::array<int, maxArgs> coefs{};  // +1, or -1 for an argument written "-name"
    int numArgs = 0;
    bool iterFlag = false;
};

} // namespace volmi
