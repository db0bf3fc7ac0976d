#pragma once
// The experiments opened last, newest first, as the File menu lists them:
// each file once, at most `capacity` of them.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace volmi {

class RecentExperiments {
public:
    static constexpr std::size_t capacity = 8;

    // The list as it was kept, newest first; empty entries and repeats are
    // dropped, and what lies beyond the capacity.
    explicit RecentExperiments(const std::vector<std::string>& kept = {});

    // `file` becomes the newest entry.
    void add(const std::filesystem::path& file);
    // `file` leaves the list (a file that can no longer be opened).
    void remove(const std::filesystem::path& file);
    void clear() { files_.clear(); }

    const std::vector<std::filesystem::path>& files() const { return files_; }
    // The list to keep, newest first.
    std::vector<std::string> toKeep() const;
    // The menu's text of entry `i`: its number (1 to 9 underlined for the
    // keyboard), then the file, relative to `programDir` when inside it.
    std::string label(std::size_t i, const std::filesystem::path& programDir) const;

private:
    std::vector<std::filesystem::path> files_;
};

} // namespace volmi
