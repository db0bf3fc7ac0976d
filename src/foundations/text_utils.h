#pragma once
// Word and number readers shared by every text file of the program. Their
// separator sets decide which file lines are understood, so they are exact.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace volmi {

// Everything after the last separator (TAB, LF, CR, space, "=").
std::string lastWord(const std::string& s);
// Everything before the first separator (LF, CR, space, "="; not TAB).
std::string firstWord(const std::string& s);
// Without leading and trailing TAB, LF and space (CR is kept).
std::string trimBlanks(const std::string& s);
// A to Z lowered; the text ends at its first NUL character.
std::string lowerCase(const std::string& s);
// The text between double quotes, as messages name what they read, shown as
// printable() shows it.
std::string quoted(const std::string& s);
// The text with its control characters (line ends among them, and those of
// UTF-8's second block) written as \xNN, so that text read from a file never
// drives the terminal it is shown on.
std::string printable(std::string_view s);

// Leading spaces, optional sign, decimal digits, nothing after; else 0.
std::int32_t ivalue(const std::string& s);
// As ivalue, for a decimal number with fraction and exponent; else 0.
float rvalue(const std::string& s);
// The number that rvalue reads, or none when s is not a number (or one
// beyond even a long double). A number beyond a double is an infinity of its
// sign; rvalue reads every number beyond a float as 0.
std::optional<double> realValue(const std::string& s);

std::string Si(std::int64_t i);
// "1 run", "3 runs": a count and its noun, which takes an "s" unless the
// count is one.
std::string countOf(std::int64_t count, const std::string& noun);
// Decimal text of i padded on the left with "0" to at least w characters.
std::string IntToPChar(std::int64_t i, int w);
std::int32_t PCharToInt(const std::string& p);

inline std::int64_t Max(std::int64_t a, std::int64_t b) { return a > b ? a : b; }
inline std::int64_t Min(std::int64_t a, std::int64_t b) { return a < b ? a : b; }
inline float rmax(float a, float b) { return a >= b ? a : b; }

// The whole text as a decimal number that fits `Number`, nothing before or
// after it (no blanks, no "+", no exponent); false otherwise.
template <class Number> bool parseWhole(const std::string& text, Number& value) {
    const char* end = text.data() + text.size();
    const auto [stop, problem] = std::from_chars(text.data(), end, value);
    return !text.empty() && problem == std::errc() && stop == end;
}

// Rounding to the nearest whole number, halves to the even neighbour, as
// std::nearbyint does. Below 2^51 adding and taking away 1.5 * 2^52 makes the
// floating-point unit round, without a call into the mathematics library; the
// model rounds perceived values very often.
inline std::int64_t roundHalfEven(double x) {
    constexpr double shift = 0x1.8p52;
    if (std::fabs(x) < 0x1p51)
        return static_cast<std::int64_t>((x + shift) - shift);
    return static_cast<std::int64_t>(std::nearbyint(x));
}

} // namespace volmi
