#include "foundations/trace.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

namespace volmi {
namespace {

class Trace : public ::testing::Test {
protected:
    // Sends the trace back to the test program's own directory afterwards;
    // that empties its trace, as a fresh start does.
    void TearDown() override { startTrace(previousDir_); }

    test::TempDir dir_;
    std::filesystem::path previousDir_ = volmiDir;
};

TEST_F(Trace, StartEmptiesTheTraceFileAndSetsTheProgramDirectory) {
    const auto file = dir_.path() / "debug.txt";
    test::writeFile(file, "left from an earlier run\r\n");
    startTrace(dir_.path());

    EXPECT_EQ(volmiDir, dir_.path());
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(test::readFile(file), "");
}

TEST_F(Trace, DebugAppendsEachLineInOrderWithCrLf) {
    startTrace(dir_.path());
    debug("first");
    debug("");
    debug("third line");

    EXPECT_EQ(test::readFile(dir_.path() / "debug.txt"), "first\r\n\r\nthird line\r\n");
}

} // namespace
} // namespace volmi
