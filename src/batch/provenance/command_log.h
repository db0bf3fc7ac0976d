#pragma once
// commands.txt of an experiment's or a sweep's folder: the command line of
// every start of volmi-batch on it, appended (never rewritten) as the start
// is planned, each after a comment line with the time (UTC), the program's
// version, the host and the working directory:
//   # 2027-01-03 04:10:22 UTC, volmi-batch 0.1.0+3f2a9c81b0de, host node7, in /home/ana/volmi
//   volmi-batch --seed 42 sweep exp/trial/seed.exp --name vor --set 'AntAgent.voracity=0.001,0.002'
// Every word a shell would take otherwise is quoted, so that the line can be
// pasted back into a shell in that directory.
#include "batch/series/run_series.h"

#include <filesystem>
#include <string>
#include <vector>

namespace volmi::batch {

inline const std::string commandLogName = "commands.txt";

// The word as a POSIX shell reads it back: as it is when it holds only
// letters, digits and -_./=:,@%+ (and is not empty), otherwise in single
// quotes, a quote within written '\''.
std::string shellQuoted(const std::string& word);

// The words quoted and joined by blanks.
std::string commandText(const std::vector<std::string>& words);

// Appends the entry of `words` to `folder`/commands.txt in one write; false,
// with `error` saying why, when it cannot be written.
bool logCommand(const std::filesystem::path& folder, const std::vector<std::string>& words,
                BatchError& error);

} // namespace volmi::batch
