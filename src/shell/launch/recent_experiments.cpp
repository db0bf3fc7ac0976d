/*
 * Keeps a short list of files, newest first; each path is normalized before it is stored or
 * compared, so two spellings of one path make one entry.
 */
#include "shell/launch/recent_experiments.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace volmi {

namespace {

fs::path normal(const fs::path& file) {
    return file.lexically_normal();
}

} // namespace

RecentExperiments::RecentExperiments(const std::vector<std::string>& kept) {
    // Goes from oldest to newest because add puts each file in front; a repeated file ends at its
    // newest position.
    for (auto entry = kept.rbegin(); entry != kept.rend(); ++entry)
        if (!entry->empty())
            add(*entry);
}

void RecentExperiments::add(const fs::path& file) {
    remove(file);
    files_.insert(files_.begin(), normal(file));
    if (files_.size() > capacity)
        files_.resize(capacity);
}

void RecentExperiments::remove(const fs::path& file) {
    std::erase(files_, normal(file));
}

std::vector<std::string> RecentExperiments::toKeep() const {
    std::vector<std::string> kept;
    for (const fs::path& file : files_)
        kept.push_back(file.string());
    return kept;
}

std::string RecentExperiments::label(std::size_t i, const fs::path& programDir) const {
    const fs::path& file = files_.at(i);
    const fs::path inside = file.lexically_relative(normal(programDir));
    // With program directory /a, the file /a/exp/x gives exp/x, while /b/x gives ../b/x and so
    // keeps its full path.
    const bool isInside = !inside.empty() && *inside.begin() != "..";
    const std::string number = std::to_string(i + 1);
    return (i < 9 ? "&" + number : number) + "  " + (isInside ? inside : file).string();
}

} // namespace volmi
