#include "foundations/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace volmi {

namespace {

// Sign character, mantissa text, "E", exponent sign and four exponent digits.
std::string exponentForm(bool negative, const std::string& mantissa, int exponent) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "E%c%04d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return (negative ? "-" : " ") + mantissa + buffer;
}

} // namespace

std::string fixed53(double x) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%5.3f", x);
    return buffer;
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
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14E", std::fabs(x));
    std::string text = buffer;
    std::size_t e = text.find('E');
    int exponent = std::atoi(text.c_str() + e + 1);
    return exponentForm(x < 0, text.substr(0, e), exponent);
}

} // namespace volmi
