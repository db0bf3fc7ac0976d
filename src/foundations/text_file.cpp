#include "foundations/text_file.h"

#include <fstream>
#include <system_error>

namespace volmi {

bool LineReader::readLine(std::string& line) {
    line.clear();
    if (stoppedAtLongLine_)
        return false;
    std::streambuf& buffer = *in_.rdbuf();
    // One character more than the limit may be kept: the CR of a CR LF.
    for (int c = buffer.sbumpc(); c != '\n'; c = buffer.sbumpc()) {
        if (c == std::char_traits<char>::eof()) {
            in_.setstate(std::ios::eofbit);
            if (line.empty())
                return false;
            break;
        }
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
    return stoppedAtLongLine_ || in_.rdbuf()->sgetc() == std::char_traits<char>::eof();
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
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        write(out);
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
