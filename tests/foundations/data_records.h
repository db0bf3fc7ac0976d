#pragma once
// The records of a data file as a test reads them, apart from the program's
// readers: the fields of each line that is not a comment, split at ";".
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace volmi::test {

inline std::vector<std::vector<std::string>> recordsOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::vector<std::string>> records;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '/')
            continue;
        std::vector<std::string> fields;
        std::stringstream parts(line);
        for (std::string field; std::getline(parts, field, ';');)
            fields.push_back(field);
        records.push_back(fields);
    }
    return records;
}

} // namespace volmi::test
