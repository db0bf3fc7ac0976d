#pragma once
// The help window: the HTML manual in a browser of its own, opened at the page of a help context.
#include <filesystem>
#include <string>

namespace volmi::ui {

// Opens the help window, or raises it, at the page and anchor of a help context. The manual's
// folder is the folder of `helpFile` (a path to data/HELP/index.html under the program directory).
void openHelp(const std::filesystem::path& helpFile, int context);
// Closes the help window if it is open.
void closeHelp();
// The page and anchor of a context ("simulation.html#top"); the contents page for unknown contexts.
std::string helpPageOf(int context);

} // namespace volmi::ui
