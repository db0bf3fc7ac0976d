#include "foundations/trace.h"

#include <fstream>

namespace volmi {

std::filesystem::path volmiDir = ".";

namespace {

// Kept open between calls; flushed after every line so that each line
// reaches the file in order even if the program stops abruptly.
std::ofstream& traceStream() {
    static std::ofstream stream;
    return stream;
}

std::filesystem::path traceFile() { return volmiDir / "debug.txt"; }

} // namespace

void startTrace(const std::filesystem::path& dir) {
    volmiDir = dir;
    std::ofstream& stream = traceStream();
    if (stream.is_open()) stream.close();
    stream.open(traceFile(), std::ios::binary | std::ios::trunc);
}

void debug(const std::string& s) {
    std::ofstream& stream = traceStream();
    if (!stream.is_open()) stream.open(traceFile(), std::ios::binary | std::ios::app);
    stream << s << "\r\n";
    stream.flush();
}

} // namespace volmi
