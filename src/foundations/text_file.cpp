/*
 * Reads text line by line under a length limit, and writes files so that a failed save leaves the
 * old one in place. Reading goes through nextChar, which works on the stream buffer, so readLine
 * and atEnd share one position. A line over the limit sets stoppedAtLongLine_, which nothing here
 * resets: from then on readLine fails and atEnd answers true.
 */
#include "foundations/text_file.h"

#include <fstream>
#include <system_error>

namespace volmi {

namespace {

constexpr int endOfFile = std::char_traits<char>::eof();

} // namespace

// The stream's buffer is read directly, and a file buffer reports a failed
// read (a directory opened as a file) by throwing: that is the end of what
// can be read, with the stream marked bad.
int LineReader::nextChar(bool consume) {
    std::streambuf* buffer = in_.rdbuf();
    if (!buffer)
        return endOfFile;
    try {
        return consume ? buffer->sbumpc() : buffer->sgetc();
    } catch (const std::ios_base::failure&) {
        in_.setstate(std::ios::badbit);
        return endOfFile;
    }
}

bool LineReader::readLine(std::string& line) {
    line.clear();
    if (stoppedAtLongLine_)
        return false;
    // One character more than the limit may be kept: the CR of a CR LF.
    for (int c = nextChar(true); c != '\n'; c = nextChar(true)) {
        if (c == endOfFile) {
            in_.setstate(std::ios::eofbit);
            // Text after the last line end still counts as a line: "a", LF, "b" gives two lines,
            // while "a", LF gives one.
            if (line.empty())
                return false;
            break;
        }
        // With a limit of 4, "abcd" and CR LF passes, since the CR is dropped below; "abcde" and
        // LF gets through here but fails the second check.
        if (line.size() > maxLength_)
            return stopAtLongLine(line);
        line.push_back(static_cast<char>(c));
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (line.size() > maxLength_)
        return stopAtLongLine(line);
    ++lineNumber_;
    return true;
}

bool LineReader::stopAtLongLine(std::string& line) {
    line.clear();
    ++lineNumber_;
    stoppedAtLongLine_ = true;
    return false;
}

std::string LineReader::next() {
    std::string line;
    readLine(line);
    return line;
}

bool LineReader::atEnd() {
    return stoppedAtLongLine_ || nextChar(false) == endOfFile;
}

std::string LineReader::longLineProblem() const {
    return "the line is longer than " + std::to_string(maxLength_) + " characters";
}

bool openForReading(std::ifstream& in, const std::filesystem::path& path, std::string& problem) {
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) {
        problem = "this is a directory, not a file";
        return false;
    }
    // Binary mode leaves CR LF untranslated on every platform; readLine drops the CR itself.
    in.open(path, std::ios::binary);
    if (!in)
        problem = "the file cannot be opened";
    return static_cast<bool>(in);
}

void putLine(std::ostream& out, const std::string& s) {
    out << s << "\r\n";
}

bool saveAtomically(const std::filesystem::path& path,
                    const std::function<void(std::ostream&)>& write) {
    std::filesystem::path temporary = path;
    // Appending to the full path keeps the temporary file in the same directory, so the rename
    // need not cross file systems.
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        write(out);
        // Flushing brings out errors of buffered writes while the old file is still untouched.
        out.flush();
        if (!out) {
            out.close();
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

} // namespace volmi
