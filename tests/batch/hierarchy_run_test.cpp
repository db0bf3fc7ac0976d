// The hierarchy file of the bundled dominance experiment: five queens fight,
// every saving lists each of them, and the fecondation goes to the queen
// that the hierarchy file shows with the shortest laying interval.
#include "batch/series/run_series.h"
#include "experiments/situation/situation_state.h"
#include "foundations/temp_dir.h"
#include "foundations/trace.h"
#include "kernel/simulation.h"

#include "batch/program_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace volmi::batch {
namespace {

namespace fs = std::filesystem;

struct QueenLine {
    int index;
    long interval;
    bool fecondated;
};

// The records of a data file: fields of every line that is not a comment.
std::vector<std::vector<long>> recordsOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::vector<long>> records;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '/')
            continue;
        std::stringstream fields(line);
        std::vector<long> numbers;
        for (std::string field; std::getline(fields, field, ';');)
            numbers.push_back(std::stol(field));
        records.push_back(numbers);
    }
    return records;
}

class DominanceRun : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* sub : {"species", "nests", "private", "exp"})
            fs::copy(fs::path(VOLMI_DATA) / sub, dir.path() / sub, fs::copy_options::recursive);
        volmiDir = dir.path();
    }

    // Runs the bundled dominance experiment and answers, by time, the lines
    // of its hierarchy file.
    std::map<long, std::vector<QueenLine>> hierarchyOfRun(long cycles) {
        SeriesOptions options;
        options.situation = dir.path() / "private" / "dominanc.exp";
        options.name = "dom";
        options.seed = 5;
        options.runs = 1;
        options.duration = cycles;
        options.kinds = {{sv_demography, 1000}, {sv_hierarchy, 1000}};
        BatchError error;
        std::optional<SeriesPlan> plan = planSeries(options, error);
        EXPECT_TRUE(plan) << error.message;
        if (!plan || !runOne(*plan, 1, error, nullptr))
            ADD_FAILURE() << error.message;
        std::map<long, std::vector<QueenLine>> byTime;
        for (const std::vector<long>& f : recordsOf(experiment() / "hierarch.001")) {
            EXPECT_EQ(f.size(), 6u);
            if (f.size() == 6)
                byTime[f[0]].push_back({static_cast<int>(f[1]), f[2], f[4] == 1});
        }
        return byTime;
    }
    fs::path experiment() const { return dir.path() / "exp" / "dom"; }

    test::TempDir dir;
    testing::ProgramState programState; // put back when the test ends
};

TEST_F(DominanceRun, EverySavingListsEachQueenAndTheShortestIntervalIsFecondated) {
    const auto byTime = hierarchyOfRun(14000);
    const auto demography = recordsOf(experiment() / "demograp.001");
    ASSERT_EQ(demography.size(), 14u);
    ASSERT_EQ(byTime.size(), demography.size());
    for (const std::vector<long>& counts : demography) {
        SCOPED_TRACE(counts[0]);
        ASSERT_EQ(byTime.count(counts[0]), 1u);
        const std::vector<QueenLine>& queens = byTime.at(counts[0]);
        EXPECT_EQ(static_cast<long>(queens.size()), counts[1]) << "one line per queen";
        for (std::size_t i = 1; i < queens.size(); ++i)
            EXPECT_LT(queens[i - 1].index, queens[i].index);
    }
    // The fecondation runs at cycle 12000, after that cycle's saving, and
    // chooses the mature queen of the shortest laying interval.
    const std::vector<QueenLine>& atFecondation = byTime.at(12000);
    const QueenLine& alpha = *std::min_element(
        atFecondation.begin(), atFecondation.end(),
        [](const QueenLine& a, const QueenLine& b) { return a.interval < b.interval; });
    for (const auto& [time, queens] : byTime) {
        SCOPED_TRACE(time);
        std::vector<int> fecondated;
        for (const QueenLine& queen : queens)
            if (queen.fecondated)
                fecondated.push_back(queen.index);
        EXPECT_EQ(fecondated, time > 12000 ? std::vector<int>{alpha.index} : std::vector<int>{});
    }
}

} // namespace
} // namespace volmi::batch
