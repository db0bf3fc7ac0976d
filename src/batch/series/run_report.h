#pragma once
// What a child process running one run tells its parent through a pipe, one
// line per message: the cycle it has reached, then how the run ended or why
// it could not run. Fields are separated by tabs and escaped, so that every
// text (an end reason such as "no queen", a file name, a message) comes back
// whole.
#include "batch/series/run_series.h"

#include <optional>
#include <string>
#include <variant>

namespace volmi::batch {

// The cycle a running run has reached.
struct CycleReached {
    long cycle = 0;
};

using RunMessage = std::variant<CycleReached, RunSummary, BatchError>;

// One line, without its line end.
std::string encodeRunMessage(const RunMessage& message);
// Nothing when the line is not a message of ours.
std::optional<RunMessage> decodeRunMessage(const std::string& line);

} // namespace volmi::batch
