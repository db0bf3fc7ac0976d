#pragma once
// The commands `export` and `summary` on the tool's command line.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <optional>

namespace volmi::batch {

struct TableCommands {
    CLI::App* exportCommand = nullptr;
    CLI::App* summaryCommand = nullptr;
    std::filesystem::path folder; // EXPDIR, in the program directory when relative
    bool partial = false;         // export what can be read
    bool positions = false;       // export a sweep folder's positions.csv too
};

void addTableCommands(CLI::App& app, TableCommands& commands);

// Runs the table command that was given and answers its exit status; none
// when neither was.
std::optional<int> runTableCommand(const TableCommands& commands,
                                   const std::filesystem::path& programDir);

} // namespace volmi::batch
