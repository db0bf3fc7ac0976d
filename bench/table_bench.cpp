// The table steps of a series, timed on series of 5, 10 and 20 copies of
// one recorded run (bench/table_times.sh records a run of 100 days):
// - the step of a job array's task that ends a run which is not the last
//   one: that run's own tables alone, which should not grow with the runs;
// - the step of the task that ends the last run: the series' tables put
//   together from its runs' tables;
// - `export`: the data files checked against their manifest rows and the
//   series' tables put together; and `export` where every run's tables are
//   to be made again from its data files. Both grow with the rows.
//
//   table_bench EXPDIR   (an experiment folder of one ended run)
#include "batch/experiment/manifest.h"
#include "batch/tables/export_command.h"
#include "batch/tables/run_tables.h"
#include "batch/tables/tidy_tables.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using namespace volmi::batch;

namespace {

std::string number(int run) {
    char text[16];
    std::snprintf(text, sizeof text, "%03d", run);
    return text;
}

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// `into` as a series of `runs` copies of the one run of `one`: its data
// files under each run's number, and a manifest row per copy.
void makeSeries(const fs::path& one, const fs::path& into, int runs) {
    fs::remove_all(into);
    fs::create_directories(into);
    fs::copy_file(one / "seed.exp", into / "seed.exp");
    const std::string manifest = readAll(one / "manifest.csv");
    const std::string header = manifest.substr(0, manifest.find('\n') + 1);
    const std::string row = manifest.substr(header.size());
    std::string rows = header;
    for (int run = 1; run <= runs; ++run) {
        for (const auto& entry : fs::directory_iterator(one))
            if (entry.is_regular_file() && entry.path().extension() == ".001")
                fs::copy_file(entry.path(),
                              into / (entry.path().stem().string() + "." + number(run)));
        std::string copy = row.substr(row.find(','));
        for (std::size_t at = copy.find(".001:"); at != std::string::npos;
             at = copy.find(".001:", at + 1))
            copy.replace(at + 1, 3, number(run));
        rows += std::to_string(run) + copy;
    }
    std::ofstream(into / "manifest.csv", std::ios::binary) << rows;
}

template <class Step> double secondsOf(Step step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

long rowsOf(const fs::path& table) {
    std::ifstream in(table, std::ios::binary);
    long lines = 0;
    for (std::string line; std::getline(in, line);)
        ++lines;
    return lines - 1;
}

void check(bool done, const BatchError& error) {
    if (!done) {
        std::cerr << "table_bench: " << error.message << '\n';
        std::exit(1);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: table_bench EXPDIR (an experiment folder of one ended run)\n";
        return 2;
    }
    const fs::path one = argv[1];
    const fs::path work = one.parent_path() / "table-bench-series";
    for (int runs : {5, 10, 20}) {
        makeSeries(one, work, runs);
        BatchError error;
        // The tasks of the other runs have made theirs.
        for (int run = 1; run < runs; ++run)
            check(writeTablesOfRuns(work, {run}, error), error);
        const double task =
            secondsOf([&] { check(writeTablesOfRuns(work, {runs}, error), error); });
        const double last = secondsOf([&] {
            check(
                writeExperimentTables(work, error, nullptr, nullptr, RunTablesUse::keptWhenCurrent),
                error);
        });
        std::ostringstream quiet;
        const double exported = secondsOf([&] {
            if (exportTables(work, work, false, false, quiet, std::cerr) != 0)
                std::exit(1);
        });
        for (int run = 1; run <= runs; ++run)
            fs::remove_all(runTablesFolder(work, run));
        const double remade = secondsOf([&] {
            if (exportTables(work, work, false, false, quiet, std::cerr) != 0)
                std::exit(1);
        });
        long rows = 0;
        for (const char* table : {"demography.csv", "positions.csv", "taskfreq.csv"})
            rows += rowsOf(work / table);
        std::printf("%2d runs, %9ld rows: a task's table step %.3f s, the last task's %.3f s, "
                    "export %.3f s (%.3f s with every run's tables to make again)\n",
                    runs, rows, task, last, exported, remade);
    }
    fs::remove_all(work);
    return 0;
}
