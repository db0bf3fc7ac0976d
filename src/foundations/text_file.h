#pragma once
// Line-oriented text files: lines are written with CR LF; readers accept
// CR LF and LF and never read past the end of the file.
#include <filesystem>
#include <functional>
#include <istream>
#include <ostream>
#include <string>

namespace volmi {

// Reads an input stream line by line, counting lines for error messages.
class LineReader {
public:
    explicit LineReader(std::istream& in) : in_(in) {}

    // Reads the next line without its line end into `line`; answers false
    // (and an empty line) at the end of the file.
    bool readLine(std::string& line);
    // The next line, or the empty text at the end of the file.
    std::string next();
    bool atEnd();
    // Number of the last line read, counting from 1.
    int lineNumber() const { return lineNumber_; }

private:
    std::istream& in_;
    int lineNumber_ = 0;
};

// Writes `s` followed by CR LF.
void putLine(std::ostream& out, const std::string& s);

// Writes a whole file through `write` into a temporary file beside `path`,
// then renames it over `path`, so that an interrupted save never destroys the
// previous file. Answers false (and leaves `path` untouched) on failure.
bool saveAtomically(const std::filesystem::path& path,
                    const std::function<void(std::ostream&)>& write);

} // namespace volmi
