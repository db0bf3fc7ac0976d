// The launcher's preview of a situation file: a few values read from it
// without loading the simulation.
#include "experiments/manager/exp_manager.h"
#include "experiments/situation/nest_file.h"
#include "experiments/situation/section_reader.h"
#include "foundations/text_utils.h"
#include "kernel/global_time.h"

#include <fstream>
#include <vector>

namespace volmi {

namespace {

// A file opened for one preview value; the reader stops at its end.
class Preview {
public:
    explicit Preview(const std::filesystem::path& f)
        : stream_(f, std::ios::binary), lines_(stream_), in_(lines_, f, error_) {}

    // The `count` lines that follow `keyword`; false when the file ends first.
    bool linesAfter(const std::string& keyword, int count, std::vector<std::string>& lines) {
        if (!in_.skipTo(keyword))
            return false;
        lines.assign(count, "");
        for (std::string& line : lines)
            if (!in_.readLine(line, "a line of the block"))
                return false;
        return true;
    }
    // The line after `keyword`.
    bool lineAfter(const std::string& keyword, std::string& line) {
        std::vector<std::string> lines;
        if (!linesAfter(keyword, 1, lines))
            return false;
        line = lines[0];
        return true;
    }
    LineReader& lines() { return lines_; }

private:
    // The order of these members matters: they are constructed as declared, and lines_ is built on
    // stream_, then in_ on lines_ and error_.
    std::ifstream stream_;
    LineReader lines_;
    LoadError error_;
    SectionReader in_;
};

} // namespace

bool TExpManager::getExpComment(const std::filesystem::path& f) {
    std::vector<std::string> lines;
    if (!Preview(f).linesAfter("BEGIN MANAGER", 5, lines))
        return false;
    // The five lines are the type, the run index, the short name, the long name and the comment,
    // hence index 4. This holds because fileOut stores each text on a single line.
    expComment = lines[4];
    return true;
}

bool TExpManager::getAgentNumber(const std::filesystem::path& f, int& q, int& a, int& c, int& l,
                                 int& e) const {
    std::vector<std::string> lines;
    if (!Preview(f).linesAfter("BEGIN NUMBER OF AGENTS", 5, lines))
        return false;
    // The order must match fileOutNumberOfAgents, since the labels are not checked: "Queen(s): 3"
    // as the first line sets q to 3. When the block is cut short, no count is changed.
    int* counts[] = {&q, &a, &c, &l, &e};
    for (int i = 0; i < 5; ++i)
        *counts[i] = ivalue(lastWord(lines[i]));
    return true;
}

long TExpManager::savedTime(const std::filesystem::path& f) {
    std::string line;
    // A first line "Time 1200" gives 1200; -1 stands for a block that is missing or cut short, as
    // 0 is a valid time.
    return Preview(f).lineAfter("BEGIN GLOBAL VARS", line) ? ivalue(lastWord(line)) : -1;
}

long TExpManager::getExpGlobalTime(const std::filesystem::path& f) const {
    const long time = savedTime(f);
    // Although the method is const, it sets the program's clock, but leaves it alone when the file
    // gave no time.
    if (time >= 0)
        globalTime = time;
    return time;
}

int TExpManager::getFileType(const std::filesystem::path& f) const {
    std::string line;
    // "Type of file = 2" gives 2. The saves write 1, 2 or 3, so 0 can mean that no type was found.
    return Preview(f).lineAfter("BEGIN MANAGER", line) ? ivalue(lastWord(line)) : 0;
}

std::string TExpManager::getSpeciesName(const std::filesystem::path& f) const {
    std::string line;
    return Preview(f).lineAfter("BEGIN CLASSES", line) ? line : std::string();
}

bool TExpManager::getNest(const std::filesystem::path& f, std::string* error) const {
    // The nest is read from the start of the file, so no keyword is sought first.
    Preview preview(f);
    return fileInNest(preview.lines(), f.string(), error);
}

} // namespace volmi
