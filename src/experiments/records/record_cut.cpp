#include "experiments/records/record_cut.h"

#include "experiments/manager/exp_manager.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace volmi {

namespace {

// How the records of a kind lie in its file: a fixed number of lines, one
// of which tells the cycle of the record.
struct RecordShape {
    int lines;
    int cycleLine;
};

std::optional<RecordShape> shapeOf(int kind) {
    switch (kind) {
    case sv_demography:
    case sv_position:
    case sv_history:
        return RecordShape{1, 0};
    case sv_currentTask:
        return RecordShape{2, 1}; // the half-interval line, then the cycle's
    case sv_taskWeight:
        return RecordShape{21, 1}; // an empty line, the period, the header, 18 task rows
    default:
        return std::nullopt; // the hierarchy file holds no records
    }
}

// The cycle a record's line tells: "1000;...", "At 1000 cycles: ...",
// "PERIOD FROM 0 TO 1000".
std::optional<long> cycleOf(int kind, const std::string& line) {
    std::size_t from = 0;
    if (kind == sv_history && line.rfind("At ", 0) == 0)
        from = 3;
    if (kind == sv_taskWeight) {
        const std::size_t to = line.rfind(" TO ");
        if (line.rfind("PERIOD FROM ", 0) != 0 || to == std::string::npos)
            return std::nullopt;
        from = to + 4;
    }
    const char* start = line.c_str() + from;
    char* end = nullptr;
    const long cycle = std::strtol(start, &end, 10);
    if (end == start)
        return std::nullopt;
    return cycle;
}

// A line of the file, without its line end, and where the next one begins.
struct Line {
    std::string text;
    std::size_t next;
};

// The lines that end with a line end; a last line cut short is left out.
std::vector<Line> wholeLines(const std::string& text) {
    std::vector<Line> lines;
    for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back({line, end + 1});
    }
    return lines;
}

// The length of the text that holds the comment lines and the whole records
// of a cycle up to `cycle`.
std::size_t keptLength(const std::string& text, int kind, const RecordShape& shape, long cycle,
                       int ofCycle) {
    const std::vector<Line> lines = wholeLines(text);
    std::size_t first = 0;
    while (first < lines.size() && lines[first].text.rfind('/', 0) == 0)
        ++first;
    std::size_t kept = first > 0 ? lines[first - 1].next : 0;
    const std::size_t count = static_cast<std::size_t>(shape.lines);
    for (std::size_t record = first; record + count <= lines.size(); record += count) {
        const std::optional<long> recordCycle =
            cycleOf(kind, lines[record + static_cast<std::size_t>(shape.cycleLine)].text);
        if (!recordCycle || *recordCycle > cycle || (*recordCycle == cycle && ofCycle-- == 0))
            break;
        kept = lines[record + count - 1].next;
    }
    return kept;
}

} // namespace

bool cutRecordsAfter(const std::filesystem::path& file, int kind, long cycle, int ofCycle) {
    const std::optional<RecordShape> shape = shapeOf(kind);
    if (!shape)
        return true;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::size_t kept = keptLength(text, kind, *shape, cycle, ofCycle);
    if (kept == text.size())
        return true;
    std::error_code error;
    std::filesystem::resize_file(file, kept, error);
    return !error;
}

} // namespace volmi
