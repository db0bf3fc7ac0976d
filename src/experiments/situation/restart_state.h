#pragma once
// What a run's snapshot (simulNNN.exp) cannot hold, kept beside it in
// simulNNN.state, so that a run going on from the snapshot writes what the
// run would have written had it not stopped: the generator's state, the
// next moving-agent index, the dominance queens' fecondation count, the
// order of the periodic actions and of the scheduler's lists, the actions
// still due in the snapshot's cycle, the work sites of adults that rest
// where they work, and the agents' records again with every number exact
// (the snapshot rounds them).
#include <filesystem>
#include <ostream>
#include <string>

namespace volmi {

// simul001.exp gives simul001.state.
std::filesystem::path restartStateFileOf(const std::filesystem::path& snapshot);

class TExpManager;

// Writes the state of the simulation in hand, which `situation` (the text of
// its snapshot) describes.
void writeRestartState(std::ostream& out, const std::string& situation,
                       const TExpManager& manager);

// Whether the state beside `snapshot` belongs to it as it is; when not,
// `problem` says why. A snapshot that has one loads its agents from it.
bool hasRestartState(const std::filesystem::path& snapshot, std::string& problem);

// Takes up the state kept beside `snapshot`, just loaded into the simulation
// in hand with the state's agents, and runs the actions still due in its
// cycle. False, with `problem` saying why, when the state is damaged.
bool takeUpRestartState(const std::filesystem::path& snapshot, std::string& problem);

} // namespace volmi
