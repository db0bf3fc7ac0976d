#pragma once
// Reading a situation file block by block: skipping to a keyword, reading the
// lines of a block by position, and saying where and why the reading stopped.
// Every operation stops at the end of the file.
#include "experiments/manager/exp_manager.h"
#include "foundations/text_file.h"

#include <filesystem>
#include <string>

namespace volmi {

class SectionReader {
public:
    SectionReader(LineReader& in, std::filesystem::path file, LoadError& error)
        : in_(in), file_(std::move(file)), error_(error) {}

    // Reads lines up to and including the line equal to `keyword`.
    bool skipTo(const std::string& keyword);
    // Reads the next line; `what` names it in the error at the end of the file.
    bool readLine(std::string& line, const std::string& what);
    // The next line read as a whole decimal integer.
    bool readInteger(long& value, const std::string& what);
    // Records what was wrong with the line just read; answers false.
    bool fail(const std::string& what);
    // Records the message of a reader of its own ("line n: what", possibly
    // after the file's name), or else names the line just read; answers false.
    bool failWith(std::string message);

    LineReader& lines() { return in_; }

private:
    bool endsBefore(const std::string& what);
    bool failAtEnd(const std::string& what);

    LineReader& in_;
    std::filesystem::path file_;
    LoadError& error_;
};

} // namespace volmi
