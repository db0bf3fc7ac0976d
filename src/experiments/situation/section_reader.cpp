#include "experiments/situation/section_reader.h"

#include "foundations/text_utils.h"

namespace volmi {

bool SectionReader::skipTo(const std::string& keyword) {
    std::string line;
    while (in_.readLine(line))
        if (line == keyword)
            return true;
    return endsBefore("\"" + keyword + "\"");
}

bool SectionReader::readLine(std::string& line, const std::string& what) {
    return in_.readLine(line) || endsBefore(what);
}

bool SectionReader::readInteger(long& value, const std::string& what) {
    std::string line;
    if (!readLine(line, what))
        return false;
    if (!parseWhole(trimBlanks(line), value))
        return fail("expected " + what + " as a whole number, found \"" + line + "\"");
    return true;
}

bool SectionReader::fail(const std::string& what) {
    // Once a line was too long, nothing after it was read: that is the fault.
    error_ = {file_, in_.lineNumber(), in_.stoppedAtLongLine() ? in_.longLineProblem() : what};
    return false;
}

bool SectionReader::failWith(std::string message) {
    // A reader may name the file first: "file, line n: what" or "file: what".
    const std::string name = file_.string();
    if (message.starts_with(name + ": "))
        return failAtEnd(message.substr(name.size() + 2));
    if (message.starts_with(name + ", "))
        message.erase(0, name.size() + 2);
    const std::string prefix = "line ";
    const std::size_t colon = message.find(": ");
    int line = 0;
    if (message.starts_with(prefix) && colon != std::string::npos &&
        parseWhole(message.substr(prefix.size(), colon - prefix.size()), line)) {
        error_ = {file_, line, message.substr(colon + 2)};
        return false;
    }
    return failAtEnd(message);
}

bool SectionReader::failAtEnd(const std::string& what) {
    // A reader that names no line stopped at the line just read, or after
    // the last line of the file.
    const bool afterLastLine = in_.atEnd() && !in_.stoppedAtLongLine();
    error_ = {file_, in_.lineNumber() + (afterLastLine ? 1 : 0), what};
    return false;
}

bool SectionReader::endsBefore(const std::string& what) {
    if (in_.stoppedAtLongLine())
        return fail(what);
    error_ = {file_, in_.lineNumber() + 1, "expected " + what + ", found the end of the file"};
    return false;
}

} // namespace volmi
