// The spread over replicate runs: the figures of a few values worked out by
// hand, Student's quantiles as the tables print them, and series.csv and
// daily.csv of a small series checked against its own runs.csv,
// demography.csv and taskfreq.csv.
#include "batch/tables/replicate_statistics.h"
#include "batch/batch_tool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace volmi::batch {
namespace {

using namespace testing;

// The quantile at 0.975 leaves 2.5 % in each tail, as a two-sided 95 % interval needs. The
// tolerance is half a unit of the sixth decimal, the most by which a printed value can be off
// through rounding.
TEST(StudentQuantile, IsThePrintedTableValueForSmallAndLargeSamples) {
    const std::pair<int, double> printed[] = {{1, 12.706205}, {2, 4.302653},  {4, 2.776445},
                                              {9, 2.262157},  {29, 2.045230}, {120, 1.979930}};
    for (const auto& [degrees, quantile] : printed)
        EXPECT_NEAR(tQuantile975(degrees), quantile, 5e-7) << degrees;
}

TEST(Spread, OfThreeValuesIsTheHandComputedOneAndOfOneValueHasNoInterval) {
    // 2, 4, 9: mean 5, squares 9 + 1 + 16 = 26, sd sqrt(26 / 2), se sd / sqrt(3).
    const std::optional<Spread> three = spreadOf({2, 4, 9});
    ASSERT_TRUE(three);
    EXPECT_EQ(three->n, 3);
    EXPECT_DOUBLE_EQ(three->mean, 5);
    EXPECT_DOUBLE_EQ(*three->sd, std::sqrt(13.0));
    EXPECT_DOUBLE_EQ(*three->se, std::sqrt(13.0 / 3));
    // Three values leave 2 degrees of freedom, hence 4.302653. That figure is rounded, and its
    // error is multiplied by the standard error, about 2.08, so the interval gets a wider
    // tolerance than the figures above.
    EXPECT_NEAR(*three->ciLow, 5 - 4.302653 * std::sqrt(13.0 / 3), 1e-5);
    EXPECT_NEAR(*three->ciHigh, 5 + 4.302653 * std::sqrt(13.0 / 3), 1e-5);

    const std::optional<Spread> one = spreadOf({7});
    ASSERT_TRUE(one);
    EXPECT_EQ(one->n, 1);
    EXPECT_DOUBLE_EQ(one->mean, 7);
    // The variance divides by n - 1, which is 0 for one value. The figures that depend on it stay
    // empty, so they cannot be mistaken for a spread of 0.
    EXPECT_FALSE(one->sd || one->se || one->ciLow || one->ciHigh);
    EXPECT_FALSE(spreadOf({}));
}

using Row = std::map<std::string, std::string>;

// Reads a comma-separated table into one map per line, keyed by the names in the header, so the
// tests do not depend on the order of the columns. A file that cannot be opened gives no rows.
std::vector<Row> rowsOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    std::getline(in, line);
    const std::vector<std::string> header = fieldsOf(line);
    std::vector<Row> rows;
    while (std::getline(in, line)) {
        std::vector<std::string> fields = fieldsOf(line);
        // An empty last cell is added by hand: "1,2," stands for three cells. Figures left empty
        // at the end of a row would otherwise fail the count below.
        if (!line.empty() && line.back() == ',')
            fields.emplace_back();
        EXPECT_EQ(fields.size(), header.size()) << file << ": " << line;
        Row& row = rows.emplace_back();
        // The check above does not stop the test, so the loop is bounded by both lengths.
        for (std::size_t i = 0; i < fields.size() && i < header.size(); ++i)
            row[header[i]] = fields[i];
    }
    return rows;
}

// The figures of `values` as a reader works them out: n - 1 in the
// variance, the t quantile of 2 degrees of freedom from the printed table.
struct HandSpread {
    double mean = 0, sd = 0, se = 0, half = 0;
};

// Works only for three values, because the quantile is fixed. The mean has to be complete before
// the second loop takes deviations from it, and sd holds the variance until its root is taken.
HandSpread byHand(const std::vector<double>& values) {
    EXPECT_EQ(values.size(), 3u) << "the printed quantile is that of three runs";
    HandSpread s;
    for (double v : values)
        s.mean += v / values.size();
    for (double v : values)
        s.sd += (v - s.mean) * (v - s.mean) / (values.size() - 1);
    s.sd = std::sqrt(s.sd);
    s.se = s.sd / std::sqrt(static_cast<double>(values.size()));
    s.half = 4.302653 * s.se;
    return s;
}

// Compares the figures of one row with those worked out from `values`. The prefix picks the group
// of columns, such as workers_ for workers_mean and workers_sd; a column that is absent makes at()
// throw.
void expectSpread(const Row& row, const std::string& prefix, const std::vector<double>& values,
                  const std::string& what) {
    const HandSpread s = byHand(values);
    const auto near = [&](const char* figure, double expected) {
        // The assertion leaves only the lambda, so an empty cell is reported without reaching
        // stod, and the other figures are still checked.
        ASSERT_FALSE(row.at(prefix + figure).empty()) << what << figure;
        EXPECT_NEAR(std::stod(row.at(prefix + figure)), expected, 2e-6) << what << figure;
    };
    EXPECT_EQ(row.at(prefix + "n"), "3") << what;
    near("mean", s.mean);
    near("sd", s.sd);
    near("se", s.se);
    near("ci_low", s.mean - s.half);
    near("ci_high", s.mean + s.half);
}

// A series of three runs over parts of three days.
class ThreeRuns : public ::testing::Test {
protected:
    // The program runs once for the whole suite, and the tests only read the tables it left. At
    // 12500 cycles a day, 26000 cycles reach into days 0, 1 and 2.
    static void SetUpTestSuite() {
        dir = new ProgramDir;
        const Outcome outcome = runTool(*dir, {"--seed", "6", "run", "exp/default/seed.exp",
                                               "--runs", "3", "--duration", "26000", "--record",
                                               "demography=5000,taskfreq=6250", "--quiet"});
        ASSERT_EQ(outcome.status, 0) << outcome.err;
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    static fs::path folder() { return dir->experiment("default"); }

    static ProgramDir* dir;
};

ProgramDir* ThreeRuns::dir = nullptr;

TEST_F(ThreeRuns, SeriesTableGivesTheSpreadOfEachRunsMeasure) {
    const std::vector<Row> runs = rowsOf(folder() / "runs.csv");
    const std::vector<Row> series = rowsOf(folder() / "series.csv");
    ASSERT_EQ(runs.size(), 3u);
    ASSERT_EQ(series.size(), 1u);
    // Adds up the named columns within each run, giving one value per run: brood is cocoons,
    // larvae and eggs together, so its spread is that of the sums.
    const auto column = [&](std::vector<std::string> names) {
        std::vector<double> values;
        for (const Row& run : runs) {
            double sum = 0;
            for (const std::string& name : names)
                sum += std::stod(run.at(name));
            values.push_back(sum);
        }
        return values;
    };
    expectSpread(series[0], "workers_", column({"workers"}), "workers");
    expectSpread(series[0], "brood_", column({"cocoons", "larvae", "eggs"}), "brood");
    expectSpread(series[0], "dol_", column({"dol"}), "dol");
    EXPECT_NEAR(std::stod(series[0].at("mean_workers")), byHand(column({"workers"})).mean, 1e-6);
}

// Rebuilds each day's figures per run from the series' own tables, then compares them with
// daily.csv in both directions: the rows that must be there, and the rows that may be.
TEST_F(ThreeRuns, DailyTableGivesTheSpreadOfEachDaysColonyAndTaskSharesOverTheRuns) {
    // day -> name -> run -> value, from the series' own tables.
    std::map<long, std::map<std::string, std::map<int, double>>> demography, shares;
    // The day is the cycle divided by 12500 without remainder. Records at cycles 5000 and 10000
    // both fall on day 0, and the later one overwrites the earlier.
    for (const Row& row : rowsOf(folder() / "demography.csv"))
        for (const char* name : {"queens", "workers", "cocoons", "larvae", "eggs"})
            demography[std::stol(row.at("cycle")) / 12500][name][std::stoi(row.at("run"))] =
                std::stod(row.at(name)); // the day's last record stays
    std::map<long, std::map<int, double>> all;
    for (const Row& row : rowsOf(folder() / "taskfreq.csv")) {
        if (row.at("type") != "ant")
            continue;
        // A period belongs to the day in which it ends, so one ending exactly at 12500 counts for
        // day 1.
        const long day = std::stol(row.at("to")) / 12500;
        const int run = std::stoi(row.at("run"));
        // Counts are summed over the workers of a run, and the day's total beside them turns them
        // into shares. Unlike the colony counts, they add up over the periods of a day.
        shares[day][row.at("task")][run] += std::stod(row.at("count"));
        all[day][run] += std::stod(row.at("count"));
    }
    std::set<std::string> expected, got;
    // Collected before the rows of daily.csv are looked at, because the lookups with [] below add
    // entries to the maps, which would then count as expected.
    for (const auto& [kind, table] :
         {std::pair{"demography", &demography}, std::pair{"task_share", &shares}})
        for (const auto& [day, names] : *table)
            for (const auto& [name, runs] : names)
                expected.insert(std::to_string(day) + " " + kind + " " + name);
    const std::vector<Row> daily = rowsOf(folder() / "daily.csv");
    for (const Row& row : daily) {
        const std::string key = row.at("day") + " " + row.at("kind") + " " + row.at("name");
        got.insert(key);
        const long day = std::stol(row.at("day"));
        std::vector<double> values;
        if (row.at("kind") == "demography") {
            for (const auto& [run, value] : demography[day][row.at("name")])
                values.push_back(value);
        } else {
            // A task no worker did that day has no row in taskfreq.csv: 0.
            for (const auto& [run, total] : all[day])
                values.push_back(shares[day][row.at("name")][run] / total);
        }
        // The columns here have no prefix and the number of runs is called runs, so the row is
        // rebuilt under the names expectSpread looks for.
        expectSpread({{"n", row.at("runs")},
                      {"mean", row.at("mean")},
                      {"sd", row.at("sd")},
                      {"se", row.at("se")},
                      {"ci_low", row.at("ci_low")},
                      {"ci_high", row.at("ci_high")}},
                     "", values, key + " ");
    }
    // Every day, colony count and task the runs counted, and no other; the
    // tasks of a day that no worker did are there too, at a share of 0.
    for (const std::string& key : expected)
        EXPECT_TRUE(got.count(key)) << key;
    for (const std::string& key : got)
        EXPECT_TRUE(expected.count(key) || key.find(" task_share ") != std::string::npos) << key;
    EXPECT_EQ(demography.size(), 3u) << "days 0, 1 and 2";
    EXPECT_GE(shares.size(), 2u);
}

// The runs end at cycle 3000, before a task-frequency period is complete, while demography is
// recorded every 1000 cycles. Labour figures must then be empty, not 0, which would read as a
// colony without any division of labour.
TEST(LabourIndices, AreEmptyForARunWithoutATaskFrequencyPeriodAndForASeriesOfSuch) {
    ProgramDir dir;
    // The first period would end at cycle 5000.
    const Outcome outcome =
        runTool(dir, {"--seed", "6", "run", "exp/default/seed.exp", "--runs", "2", "--duration",
                      "3000", "--record", "demography=1000,taskfreq=5000", "--quiet"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const fs::path folder = dir.experiment("default");
    for (const Row& run : rowsOf(folder / "runs.csv")) {
        EXPECT_EQ(run.at("labour_workers"), "0");
        for (const char* index : {"dol", "dol_workers", "dol_both", "dol_no_idle"})
            EXPECT_EQ(run.at(index), "") << index;
    }
    const Row series = rowsOf(folder / "series.csv").at(0);
    for (const char* index : {"dol", "dol_no_idle"})
        EXPECT_EQ(series.at(index), "") << index;
    // The n of a measure counts the runs that have a value for it, so it is 0 for dol and 2 for
    // workers within the same row.
    EXPECT_EQ(series.at("dol_n"), "0");
    EXPECT_EQ(series.at("dol_mean"), "");
    EXPECT_EQ(series.at("workers_n"), "2");
}

} // namespace
} // namespace volmi::batch
