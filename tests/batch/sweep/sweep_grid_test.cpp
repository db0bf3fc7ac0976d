// Reading --set NAME=VALUES: lists, ranges whose values are the shortest
// texts of FROM + i * STEP, the refusals, and the grid they make.
#include "batch/sweep/sweep_grid.h"

#include <gtest/gtest.h>

namespace volmi::batch {
namespace {

using Values = std::vector<std::string>;

// The values are compared as texts, not as numbers, so a correct number with a tail of binary
// rounding still fails.
TEST(SweepValues, ListsAndRangesGiveTheirShortestTexts) {
    struct Case {
        const char* text;
        Values values;
    };
    // TO is an upper limit, not a promised value: 1:2:0.3 ends at 1.9 because the next step would
    // be 2.2. A negative step counts down, and FROM equal to TO gives a single value. Listed items
    // are rewritten as well, 0.010 to 0.01 and 1e3 to 1000.
    const Case cases[] = {
        {"0.01,0.02,0.05", {"0.01", "0.02", "0.05"}},
        {"5", {"5"}},
        {"0.010,1e3,-2", {"0.01", "1000", "-2"}},
        // 0.01 + 2 * 0.01 is 0.030000000000000002 in binary.
        {"0.01:0.05:0.01", {"0.01", "0.02", "0.03", "0.04", "0.05"}},
        // (1 - 0.1) / 0.1 is 8.999999999999998: TO still counts.
        {"0.1:1:0.1", {"0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1"}},
        {"1:2:0.3", {"1", "1.3", "1.6", "1.9"}},
        {"5:1:-2", {"5", "3", "1"}},
        {"2:2:1", {"2"}},
        {"0:3e-3:1e-3", {"0", "0.001", "0.002", "0.003"}},
        {"-0.2:0.2:0.2", {"-0.2", "0", "0.2"}},
        // Rounded to the decimals they are written with, however many.
        {"1e-20:5e-20:1e-20", {"1e-20", "2e-20", "3e-20", "4e-20", "5e-20"}},
        {"1e-320:3e-320:1e-320", {"1e-320", "2e-320", "3e-320"}},
    };
    for (const Case& c : cases) {
        std::string problem;
        const std::optional<Values> values = parseValues(c.text, problem);
        ASSERT_TRUE(values) << c.text << ": " << problem;
        EXPECT_EQ(*values, c.values) << c.text;
    }
}

TEST(SweepValues, RefusalsSayWhatIsWrong) {
    struct Case {
        const char* text;
        const char* problem;
    };
    // Blanks are not trimmed here, unlike in the cells of a design file, so " 0.2" is refused with
    // its blank quoted. Duplicates are found by value but reported as written: 1.0 after 1. The
    // last range would have 100001 values, over the limit of 10000.
    const Case cases[] = {
        {"", "no values"},
        {"1,,2", "empty item"},
        {"1,", "empty item"},
        {"0.1,x", "\"x\" is not a number"},
        {"0.1, 0.2", "\" 0.2\" is not a number"},
        {"1e400", "not a number"},
        {"nan", "not a number"},
        {"1,1.0", "1.0 is given twice"},
        {"0:1:0", "the step 0 does not lead from 0 to 1"},
        {"0:1:-0.1", "does not lead"},
        {"1:0:0.1", "does not lead"},
        {"0:1", "FROM:TO:STEP"},
        {"0:1:0.1:2", "FROM:TO:STEP"},
        {"0:a:1", "\"a\" is not a number"},
        {"0:1:0.00001", "more than 10000 values"},
    };
    for (const Case& c : cases) {
        std::string problem;
        EXPECT_FALSE(parseValues(c.text, problem)) << c.text;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.text << ": " << problem;
    }
}

// With 3 values by 2, point 4 has offset 3 from the first point: 3 / 2 = 1 picks the second
// voracity, 0.02, and 3 % 2 = 1 the second food value, 6.
TEST(SweepGrid, TheFirstNameVariesSlowestAndTheTableRecordsEveryPoint) {
    std::string problem;
    const std::optional<SweepGrid> grid =
        readGrid({"AntAgent.voracity=0.01:0.03:0.01", "Simulation.foodPerAgent=5,6"}, problem);
    ASSERT_TRUE(grid) << problem;
    ASSERT_EQ(grid->pointCount(), 6);
    const std::vector<SpeciesChange> fourth = grid->changesOf(4);
    ASSERT_EQ(fourth.size(), 2u);
    EXPECT_EQ(fourth[0].name, "AntAgent.voracity");
    EXPECT_EQ(fourth[0].value, "0.02");
    EXPECT_EQ(fourth[1].name, "Simulation.foodPerAgent");
    EXPECT_EQ(fourth[1].value, "6");
    EXPECT_EQ(grid->table(), "point,folder,AntAgent.voracity,Simulation.foodPerAgent\n"
                             "1,p001,0.01,5\n"
                             "2,p002,0.01,6\n"
                             "3,p003,0.02,5\n"
                             "4,p004,0.02,6\n"
                             "5,p005,0.03,5\n"
                             "6,p006,0.03,6\n");
    // Folder numbers are padded to three digits but not cut to them, so a fourth digit just makes
    // the name longer.
    EXPECT_EQ(pointFolder(1234), "p1234");
}

TEST(SweepGrid, RefusesWhatIsNotAGridOfAFewPoints) {
    struct Case {
        std::vector<std::string> settings;
        const char* problem;
    };
    // Each name of the fourth case stays well within the limit on values; it is their product, 100
    // * 101 = 10100, that goes over the limit on points. A bad value is reported with the name it
    // was set for in front.
    const Case cases[] = {
        {{"AntAgent.voracity"}, "does not read NAME=VALUES"},
        {{"=1,2"}, "does not read NAME=VALUES"},
        {{"AntAgent.voracity=1,2", "AntAgent.voracity=3"}, "AntAgent.voracity is given twice"},
        {{"A.a=1:100:1", "B.b=1:101:1"}, "more than 10000 points"},
        {{"A.a=1,b"}, "--set A.a: \"b\" is not a number"},
    };
    for (const Case& c : cases) {
        std::string problem;
        EXPECT_FALSE(readGrid(c.settings, problem)) << c.problem;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
}

// A single run uses the same NAME=VALUES syntax and the same rewriting of numbers, 0.050 to 0.05,
// and keeps the order of the settings. A list has no meaning for one run, so its refusal must
// point the user to the sweep command.
TEST(SweepGrid, RunTakesOneValuePerName) {
    std::vector<SpeciesChange> changes;
    std::string problem;
    ASSERT_TRUE(
        readChanges({"AntAgent.voracity=0.050", "AntAgent:egg.weight=2"}, changes, problem));
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].value, "0.05");
    EXPECT_EQ(changes[1].name, "AntAgent:egg.weight");
    EXPECT_FALSE(readChanges({"AntAgent.voracity=0.01,0.02"}, changes, problem));
    EXPECT_NE(problem.find("volmi-batch sweep"), std::string::npos) << problem;
}

} // namespace
} // namespace volmi::batch
