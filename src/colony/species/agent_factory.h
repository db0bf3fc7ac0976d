#pragma once
// Creation of an agent from its class name: the table behind
// TSpecies::newAgentFromClass.
#include <string>

namespace volmi {

class Agent;

// A new agent of that class (name compared exactly after the 30-character
// cut), without a place, or null for a name outside the table. The meaning
// of `initNumber` depends on the class: lineage for brood and workers, the
// mother's lineage for queens, the food level for a food item.
Agent* newAgentOfClass(const std::string& className, int initNumber);

} // namespace volmi
