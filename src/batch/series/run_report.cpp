/*
 * Turns the messages of a child run into lines of tab-separated fields and back. The first field
 * tells the kind: "cycle", "ended" or "error". Escaping keeps tabs and newlines out of the fields,
 * so that one line is one message. Decoding checks the number of fields and reads numbers
 * strictly, answering nothing for a line that does not fit. The order of fields in the summary's
 * encode and in decodeSummary must change together.
 */
#include "batch/series/run_report.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace volmi::batch {

namespace {

std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        // The backslash is escaped too; otherwise a text holding a backslash and a "t" would come
        // back as a tab.
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

std::string unescaped(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        // A character other than t and n stands for itself, which turns a doubled backslash into
        // one. A lone backslash at the end is kept by the branch above.
        out += c == 't' ? '\t' : c == 'n' ? '\n' : c;
    }
    return out;
}

std::string joined(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += '\t';
        line += escaped(fields[i]);
    }
    return line;
}

// Splits first and unescapes each field after: the other way round, a tab inside a field would
// split it. There is always at least one field, even for an empty line, so a caller may look at
// the first.
std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t at = 0;
    for (std::size_t tab; (tab = line.find('\t', at)) != std::string::npos; at = tab + 1)
        fields.push_back(unescaped(line.substr(at, tab - at)));
    fields.push_back(unescaped(line.substr(at)));
    return fields;
}

template <class Number> bool read(const std::string& text, Number& value) {
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    // The whole text must be the number: "12x", an empty text and a value too large for the type
    // all fail.
    return !text.empty() && error == std::errc() && end == last;
}

bool read(const std::string& text, double& value) {
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size();
}

// Seventeen significant digits bring a double back exactly: 0.1 travels as 0.10000000000000001.
// The longest such text, with sign and exponent, fits in the 32 characters.
std::string exact(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string encode(const CycleReached& reached) {
    return joined({"cycle", std::to_string(reached.cycle)});
}

std::string encode(const RunSummary& s) {
    return joined(
        {"ended", std::to_string(s.run), std::to_string(s.seed), std::to_string(s.seriesSeed),
         std::to_string(s.cycles), s.reason, std::to_string(s.queens), std::to_string(s.workers),
         std::to_string(s.cocoons), std::to_string(s.larvae), std::to_string(s.eggs),
         s.checksums.species, s.checksums.nest, s.checksums.seed, std::to_string(s.fecondated),
         exact(s.intervalSpread), s.taskFrequencyFile.string(), s.failure, filesText(s.files)});
}

std::string encode(const BatchError& error) {
    return joined({"error", std::to_string(error.status), error.message});
}

std::optional<RunMessage> decodeSummary(const std::vector<std::string>& f) {
    RunSummary s;
    // Nineteen fields, the kind included. The count is tested first, as the reads after it index
    // up to 18.
    if (f.size() != 19 || !read(f[1], s.run) || !read(f[2], s.seed) || !read(f[3], s.seriesSeed) ||
        !read(f[4], s.cycles) || !read(f[6], s.queens) || !read(f[7], s.workers) ||
        !read(f[8], s.cocoons) || !read(f[9], s.larvae) || !read(f[10], s.eggs) ||
        !read(f[14], s.fecondated) || !read(f[15], s.intervalSpread))
        return std::nullopt;
    s.reason = f[5];
    // The seed's checksum is sent after those of species and nest, as field 13, but comes first in
    // this initialiser.
    s.checksums = {f[13], f[11], f[12]};
    s.taskFrequencyFile = f[16];
    s.failure = f[17];
    std::optional<std::vector<RecordedFile>> files = filesFromText(f[18]);
    if (!files)
        return std::nullopt;
    s.files = std::move(*files);
    return s;
}

} // namespace

std::string encodeRunMessage(const RunMessage& message) {
    return std::visit([](const auto& m) { return encode(m); }, message);
}

std::optional<RunMessage> decodeRunMessage(const std::string& line) {
    const std::vector<std::string> f = fieldsOf(line);
    if (f[0] == "cycle" && f.size() == 2) {
        CycleReached reached;
        if (read(f[1], reached.cycle))
            return reached;
    }
    if (f[0] == "ended")
        return decodeSummary(f);
    if (f[0] == "error" && f.size() == 3) {
        BatchError error;
        if (read(f[1], error.status)) {
            error.message = f[2];
            return error;
        }
    }
    return std::nullopt;
}

} // namespace volmi::batch
