/*
 * Reduces the values of replicate runs to their mean, spread and 95 % interval, and writes these
 * as table fields. The t quantile is found by bisection on the upper tail, which comes from the
 * incomplete beta function and its continued fraction. writeDailyRows groups the day values, then
 * passes each group through spreadOf to writeSpread, which fills the same six fields whatever
 * could be computed.
 */
#include "batch/tables/replicate_statistics.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace volmi::batch {

namespace {

// The continued fraction of the incomplete beta function (modified Lentz).
double betaFraction(double a, double b, double x) {
    // Stands in for a denominator near 0, so that the next division stays finite.
    constexpr double tiny = 1e-300;
    double c = 1, d = 1 - (a + b) * x / (a + 1);
    d = 1 / (std::fabs(d) < tiny ? tiny : d);
    double result = d;
    for (int m = 1; m <= 300; ++m) {
        // Each m applies two terms of the fraction, the even one and then the odd one; the loop
        // ends once the last factor no longer changes the result.
        for (const double numerator :
             {m * (b - m) * x / ((a + 2 * m - 1) * (a + 2 * m)),
              -(a + m) * (a + b + m) * x / ((a + 2 * m) * (a + 2 * m + 1))}) {
            d = 1 + numerator * d;
            d = 1 / (std::fabs(d) < tiny ? tiny : d);
            c = 1 + numerator / c;
            c = std::fabs(c) < tiny ? tiny : c;
            result *= c * d;
        }
        if (std::fabs(c * d - 1) < 1e-15)
            break;
    }
    return result;
}

// The regularized incomplete beta function I_x(a, b).
double incompleteBeta(double a, double b, double x) {
    if (x <= 0 || x >= 1)
        return x <= 0 ? 0 : 1;
    const double front = std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) +
                                  a * std::log(x) + b * std::log1p(-x));
    // The fraction converges fast only below this bound; above it the symmetry I_x(a, b) = 1 -
    // I_(1-x)(b, a) is used, and `front` is the same either way.
    if (x < (a + 1) / (a + b + 2))
        return front * betaFraction(a, b, x) / a;
    return 1 - front * betaFraction(b, a, 1 - x) / b;
}

// P(T > t) for t >= 0.
double tUpperTail(double t, int degrees) {
    const double v = degrees;
    return 0.5 * incompleteBeta(v / 2, 0.5, v / (v + t * t));
}

} // namespace

double tQuantile975(int degrees) {
    // The map is shared by all callers without a lock, so one thread at a time may be in here.
    static std::map<int, double> known; // daily.csv asks for a few, many times
    if (const auto found = known.find(degrees); found != known.end())
        return found->second;
    // Doubles `high` until its tail is at most 0.025: for 1 degree the tail is 0.040 at 8 and
    // 0.020 at 16, so the search starts from 0 to 16. The bisection keeps the quantile between
    // `low` and `high`, as the tail falls when t grows.
    double low = 0, high = 1;
    while (tUpperTail(high, degrees) > 0.025)
        high *= 2;
    for (int step = 0; step < 200 && high - low > 1e-12 * high; ++step) {
        const double middle = (low + high) / 2;
        (tUpperTail(middle, degrees) > 0.025 ? low : high) = middle;
    }
    return known[degrees] = (low + high) / 2;
}

std::optional<Spread> spreadOf(const std::vector<double>& values) {
    if (values.empty())
        return std::nullopt;
    Spread spread;
    spread.n = static_cast<int>(values.size());
    double sum = 0;
    for (double v : values)
        sum += v;
    spread.mean = sum / spread.n;
    // One value has no n - 1 to divide by, so only n and the mean are set.
    if (spread.n < 2)
        return spread;
    double squares = 0;
    for (double v : values)
        squares += (v - spread.mean) * (v - spread.mean);
    spread.sd = std::sqrt(squares / (spread.n - 1));
    spread.se = *spread.sd / std::sqrt(static_cast<double>(spread.n));
    // {1, 3} gives mean 2, sd 1.414 and se 1; with 1 degree of freedom the interval is 2 ± 12.706.
    const double half = tQuantile975(spread.n - 1) * *spread.se;
    spread.ciLow = spread.mean - half;
    spread.ciHigh = spread.mean + half;
    return spread;
}

std::vector<std::string> spreadColumns(const std::string& name) {
    std::vector<std::string> columns;
    for (const char* figure : {"_n", "_mean", "_sd", "_se", "_ci_low", "_ci_high"})
        columns.push_back(name + figure);
    return columns;
}

void writeSpread(TableFile& table, const std::optional<Spread>& spread) {
    if (!spread) {
        // Five empty fields after n keep the row as long as its header.
        table.number(0L).empty().empty().empty().empty().empty();
        return;
    }
    table.number(static_cast<long>(spread->n)).number(spread->mean);
    for (const std::optional<double>& figure :
         {spread->sd, spread->se, spread->ciLow, spread->ciHigh}) {
        if (figure)
            table.number(*figure);
        else
            table.empty();
    }
}

std::vector<std::string> dailyColumns() {
    return {"day", "kind", "name", "runs", "mean", "sd", "se", "ci_low", "ci_high"};
}

void writeDailyRows(TableFile& table, const std::vector<DayValue>& values) {
    std::vector<std::string> kinds, names;
    // Gives the position of `text` in `list`, adding it at the end if new. These numbers stand in
    // the group keys, so the map sorts kinds and names by first appearance rather than by
    // alphabet.
    const auto place = [](std::vector<std::string>& list, const std::string& text) {
        const auto found = std::find(list.begin(), list.end(), text);
        if (found != list.end())
            return static_cast<int>(found - list.begin());
        list.push_back(text);
        return static_cast<int>(list.size()) - 1;
    };
    std::map<std::tuple<long, int, int>, std::vector<double>> groups;
    for (const DayValue& value : values)
        groups[{value.day, place(kinds, value.kind), place(names, value.name)}].push_back(
            value.value);
    for (const auto& [key, group] : groups) {
        const auto& [day, kind, name] = key;
        table.number(day).text(kinds[kind]).text(names[name]);
        writeSpread(table, spreadOf(group));
        table.endRow();
    }
}

} // namespace volmi::batch
