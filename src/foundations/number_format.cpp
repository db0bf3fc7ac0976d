#include "foundations/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace volmi {

// Decimal texts go through std::to_chars, which ignores the C locale: a front
// end may switch to the user's locale, whose decimal comma must not reach the
// files.

namespace {

// Sign character, mantissa text, "E", exponent sign and four exponent digits.
std::string exponentForm(bool negative, const std::string& mantissa, int exponent) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "E%c%04d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return (negative ? "-" : " ") + mantissa + buffer;
}

} // namespace

namespace {

bool exactNumbers = false;

} // namespace

ExactNumbers::ExactNumbers() : previous_(std::exchange(exactNumbers, true)) {}

ExactNumbers::~ExactNumbers() {
    exactNumbers = previous_;
}

std::string fixed53(double x) {
    // Room for every digit of the largest double in fixed notation.
    char buffer[400];
    auto written = exactNumbers
                       ? std::to_chars(buffer, buffer + sizeof buffer, x)
                       : std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, 3);
    std::string text(buffer, written.ptr);
    if (text.size() < 5) text.insert(0, 5 - text.size(), ' ');
    return text;
}

std::string propertyValue(double x) {
    if (x == 0 || !std::isfinite(x)) return exponentForm(false, "0.0", 0);
    double a = std::fabs(x);
    int exponent = static_cast<int>(std::floor(std::log10(a)));
    // The small margin keeps values such as 0.15, stored just below the half,
    // rounding up as their decimal text does.
    long tenths = std::lround(std::floor(a / std::pow(10.0, exponent) * 10.0 + 0.5 + 1e-9));
    if (tenths >= 100) {
        tenths /= 10;
        ++exponent;
    } else if (tenths < 10) {
        tenths *= 10;
        --exponent;
    }
    std::string mantissa = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
    return exponentForm(x < 0, mantissa, exponent);
}

std::string foodLevelValue(double x) {
    // An infinite or undefined level is written as 0, as propertyValue does.
    if (!std::isfinite(x)) x = 0;
    char buffer[32];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(x),
                                 std::chars_format::scientific, 14);
    std::string text(buffer, written.ptr); // such as 3.90000000000000e+01
    std::size_t e = text.find('e');
    return exponentForm(x < 0, text.substr(0, e), std::atoi(text.c_str() + e + 1));
}

} // namespace volmi
