#pragma once
// The table printed at the end of a series: one line per run.
#include "batch/run_series.h"

#include <ostream>
#include <vector>

namespace volmi::batch {

void printSummary(std::ostream& out, const std::vector<RunSummary>& summaries);

} // namespace volmi::batch
