/*
 * Measures data files when they are recorded and compares them again later. recordOf reduces a
 * file to the size and hash of its record lines, filesText and filesFromText carry a list of these
 * through one manifest field, and differenceFrom measures anew and words what differs. RunFiles
 * applies this to one run, asking by kind of file. Call listRead first: with a list that cannot be
 * parsed the other checks find nothing recorded, and readWith then succeeds without reading.
 */
#include "batch/experiment/run_files.h"

#include "experiments/manager/exp_manager.h"

#include <fstream>
#include <sstream>

namespace volmi::batch {

namespace fs = std::filesystem;

void Checksum::add(std::string_view bytes) {
    for (char c : bytes)
        add(c);
}

void Checksum::add(char byte) {
    // FNV-1a mixes the byte in before multiplying; swapping the steps gives other checksums than
    // those in existing manifests. The product wraps at 64 bits by design, and the cast keeps
    // bytes above 0x7f from spreading their sign over the hash.
    hash_ = (hash_ ^ static_cast<unsigned char>(byte)) * 0x100000001b3ull;
}

std::string Checksum::text() const {
    std::ostringstream hex;
    hex << std::hex;
    // Pads with leading zeros, so a hash of 0x1a2b reads 0000000000001a2b. filesFromText refuses a
    // checksum that is not 16 characters long.
    hex.width(16);
    hex.fill('0');
    hex << hash_;
    return hex.str();
}

std::optional<RecordedFile> recordOf(const fs::path& directory, const std::string& name) {
    std::ifstream in(directory / name, std::ios::binary);
    if (!in)
        return std::nullopt;
    RecordedFile file{name, 0, {}};
    Checksum checksum;
    // Comment lines (the date, the experiment's name) are left out: the
    // records are what the tables are made of.
    bool lineStart = true, comment = false;
    char buffer[1 << 16];
    // The last read usually falls short of the buffer and fails, yet has delivered bytes; gcount
    // keeps that tail from being lost.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        for (const char c : std::string_view(buffer, static_cast<std::size_t>(in.gcount()))) {
            // A line is judged by its first character and stays a comment up to and including its
            // line break: "/ x\n12\n" counts 3 bytes. Both flags outlive the buffer, so a line
            // split between two reads is treated as one.
            if (lineStart)
                comment = c == '/';
            if (!comment) {
                checksum.add(c);
                ++file.size;
            }
            lineStart = c == '\n';
        }
    }
    // Reaching the end also sets the fail state, so bad() is what tells a real read error from a
    // normal finish.
    if (in.bad())
        return std::nullopt;
    file.checksum = checksum.text();
    return file;
}

std::string filesText(const std::vector<RecordedFile>& files) {
    std::string text;
    for (const RecordedFile& file : files)
        text += (text.empty() ? "" : " ") + file.name + ":" + std::to_string(file.size) + ":" +
                file.checksum;
    return text;
}

std::optional<std::vector<RecordedFile>> filesFromText(const std::string& text) {
    std::vector<RecordedFile> files;
    std::istringstream in(text);
    for (std::string item; in >> item;) {
        // In "demograp.003:218:0123456789abcdef" the colons stand at 12 and 16, leaving "218"
        // between them. With one colon or none both searches agree and the item is refused; a
        // third colon lands in the size and fails the digit test.
        const std::size_t first = item.find(':'), second = item.rfind(':');
        const std::string size =
            first == std::string::npos ? "" : item.substr(first + 1, second - first - 1);
        // At most 18 digits fit in 64 bits, so stoull below cannot overflow. One bad item voids
        // the whole list.
        if (second == first || size.empty() ||
            size.find_first_not_of("0123456789") != std::string::npos || size.size() > 18 ||
            item.size() - second - 1 != 16)
            return std::nullopt;
        const std::string name = item.substr(0, first);
        // The name is later appended to the experiment's directory, so it must denote an entry
        // directly inside it.
        if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
            return std::nullopt;
        files.push_back({name, std::stoull(size), item.substr(second + 1)});
    }
    return files;
}

std::string differenceFrom(const fs::path& directory, const RecordedFile& recorded) {
    std::error_code ignored;
    if (!fs::is_regular_file(directory / recorded.name, ignored))
        return "the file is missing";
    const std::optional<RecordedFile> now = recordOf(directory, recorded.name);
    if (!now)
        return "the file cannot be read";
    // Size goes before checksum because it gives the more telling message for a file cut short.
    if (now->size != recorded.size)
        return "the file holds " + std::to_string(now->size) + " bytes of records where its run "
               "wrote " + std::to_string(recorded.size) + " (cut short or changed since)";
    if (now->checksum != recorded.checksum)
        return "the file is not the one its run wrote (its checksum is " + now->checksum +
               ", the manifest's " + recorded.checksum + "): changed, or another run's";
    return {};
}

RunFiles::RunFiles(const fs::path& directory, int run,
                   const std::map<std::string, std::string>& row, int line)
    : directory_(directory), run_(run), line_(line) {
    const auto list = row.find("files");
    if (list != row.end() && !list->second.empty()) {
        // The text is kept beside the parsed list to tell two cases apart when files_ is empty: no
        // text means the row names no files, a text means it could not be parsed.
        listText_ = list->second;
        files_ = filesFromText(listText_);
    }
}

bool RunFiles::listRead(DataFileError& error) const {
    if (listText_.empty() || files_)
        return true;
    error = {directory_ / "manifest.csv", line_,
             "the files of run " + std::to_string(run_) +
                 " read NAME:SIZE:CHECKSUM, separated by spaces, not " + listText_};
    return false;
}

// The pointer leads into files_, so it must not outlive this object.
const RecordedFile* RunFiles::recorded(int kind) const {
    if (!files_)
        return nullptr;
    const std::string name = TExpManager::runFileName(kind, run_);
    for (const RecordedFile& file : *files_)
        if (file.name == name)
            return &file;
    return nullptr;
}

bool RunFiles::wrote(int kind) const {
    // Once the row has a list, the list alone decides: a file lying in the folder but not named
    // there does not count as the run's.
    if (!listText_.empty())
        return recorded(kind) != nullptr;
    std::error_code ignored;
    return fs::exists(path(kind), ignored);
}

fs::path RunFiles::path(int kind) const {
    return directory_ / TExpManager::runFileName(kind, run_);
}

bool RunFiles::fail(int kind, const std::string& what, DataFileError& error) const {
    error = {directory_ / "manifest.csv", line_,
             "run " + std::to_string(run_) + " wrote " + TExpManager::runFileName(kind, run_) +
                 ": " + what};
    return false;
}

bool RunFiles::present(int kind, DataFileError& error) const {
    std::error_code ignored;
    // fail returns false after filling in the error, so it can end the chain. A kind the row does
    // not name passes.
    return !recorded(kind) || fs::is_regular_file(path(kind), ignored) ||
           fail(kind, "the file is missing", error);
}

// Reads the file through once more. readWith calls this after the reader, so a caller must discard
// what was read when the result is false.
bool RunFiles::unchanged(int kind, DataFileError& error) const {
    const RecordedFile* file = recorded(kind);
    if (!file)
        return true;
    const std::string difference = differenceFrom(directory_, *file);
    return difference.empty() || fail(kind, difference, error);
}

} // namespace volmi::batch
