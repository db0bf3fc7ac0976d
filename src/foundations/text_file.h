#pragma once
// Line-oriented text files: lines are written with CR LF; readers accept
// CR LF and LF and never read past the end of the file.
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <istream>
#include <ostream>
#include <string>

namespace volmi {

// Reads an input stream line by line, counting lines for error messages. A
// line longer than its limit stops the reading as the end of the file would,
// so that a file without line ends (a device, a damaged file) never fills
// the memory.
class LineReader {
public:
    // Far above any line the program writes: a nest row holds 30 codes, a
    // task-frequency row one column per worker.
    static constexpr std::size_t defaultMaxLength = 65536;

    explicit LineReader(std::istream& in, std::size_t maxLength = defaultMaxLength)
        : in_(in), maxLength_(maxLength) {}

    // Reads the next line without its line end into `line`; answers false
    // (and an empty line) at the end of the file or at a line too long.
    bool readLine(std::string& line);
    // The next line, or the empty text at the end of the file.
    std::string next();
    bool atEnd();
    // Number of the last line read, counting from 1; after a line too long,
    // the number of that line.
    int lineNumber() const { return lineNumber_; }

    // Whether the reading stopped at a line longer than the limit.
    bool stoppedAtLongLine() const { return stoppedAtLongLine_; }
    // What was wrong with that line, for messages that name its number.
    std::string longLineProblem() const;

private:
    bool stopAtLongLine(std::string& line);
    // The next character, taken (`consume`) or only looked at; the end of
    // the file also where the file cannot be read.
    int nextChar(bool consume);

    std::istream& in_;
    std::size_t maxLength_;
    int lineNumber_ = 0;
    bool stoppedAtLongLine_ = false;
};

// Opens `path` for reading; on failure `problem` says why ("the file cannot
// be opened", or that the path is a directory).
bool openForReading(std::ifstream& in, const std::filesystem::path& path, std::string& problem);

// Writes `s` followed by CR LF.
void putLine(std::ostream& out, const std::string& s);

// Writes a whole file through `write` into a temporary file beside `path`,
// then renames it over `path`, so that an interrupted save never destroys the
// previous file. Answers false (and leaves `path` untouched) on failure.
bool saveAtomically(const std::filesystem::path& path,
                    const std::function<void(std::ostream&)>& write);

} // namespace volmi
