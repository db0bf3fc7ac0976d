// Text that comes from files and folders is shown on the terminal with its
// control characters escaped, and a table cell that a spreadsheet would take
// for a formula is written so that it takes it as text.
#include "batch/tables/table_file.h"
#include "batch/batch_tool.h"

#include <gtest/gtest.h>

namespace volmi::batch {
namespace {

using namespace testing;

TEST(TableCells, ThatSpreadsheetsWouldTakeForFormulasAreWrittenAsText) {
    struct Case {
        const char* cell;
        const char* written;
    };
    const Case cases[] = {
        {"=HYPERLINK(\"http://x\",\"y\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
        {"+A1", "\"'+A1\""},
        {"-cmd", "\"'-cmd\""},
        {"@SUM(A1)", "\"'@SUM(A1)\""},
        {"-", "\"'-\""},
        {"=1,2", "\"'=1,2\""},
        // Numbers, and texts that only hold such a sign further on, stay.
        {"-0.5", "-0.5"},
        {"+3", "+3"},
        {"-2e-3", "-2e-3"},
        {"a=b", "a=b"},
        {"s42", "s42"},
        {"a,b", "\"a,b\""},
    };
    test::TempDir dir;
    const fs::path file = dir.path() / "cells.csv";
    TableFile table(file, {"cell"});
    for (const Case& c : cases) {
        table.text(c.cell);
        table.endRow();
    }
    std::string problem;
    ASSERT_TRUE(table.commit(problem)) << problem;
    std::string expected = "cell\n";
    for (const Case& c : cases)
        expected += std::string(c.written) + "\n";
    EXPECT_EQ(test::readFile(file), expected);
}

// An experiment folder whose name holds a terminal's control sequence and
// begins as a formula does.
TEST(FileText, ReachesTheTerminalEscapedAndTheTablesAsText) {
    ProgramDir dir;
    const std::string name = "@\x1b[2J";
    fs::copy(dir.experiment("default"), dir.experiment(name), fs::copy_options::recursive);
    const std::string seed = (dir.experiment(name) / "seed.exp").string();
    const Outcome ran =
        runTool(dir, {"--seed", "1", "run", seed, "--runs", "1", "--duration", "5", "--quiet"});
    ASSERT_EQ(ran.status, 0) << ran.err;
    const Outcome again = runTool(dir, {"--seed", "1", "run", seed, "--runs", "1"});
    EXPECT_EQ(again.status, 2);
    const Outcome summary = runTool(dir, {"summary", dir.experiment(name).string()});
    EXPECT_EQ(summary.status, 0) << summary.err;
    for (const Outcome* outcome : {&ran, &again, &summary}) {
        const std::string shown = outcome->out + outcome->err;
        EXPECT_EQ(shown.find('\x1b'), std::string::npos) << shown;
        EXPECT_NE(shown.find("@\\x1b[2J"), std::string::npos) << shown;
    }
    const std::string runs = test::readFile(dir.experiment(name) / "runs.csv");
    EXPECT_NE(runs.find("\n\"'@\x1b[2J\",,1,s"), std::string::npos) << runs;
}

} // namespace
} // namespace volmi::batch
