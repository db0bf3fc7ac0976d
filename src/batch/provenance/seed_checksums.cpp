#include "batch/provenance/seed_checksums.h"

#include "batch/experiment/run_files.h"

#include <fstream>
#include <sstream>

namespace volmi::batch {

namespace {

// Where the first line from `from` on that begins with `prefix` begins.
std::size_t lineBeginning(const std::string& text, const std::string& prefix, std::size_t from) {
    if (from == 0 && text.rfind(prefix, 0) == 0)
        return 0;
    const std::size_t newline = text.find("\n" + prefix, from);
    return newline == std::string::npos ? newline : newline + 1;
}

// The checksum of the lines from the one that begins with `first` to the
// one that begins with `last`, both held; empty when either is missing.
std::string partChecksum(const std::string& text, const std::string& first,
                         const std::string& last) {
    const std::size_t begin = lineBeginning(text, first, 0);
    const std::size_t lastLine =
        begin == std::string::npos ? begin : lineBeginning(text, last, begin);
    if (lastLine == std::string::npos)
        return {};
    const std::size_t newline = text.find('\n', lastLine);
    const std::size_t end = newline == std::string::npos ? text.size() : newline + 1;
    Checksum checksum;
    checksum.add(std::string_view(text).substr(begin, end - begin));
    return checksum.text();
}

} // namespace

SeedChecksums seedChecksumsOf(const std::string& text) {
    Checksum records;
    bool lineStart = true, comment = false;
    for (const char c : text) {
        comment = lineStart ? c == '/' : comment;
        if (!comment)
            records.add(c);
        lineStart = c == '\n';
    }
    return {records.text(), partChecksum(text, "BEGIN CLASSES", "END SPECIES TASKS"),
            partChecksum(text, "Height =", "END NEST")};
}

std::optional<SeedChecksums> seedChecksums(const std::filesystem::path& file) {
    std::error_code ignored;
    std::ifstream in(file, std::ios::binary);
    if (!std::filesystem::is_regular_file(file, ignored) || !in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return seedChecksumsOf(text.str());
}

} // namespace volmi::batch
