/*
 * Lists the numbers of a species as CSV rows and keeps that list beside an experiment's seed.
 * writeParametersTable reads the species from the seed, has parametersTable make the text, then
 * takes the folder's lock to compare it with the file there and replace it if they differ.
 */
#include "batch/provenance/parameters_table.h"

#include "batch/experiment/manifest.h"
#include "batch/sweep/sweep_grid.h"
#include "colony/species/species.h"
#include "experiments/records/record_file.h"
#include "foundations/text_file.h"
#include "kernel/tasks/task.h"

#include <cerrno>
#include <fstream>
#include <sstream>

namespace volmi::batch {

std::string parametersTable(const TSpecies& species) {
    std::string table = "name,value\n";
    for (const auto& cls : species.classVars)
        for (const auto& var : *cls.value)
            table += cls.key.str() + "." + var.key + "," +
                     shortestText(static_cast<float>(var.value)) + "\n";
    for (const auto& cls : species.classTasks)
        for (const auto& task : *cls.value)
            for (const TaskNumberLine& line : taskNumberLines())
                if (line.parameter)
                    table += cls.key.str() + ":" + task.key.str() + "." + line.keyword + "," +
                             shortestText(task.value->*line.field) + "\n";
    return table;
}

bool writeParametersTable(const std::filesystem::path& folder, const std::filesystem::path& seed,
                          BatchError& error) {
    std::ifstream in(seed, std::ios::binary);
    LineReader reader(in);
    TSpecies species;
    std::string problem;
    if (!in || !species.fileIn(reader, true, &problem)) {
        error = {exitUnreadable,
                 seed.string() + ": " + (problem.empty() ? "cannot be read" : problem)};
        return false;
    }
    const std::filesystem::path file = folder / parametersTableName;
    // Made before the lock is taken, so other processes wait only for the comparison and the
    // write.
    const std::string table = parametersTable(species);
    // The tasks of a job array start together: one writes, under the lock.
    ManifestLock lock(folder);
    if (!lock.held(error))
        return false;
    // Without an old file `held` stays empty, which never equals a table, as that has at least its
    // heading.
    std::ifstream old(file, std::ios::binary);
    std::ostringstream held;
    held << old.rdbuf();
    // Opening a missing old file sets errno; cleared, it cannot pass for the reason of a failed
    // save.
    errno = 0;
    if (held.str() == table || saveAtomically(file, [&](std::ostream& out) { out << table; }))
        return true;
    error = {exitWriteError, file.string() + ": " + systemReason()};
    return false;
}

} // namespace volmi::batch
