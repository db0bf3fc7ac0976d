/*
 * Cuts words out of lines, reads numbers from them and prepares text for display. The number
 * readers check the whole spelling by hand before converting, so a number with trailing text is
 * refused instead of being read in part. ivalue and rvalue answer 0 for a refusal, which a caller
 * cannot tell from a real 0; realValue keeps the two apart, and rvalue is built on it.
 */
#include "foundations/text_utils.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace volmi {

namespace {

bool isLastWordSeparator(char c) {
    return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == '=';
}

bool isFirstWordSeparator(char c) { return c == '\n' || c == '\r' || c == ' ' || c == '='; }

bool isBlank(char c) { return c == '\t' || c == '\n' || c == ' '; }

// Skips leading spaces (not TABs), the only leniency of the number readers.
std::size_t skipSpaces(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    return i;
}

} // namespace

// Scans back from the end: "size = 12" gives "12". A text without separators comes back whole, and
// one that ends in a separator gives the empty text.
std::string lastWord(const std::string& s) {
    std::size_t i = s.size();
    while (i > 0 && !isLastWordSeparator(s[i - 1])) --i;
    return s.substr(i);
}

// A leading separator gives the empty text, since the scan stops at once; "size = 12" gives
// "size".
std::string firstWord(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size() && !isFirstWordSeparator(s[i])) ++i;
    return s.substr(0, i);
}

std::string trimBlanks(const std::string& s) {
    // The second scan stops at `first`, so a text of blanks alone gives the empty text and the
    // length never goes below zero.
    std::size_t first = 0, last = s.size();
    while (first < last && isBlank(s[first])) ++first;
    while (last > first && isBlank(s[last - 1])) --last;
    return s.substr(first, last - first);
}

std::string lowerCase(const std::string& s) {
    // Without a NUL, find answers npos and substr takes the whole text.
    std::string out = s.substr(0, s.find('\0'));
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string quoted(const std::string& s) {
    std::string text = "\"";
    text += printable(s);
    text += '"';
    return text;
}

namespace {

void appendEscaped(std::string& shown, unsigned char byte) {
    static const char digits[] = "0123456789abcdef";
    shown += "\\x";
    // High half of the byte first, then the low half: 0x1b becomes \x1b.
    shown += digits[byte >> 4];
    shown += digits[byte & 0xf];
}

} // namespace

std::string printable(std::string_view s) {
    std::string shown;
    shown.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto code = static_cast<unsigned char>(s[i]);
        // At the last byte 0 stands in for the next one, which fails the range test below.
        const auto next = i + 1 < s.size() ? static_cast<unsigned char>(s[i + 1]) : 0;
        if (code == 0xc2 && next >= 0x80 && next <= 0x9f) {
            // U+0080 to U+009F, the second block of control characters.
            appendEscaped(shown, code);
            appendEscaped(shown, next);
            // Both bytes of the pair are already written, so the second must be skipped.
            ++i;
        } else if (code < 0x20 || code == 0x7f) {
            appendEscaped(shown, code);
        } else {
            // Other bytes from 0x80 up pass unchanged, which keeps accented letters in UTF-8
            // readable.
            shown += s[i];
        }
    }
    return shown;
}

std::int32_t ivalue(const std::string& s) {
    std::size_t i = skipSpaces(s);
    std::size_t start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    // Refuses a text without digits and one with anything after them: "-" and "12a" both give 0,
    // while "  -7" gives -7.
    if (i == digits || i != s.size()) return 0;
    // strtoll sets errno on overflow but never clears it, so an older ERANGE would otherwise
    // refuse a good number.
    errno = 0;
    long long v = std::strtoll(s.c_str() + start, nullptr, 10);
    if (errno == ERANGE || v > std::numeric_limits<std::int32_t>::max() ||
        v < std::numeric_limits<std::int32_t>::min())
        return 0;
    return static_cast<std::int32_t>(v);
}

// Walks over sign, digits, fraction and exponent first, then converts. The walk is what refuses
// "inf" and "nan", which from_chars would accept, and trailing text, at which it would merely
// stop.
std::optional<double> realValue(const std::string& s) {
    std::size_t i = skipSpaces(s);
    std::size_t start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t intDigits = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    bool hasInt = i > intDigits;
    bool hasFrac = false;
    if (i < s.size() && s[i] == '.') {
        std::size_t fracStart = ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
        hasFrac = i > fracStart;
    }
    // One side of the point is enough: "5." and ".5" are numbers, "." is not.
    if (!hasInt && !hasFrac)
        return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t expStart = i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
        // An exponent mark needs at least one digit, so "1e" and "1e+" are refused.
        if (i == expStart)
            return std::nullopt;
    }
    if (i != s.size())
        return std::nullopt;
    // std::from_chars ignores the C locale (the files always hold a decimal
    // point) but takes no "+" sign, so the sign is applied here.
    bool negative = s[start] == '-';
    double v = 0;
    // Starts past the sign, which is put back on return.
    const char* first = s.data() + intDigits;
    const char* last = s.data() + s.size();
    auto read = std::from_chars(first, last, v);
    // Here from_chars leaves v unchanged, for numbers too large and too small alike, so the text
    // is read again in the wider type.
    if (read.ec == std::errc::result_out_of_range) {
        // Beyond a double: a long double tells a huge number from a tiny one.
        long double wide = 0;
        if (std::from_chars(first, last, wide).ec != std::errc())
            return std::nullopt;
        // Where long double has the wider range, 1e400 becomes infinity and 1e-400 becomes 0.
        v = wide > std::numeric_limits<double>::max() ? std::numeric_limits<double>::infinity()
                                                      : static_cast<double>(wide);
    } else if (read.ec != std::errc()) {
        return std::nullopt;
    }
    return negative ? -v : v;
}

float rvalue(const std::string& s) {
    std::optional<double> v = realValue(s);
    // The size test comes before the narrowing, and it catches the infinities of realValue as
    // well.
    if (!v || std::fabs(*v) > std::numeric_limits<float>::max())
        return 0;
    return static_cast<float>(*v);
}

std::string Si(std::int64_t i) { return std::to_string(i); }

std::string countOf(std::int64_t count, const std::string& noun) {
    return std::to_string(count) + ' ' + noun + (count == 1 ? "" : "s");
}

std::string IntToPChar(std::int64_t i, int w) {
    std::string digits = std::to_string(i);
    // 7 with w 3 gives "007"; a text already w long or longer is never cut. The size is compared
    // as an int so that a negative w adds nothing.
    if (static_cast<int>(digits.size()) < w) digits.insert(0, w - digits.size(), '0');
    return digits;
}

// ivalue would take a NUL for trailing text and answer 0, so the text is cut there first.
std::int32_t PCharToInt(const std::string& p) { return ivalue(p.substr(0, p.find('\0'))); }

} // namespace volmi
