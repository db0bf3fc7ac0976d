/*
 * Checks a list of file paths, newest first, that is built from a kept list, changed by add and
 * remove, and handed back by toKeep for the next start. Paths count as equal when they name the
 * same file, whatever their spelling, and the list holds at most eight. Labels number the entries
 * from 1 and leave out the program directory.
 */
#include "shell/launch/recent_experiments.h"

#include <gtest/gtest.h>

namespace volmi {
namespace {

using Files = std::vector<std::string>;

TEST(RecentExperiments, KeepsEachFileOnceNewestFirstUpToItsCapacity) {
    const struct {
        const char* what;
        Files kept;
        Files added;
        Files expected;
    } cases[] = {
        {"a new file goes first", {"/p/a.exp", "/p/b.exp"}, {"/p/c.exp"},
         {"/p/c.exp", "/p/a.exp", "/p/b.exp"}},
        {"a file opened again moves first", {"/p/a.exp", "/p/b.exp", "/p/c.exp"}, {"/p/c.exp"},
         {"/p/c.exp", "/p/a.exp", "/p/b.exp"}},
        {"two spellings of one file are one entry", {"/p/a.exp"}, {"/p/x/../a.exp"},
         {"/p/a.exp"}},
        {"repeats and empty entries of the kept list go", {"/p/a.exp", "", "/p/./a.exp", "/p/b.exp"},
         {}, {"/p/a.exp", "/p/b.exp"}},
        {"the oldest falls off",
         {"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8"},
         {"/9"},
         {"/9", "/1", "/2", "/3", "/4", "/5", "/6", "/7"}},
        {"a kept list too long loses its oldest",
         {"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8", "/9"},
         {},
         {"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8"}},
    };
    for (const auto& c : cases) {
        RecentExperiments recent(c.kept);
        for (const std::string& file : c.added)
            recent.add(file);
        EXPECT_EQ(recent.toKeep(), c.expected) << c.what;
        // The constructor tidies the list it is given, so a list that is already tidy has to pass
        // through it unchanged.
        EXPECT_EQ(RecentExperiments(recent.toKeep()).toKeep(), c.expected)
            << c.what << ": kept and read again";
    }
}

TEST(RecentExperiments, RemovesAFileHoweverSpelt) {
    RecentExperiments recent({"/p/a.exp", "/p/b.exp"});
    recent.remove("/p/./a.exp");
    EXPECT_EQ(recent.toKeep(), Files{"/p/b.exp"});
    // Removing a file that the list does not hold leaves the list as it was.
    recent.remove("/p/none.exp");
    EXPECT_EQ(recent.toKeep(), Files{"/p/b.exp"});
}

TEST(RecentExperiments, LabelsNumberTheEntriesAndShortenThoseOfTheProgramDirectory) {
    Files kept;
    for (int i = 1; i <= 7; ++i)
        kept.push_back("/p/exp/e" + std::to_string(i) + "/seed.exp");
    kept.push_back("/elsewhere/run.exp");
    RecentExperiments recent(kept);
    // The seven numbered files and run.exp fill all eight places, so this addition pushes run.exp
    // out and moves e1 to index 1 and e7 to index 7.
    recent.add("/p/private/mature.exp");
    EXPECT_EQ(recent.label(0, "/p"), "&1  private/mature.exp");
    // A closing slash on the program directory makes no difference.
    EXPECT_EQ(recent.label(1, "/p/"), "&2  exp/e1/seed.exp");
    EXPECT_EQ(recent.label(7, "/p"), "&8  exp/e7/seed.exp");
    EXPECT_EQ(recent.files().size(), RecentExperiments::capacity);
    RecentExperiments outside({"/elsewhere/run.exp", "/pp/a.exp"});
    EXPECT_EQ(outside.label(0, "/p"), "&1  /elsewhere/run.exp");
    EXPECT_EQ(outside.label(1, "/p"), "&2  /pp/a.exp") << "a folder whose name begins alike";
}

} // namespace
} // namespace volmi
