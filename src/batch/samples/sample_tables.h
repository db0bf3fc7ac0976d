#pragma once
// scans.csv and deaths.csv: the sample files of the runs (scans.NNN,
// deaths.NNN) gathered into two tidy tables, `run` first, then the files'
// columns. A file that is not as a run writes it stops the tables with its
// name, line and what was wrong.
#include "batch/tables/table_file.h"
#include "experiments/records/data_file_readers.h"

#include <filesystem>

namespace volmi::batch {

class SampleTables {
public:
    // Reads the sample files of `directory`, an experiment folder, into
    // tables in `tables`.
    SampleTables(const std::filesystem::path& directory, const std::filesystem::path& tables);
    // Adds the rows of the run's sample files, when it has them.
    bool addRun(int run, DataFileError& error);
    // Its tables, to be committed with the experiment's others.
    std::vector<TableFile*> files();

private:
    std::filesystem::path directory_;
    TableFile scans_, deaths_;
};

} // namespace volmi::batch
