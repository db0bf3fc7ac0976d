// Points of a sweep other than a grid: a design file as spreadsheets, pandas
// and R write one, and its refusals with their file and line; a Latin
// hypercube drawn again from its seed, one point in each stratum of each
// name; one name at a time from a base.
#include "batch/sweep/sweep_design.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

namespace volmi::batch {
namespace {

// Checks that points of a sweep given by a design file, a Latin hypercube or one-at-a-time
// variation become the expected SweepGrid, or are refused with a telling message. Design files are
// parsed from text held in memory, under the made-up name points.csv that the expected messages
// repeat. The sampling tests build their names with namesWith and look at the points through
// pointCount, changesOf and table. The remaining checks go through readSweepDesign, which picks
// the way from a DesignOptions. Refusals come back as an empty optional, with the reason in the
// problem string.
std::optional<SweepGrid> design(const std::string& text, std::string& problem) {
    std::istringstream in(text);
    return readDesign(in, "points.csv", problem);
}

// Whole tables are compared, so a case checks the order of the columns, the numbering of the
// points and the rewriting of the values at once: 0.0020 must come out as 0.002, and 1e-3 as
// 0.001.
TEST(DesignFile, ReadsWhatSpreadsheetsPandasAndRWrite) {
    struct Case {
        const char* text;
        const char* table; // sweep.csv of the design
    };
    // The third case shows that point and folder columns are not taken for names: the table has
    // them once, made anew. The last has no line end after its only point, which must still be
    // read.
    const Case cases[] = {
        {"AntAgent.voracity,AntAgent:egg.weight\n0.001,2\n0.0020,3\n",
         "point,folder,AntAgent.voracity,AntAgent:egg.weight\n1,p001,0.001,2\n2,p002,0.002,3\n"},
        // R's write.csv quotes its header; a spreadsheet adds CR LF and a
        // byte-order mark; blanks around cells and blank lines.
        {"\xEF\xBB\xBF\"AntAgent.voracity\",\"Simulation.foodPerAgent\"\r\n1e-3, 5\r\n\r\n2e-3 "
         ",6\r\n",
         "point,folder,AntAgent.voracity,Simulation.foodPerAgent\n1,p001,0.001,5\n2,p002,0.002,"
         "6\n"},
        // A sweep's sweep.csv makes its points again.
        {"point,folder,A.a\n1,p001,7\n2,p002,-0.5\n", "point,folder,A.a\n1,p001,7\n2,p002,-0.5\n"},
        {"A.a\n1", "point,folder,A.a\n1,p001,1\n"},
    };
    for (const Case& c : cases) {
        std::string problem;
        const std::optional<SweepGrid> grid = design(c.text, problem);
        // An assertion rather than an expectation, because the next line dereferences the grid.
        ASSERT_TRUE(grid) << c.text << ": " << problem;
        EXPECT_EQ(grid->table(), c.table) << c.text;
    }
}

TEST(DesignFile, RefusalsNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* problem;
    };
    // A comma at the end of a row opens another cell: "1," has the two cells its header asks for
    // and fails for the missing value, while "3" fails for the number of cells. Points are
    // compared by value, so 1.0,2 repeats 1,2.
    const Case cases[] = {
        {"", "points.csv: empty"},
        {"\n\n", "points.csv: empty"},
        {"A.a,B.b\n", "points.csv: no point after the header"},
        {"A.a,B.b\n1,2\n3\n", "points.csv:3: 1 cells where the header has 2"},
        {"A.a,B.b\n1,2\n3,4,5\n", "points.csv:3: 3 cells where the header has 2"},
        {"A.a,B.b\n1,2\n3,x\n", "points.csv:3: B.b: \"x\" is not a number"},
        {"A.a,B.b\n1,\n", "points.csv:2: B.b: no value"},
        {"A.a\n1e400\n", "points.csv:2: A.a: \"1e400\" is not a number"},
        {"A.a,A.a\n1,2\n", "points.csv:1: \"A.a\" is given twice"},
        {"A.a,,B.b\n1,2,3\n", "points.csv:1: column 2 has no name"},
        {"point,folder\n1,p001\n", "points.csv:1: the header names no species number"},
        {"A.a,B.b\n1,2\n\n3,4\n1.0,2\n", "points.csv:5: the point of points.csv:2 again"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that the message of an earlier case cannot satisfy the
        // search below.
        std::string problem;
        EXPECT_FALSE(design(c.text, problem)) << c.text;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.text << ": " << problem;
    }
}

// Makes one name per count, C.v0, C.v1 and so on. Name i holds the values from 100 * i upward:
// counts {3, 4} give 0, 1, 2 and 100 to 103. Counts of at most 100 keep the values of different
// names apart, so a value put under the wrong name is noticed.
std::vector<SweptName> namesWith(const std::vector<int>& counts) {
    std::vector<SweptName> names;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        SweptName swept{"C.v" + std::to_string(i), {}};
        for (int v = 0; v < counts[i]; ++v)
            swept.values.push_back(std::to_string(100 * i + v));
        names.push_back(swept);
    }
    return names;
}

// Works backwards from the drawn points: each value is looked up in its name's list, its index is
// turned into a stratum, and the strata met must be 0 to N - 1, once each. This is done for each
// name by itself, since a Latin hypercube promises nothing about combinations.
TEST(LatinHypercube, EachStratumOfEachNameHoldsExactlyOnePoint) {
    struct Case {
        std::vector<int> values; // of each name
        int points;
    };
    // No name has fewer values than there are points, as the draw requires. With {5, 5} and 5
    // points each stratum is a single value; with 7 values and 6 points the last stratum holds two
    // values, the others one.
    const Case cases[] = {{{10}, 3}, {{5, 5}, 5}, {{7, 30, 12}, 6}, {{2, 3}, 1}, {{100, 41}, 40}};
    for (const Case& c : cases) {
        const std::vector<SweptName> names = namesWith(c.values);
        for (std::uint64_t seed = 0; seed < 20; ++seed) {
            std::string problem;
            const std::optional<SweepGrid> grid = latinHypercube(names, c.points, seed, problem);
            ASSERT_TRUE(grid) << problem;
            ASSERT_EQ(grid->pointCount(), c.points);
            for (std::size_t i = 0; i < names.size(); ++i) {
                // Stratum s of K values holds the values s*K/N to (s+1)*K/N - 1.
                const std::size_t k = names[i].values.size(), n = c.points;
                std::multiset<std::size_t> strata;
                for (int point = 1; point <= c.points; ++point) {
                    const std::string value = grid->changesOf(point)[i].value;
                    // The values of a name are distinct, so the position found is the only one and
                    // can stand for the value.
                    const auto at =
                        std::find(names[i].values.begin(), names[i].values.end(), value);
                    ASSERT_NE(at, names[i].values.end()) << value;
                    const std::size_t index =
                        static_cast<std::size_t>(at - names[i].values.begin());
                    std::size_t s = 0;
                    // Climbs until the upper bound of stratum s lies above the index. For 10
                    // values and 3 points the bounds are 3, 6 and 10, so index 6 passes 3 and 6
                    // and lands in stratum 2. The last bound is k itself, which ends the loop
                    // before s reaches n. Multiplying before dividing matters: 10 / 3 taken first
                    // would put the bounds at 3, 6 and 9.
                    while ((s + 1) * k / n <= index)
                        ++s;
                    strata.insert(s);
                }
                std::multiset<std::size_t> each;
                for (std::size_t s = 0; s < n; ++s)
                    each.insert(s);
                EXPECT_EQ(strata, each) << "name " << i << ", seed " << seed;
            }
        }
    }
}

TEST(LatinHypercube, TheSameSeedDrawsTheSamePointsAndAnotherSeedOthers) {
    const std::vector<SweptName> names = namesWith({20, 20, 20});
    std::string problem;
    const std::string drawn = latinHypercube(names, 8, 42, problem)->table();
    EXPECT_EQ(latinHypercube(names, 8, 42, problem)->table(), drawn);
    // A set merges equal tables, so a size of 5 shows that the five seeds differ among themselves,
    // and a count of 0 that none repeats the draw of seed 42.
    std::set<std::string> others;
    for (std::uint64_t seed = 1; seed <= 5; ++seed)
        others.insert(latinHypercube(names, 8, seed, problem)->table());
    EXPECT_EQ(others.count(drawn), 0u);
    EXPECT_EQ(others.size(), 5u);
    // Through the options, as sweep reads them: --sample-seed or --seed.
    DesignOptions options;
    options.settings = {"A.a=1:20:1", "B.b=0.1:2:0.1"};
    options.sample = "lhs:4";
    options.sampleSeed = 7;
    const std::optional<SweepGrid> first = readSweepDesign(options, problem);
    ASSERT_TRUE(first) << problem;
    EXPECT_EQ(readSweepDesign(options, problem)->table(), first->table());
}

TEST(LatinHypercube, RefusesFewerValuesThanStrataAndAMissingSeed) {
    std::string problem;
    // C.v0 has enough values for 4 strata, so the message has to pick out the second name, C.v1.
    EXPECT_FALSE(latinHypercube(namesWith({10, 3}), 4, 1, problem));
    EXPECT_NE(problem.find("C.v1 has 3 values, fewer than the 4 strata"), std::string::npos)
        << problem;
    EXPECT_FALSE(latinHypercube(namesWith({10}), 0, 1, problem));
    DesignOptions options;
    options.settings = {"A.a=1:20:1"};
    options.sample = "lhs:4";
    EXPECT_FALSE(readSweepDesign(options, problem));
    EXPECT_NE(problem.find("--sample-seed"), std::string::npos) << problem;
    for (const char* sample : {"lhs", "lhs:", "lhs:x", "lhs:-2", "grid", "lhs:99999999999"}) {
        options.sample = sample;
        // The seed is given here so that the text of the sample is what gets refused. The message
        // about a missing seed would also contain "--sample", as the start of "--sample-seed".
        options.sampleSeed = 1;
        EXPECT_FALSE(readSweepDesign(options, problem)) << sample;
        EXPECT_NE(problem.find("--sample"), std::string::npos) << sample << ": " << problem;
    }
}

TEST(OneAtATime, VariesOneNameAtATimeFromTheMiddleValues) {
    const std::vector<SweptName> names = namesWith({3, 4, 1});
    const SweepGrid grid = oneAtATime(names);
    // The base: the middle of 3 values, the lower middle of 4, the only one.
    const std::vector<std::string> base = {"1", "101", "200"};
    std::vector<std::set<std::string>> taken(names.size());
    for (int point = 1; point <= grid.pointCount(); ++point) {
        const std::vector<SpeciesChange> changes = grid.changesOf(point);
        int moved = 0;
        for (std::size_t i = 0; i < names.size(); ++i) {
            // The comparison adds 1 for each name that is away from its base value.
            moved += changes[i].value != base[i];
            taken[i].insert(changes[i].value);
        }
        // Point 1 is the base itself; each later point differs from it in exactly one name.
        EXPECT_EQ(moved, point == 1 ? 0 : 1) << "point " << point;
    }
    // Every value of every name is reached, each other than the base once.
    EXPECT_EQ(grid.pointCount(), 1 + 2 + 3 + 0);
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(taken[i], std::set<std::string>(names[i].values.begin(), names[i].values.end()));
}

// Settings and a design file exclude each other, and so do a design file and a sample. A sample
// still needs settings to draw from, so "oat" alone gets the same message as no points at all.
TEST(SweepDesignOptions, OneWayOfGivingThePoints) {
    struct Case {
        std::vector<std::string> settings;
        const char* file;
        const char* sample;
        const char* problem;
    };
    const Case cases[] = {
        {{"A.a=1,2"}, "points.csv", "", "give one or the other"},
        {{}, "points.csv", "oat", "give one or the other"},
        {{}, "", "", "--set NAME=VALUES, or its points with --design"},
        {{}, "", "oat", "--set NAME=VALUES, or its points with --design"},
        {{"A.a=1,2", "A.a=3"}, "", "oat", "A.a is given twice"},
        {{}, "/no/such/points.csv", "", "/no/such/points.csv: cannot be read"},
    };
    for (const Case& c : cases) {
        DesignOptions options;
        options.settings = c.settings;
        options.designFile = c.file;
        options.sample = c.sample;
        std::string problem;
        EXPECT_FALSE(readSweepDesign(options, problem)) << c.problem;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
}

} // namespace
} // namespace volmi::batch
