#pragma once
// The spread of a measure over the replicate runs of a series: the mean,
// the sample standard deviation (n - 1 in the denominator), the standard
// error of the mean and its 95 % confidence interval from Student's t
// distribution with n - 1 degrees of freedom, for every n (it tends to the
// normal interval as n grows); and daily.csv, those figures for each day's
// value of the runs.
#include "batch/tables/run_tables.h"
#include "batch/tables/table_file.h"

#include <optional>
#include <string>
#include <vector>

namespace volmi::batch {

struct Spread {
    int n = 0;
    double mean = 0;
    // None for a single value.
    std::optional<double> sd, se, ciLow, ciHigh;
};

// The spread of `values`; none when there are none.
std::optional<Spread> spreadOf(const std::vector<double>& values);

// The quantile 0.975 of Student's t distribution with `degrees` (at least 1)
// degrees of freedom: 12.706205 for 1, 2.262157 for 9.
double tQuantile975(int degrees);

// "NAME_n", "NAME_mean", "NAME_sd", "NAME_se", "NAME_ci_low", "NAME_ci_high"
std::vector<std::string> spreadColumns(const std::string& name);
// The six fields of spreadColumns; the figures that cannot be computed
// empty, and n 0.
void writeSpread(TableFile& table, const std::optional<Spread>& spread);

// The columns of daily.csv: "day", "kind", "name", then "runs", "mean",
// "sd", "se", "ci_low", "ci_high".
std::vector<std::string> dailyColumns();
// A row per day, kind and name of `values` (every run's day values): the
// spread of the runs' values, in day order, then kind and name in the
// order they first come.
void writeDailyRows(TableFile& table, const std::vector<DayValue>& values);

} // namespace volmi::batch
