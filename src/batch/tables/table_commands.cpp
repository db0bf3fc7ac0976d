/*
 * Declares the two table subcommands to CLI11 and, once the command line is parsed, hands the one
 * given to its function. addTableCommands has to run first, as it sets the subcommand pointers
 * that runTableCommand follows without a check.
 */
#include "batch/tables/table_commands.h"

#include "batch/tables/export_command.h"

#include <iostream>

namespace volmi::batch {

// CLI11 keeps references to the fields bound here, so `commands` has to outlive the parsing and
// stay where it is. Both subcommands write the same `folder`.
void addTableCommands(CLI::App& app, TableCommands& commands) {
    const char* const folderHelp =
        "experiment folder (exp/NAME) or sweep folder, in the program directory when relative";
    commands.exportCommand = app.add_subcommand(
        "export", "make the tidy tables (demography.csv, positions.csv, ...) of an experiment's "
                  "files");
    commands.exportCommand->add_option("expdir", commands.folder, folderHelp)->required();
    commands.exportCommand->add_flag(
        "--partial", commands.partial,
        "make the tables of what can be read, and list the files that cannot be");
    commands.exportCommand->add_flag(
        "--positions", commands.positions,
        "for a sweep folder, make its positions.csv too (every position of every point)");
    commands.summaryCommand = app.add_subcommand(
        "summary", "print the summary of a series from its files, and put its tables together "
                   "again");
    commands.summaryCommand->add_option("expdir", commands.folder, folderHelp)->required();
}

std::optional<int> runTableCommand(const TableCommands& commands,
                                   const std::filesystem::path& programDir) {
    if (commands.exportCommand->parsed())
        return exportTables(programDir, commands.folder, commands.partial, commands.positions,
                            std::cout, std::cerr);
    if (commands.summaryCommand->parsed())
        return summarizeSeries(programDir, commands.folder, std::cout, std::cerr);
    // None is different from exit status 0: it lets the caller go on to other commands.
    return std::nullopt;
}

} // namespace volmi::batch
