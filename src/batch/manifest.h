#pragma once
// The manifest of an experiment's runs: one CSV row per run, beside the data
// files, saying which seed, program version and species produced them.
#include "batch/run_series.h"

#include <filesystem>
#include <vector>

namespace volmi::batch {

// Adds or replaces the rows of these runs in `directory`/manifest.csv. Rows
// stay in run order; processes updating one manifest take turns (a lock
// file), so runs spread over several processes or hosts all get their row.
bool recordInManifest(const std::filesystem::path& directory,
                      const std::vector<RunSummary>& summaries);

} // namespace volmi::batch
