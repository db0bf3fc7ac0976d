#pragma once
// parameters.csv of an experiment's folder: every number of the species that
// its seed holds, one row each ("name,value", LF line ends): the class
// variables (CLASS.VARIABLE, in the species block's order) then the task
// parameters (CLASS:TASK.PARAMETER, by class and task), named as --set names
// them, each value as the shortest text that reads back as the number the
// species holds. So the values in force at a point of a sweep, swept or not,
// read in one line, beside its seed.
#include "batch/series/run_series.h"

#include <filesystem>
#include <string>

namespace volmi {
class TSpecies;
}

namespace volmi::batch {

inline const std::string parametersTableName = "parameters.csv";

// The table of `species`.
std::string parametersTable(const TSpecies& species);

// Writes `folder`/parameters.csv from the species block of the experiment's
// seed file, whole or not at all, under the lock of the folder's manifest,
// when it holds another table or none; false, with `error` saying why, when the
// seed cannot be read or the table cannot be written.
bool writeParametersTable(const std::filesystem::path& folder, const std::filesystem::path& seed,
                          BatchError& error);

} // namespace volmi::batch
