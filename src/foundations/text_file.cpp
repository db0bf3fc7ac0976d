#include "foundations/text_file.h"

#include <fstream>
#include <system_error>

namespace volmi {

bool LineReader::readLine(std::string& line) {
    line.clear();
    if (!std::getline(in_, line)) {
        line.clear();
        return false;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ++lineNumber_;
    return true;
}

std::string LineReader::next() {
    std::string line;
    readLine(line);
    return line;
}

bool LineReader::atEnd() { return in_.peek() == std::char_traits<char>::eof(); }

void putLine(std::ostream& out, const std::string& s) { out << s << "\r\n"; }

bool saveAtomically(const std::filesystem::path& path,
                    const std::function<void(std::ostream&)>& write) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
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
