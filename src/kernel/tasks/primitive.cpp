#include "kernel/tasks/primitive.h"

#include "foundations/text_file.h"
#include "foundations/text_utils.h"

namespace volmi {

namespace {

// The name runs from the first character after the first run of spaces up to
// the first "("; without a space or without a "(" there is no name.
TKey parseName(const std::string& line) {
    std::size_t space = line.find(' ');
    std::size_t open = line.find('(');
    if (space == std::string::npos || open == std::string::npos) return TKey();
    std::size_t start = line.find_first_not_of(' ', space);
    if (start == std::string::npos || start >= open) return TKey();
    return TKey(line.substr(start, open - start));
}

// The text between the first "(" and the first ")" after it. An unclosed list
// runs to the end of the line, so that a cut line keeps what it names.
std::string argumentList(const std::string& line) {
    std::size_t open = line.find('(');
    if (open == std::string::npos) return std::string();
    std::size_t close = line.find(')', open + 1);
    std::size_t length = close == std::string::npos ? std::string::npos : close - open - 1;
    return line.substr(open + 1, length);
}

} // namespace

void TPrimitive::fileIn(const std::string& s) {
    *this = TPrimitive();
    std::string line = trimBlanks(s);
    iterFlag = line.find("repeat") != std::string::npos;
    name = parseName(line);
    std::string list = argumentList(line);
    // A list of fewer than two characters names no argument.
    if (list.size() < 2) return;
    std::size_t i = list.find_first_not_of(' ');
    // Only maxArgs arguments fit; the words after the tenth are dropped.
    while (i != std::string::npos && numArgs < maxArgs) {
        std::size_t end = list.find(' ', i);
        std::string word = list.substr(i, end == std::string::npos ? std::string::npos : end - i);
        bool negative = word[0] == '-';
        coefs[numArgs] = negative ? -1 : 1;
        args[numArgs] = TKey(negative ? word.substr(1) : word);
        ++numArgs;
        i = end == std::string::npos ? end : list.find_first_not_of(' ', end);
    }
}

void TPrimitive::fileOut(std::ostream& out) const {
    std::string line = iterFlag ? "\t\trepeat " : "\t\tdo ";
    line += name.str() + "(";
    for (int i = 0; i < numArgs; ++i) {
        if (i > 0) line += " ";
        if (coefs[i] < 0) line += "-";
        line += args[i].str();
    }
    putLine(out, line + ")");
}

} // namespace volmi
