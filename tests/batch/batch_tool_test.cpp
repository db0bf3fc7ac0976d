// The command line: placements as typed, and the tool's exit status.
#include "batch/experiment/create_experiment.h"
#include "foundations/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

namespace volmi::batch {
namespace {

// Each text goes through parsePlacement; the fields are compared only for texts it accepts, so a
// refused text needs no expected values.
TEST(Placements, ReadAsTyped) {
    struct Case {
        const char* text;
        bool ok;
        std::string className = "";
        int count = 0;
        // Both stay 0 for a text without "@", as in "worker*40". They are long because 99999999999
        // does not fit a 32-bit int.
        long x = 0, y = 0;
    };
    // The count runs from 1 to 10000, and is 1 when no "*" is typed. A typed "0,3" is refused,
    // although leaving the place out gives 0,0.
    const Case cases[] = {
        {"queen@5,7", true, "queen", 1, 5, 7},
        {"worker*40", true, "worker", 40, 0, 0},
        {"LarvaAgent@3,3*6", true, "LarvaAgent", 6, 3, 3},
        // Far outside the nest, yet read whole: placing it says why it fails.
        {"worker@99999999999,1", true, "worker", 1, 99999999999, 1},
        {"worker*10000", true, "worker", 10000, 0, 0},
        {"worker*10001", false},
        {"worker*99999999999", false},
        {"worker@1,99999999999999999999", false},
        {"worker*0", false},
        {"egg@0,3", false},
        {"egg@3", false},
        {"../x", false},
    };
    for (const Case& c : cases) {
        Placement p;
        EXPECT_EQ(parsePlacement(c.text, p), c.ok) << c.text;
        // What a refused text leaves in p is not checked.
        if (!c.ok) continue;
        EXPECT_EQ(p.className, c.className) << c.text;
        EXPECT_EQ(p.count, c.count) << c.text;
        EXPECT_EQ(p.x, c.x) << c.text;
        EXPECT_EQ(p.y, c.y) << c.text;
        EXPECT_EQ(p.text, c.text);
    }
}

// The shell splits the arguments at spaces, so a path in them must hold none. Gives -1 when the
// shell did not exit normally, which matches no expected status.
int status(const std::string& arguments) {
    const int raw = std::system((std::string(VOLMI_BATCH_TOOL) + " " + arguments + " 2>/dev/null >/dev/null").c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(BatchTool, ExitStatusTellsUsageFromUnreadableInput) {
    test::TempDir dir;
    const std::string at = "--dir " + dir.path().string() + " ";
    // Exists and opens, but ends after two settings, so status 3 covers bad content as well as a
    // missing file.
    std::ofstream(dir.path() / "broken.exp", std::ios::binary) << "Height = 3\r\nWidth = 3\r\n";
    EXPECT_EQ(status(at + "run"), 2);                          // no file given
    EXPECT_EQ(status(at + "run x.exp --jobs 0"), 2);           // a value out of range
    EXPECT_EQ(status(at + "frobnicate"), 2);                   // no such command
    EXPECT_EQ(status(at + "run " + (dir.path() / "broken.exp").string()), 3);
    EXPECT_EQ(status(at + "run " + (dir.path() / "missing.exp").string()), 3);
    EXPECT_EQ(status("--help"), 0);
}

} // namespace
} // namespace volmi::batch
