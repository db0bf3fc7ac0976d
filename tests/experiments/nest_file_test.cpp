// Nest files: the exact lines written, reading back what was written, rows
// broken anywhere, places standing in two lists, and the refusal of nests
// that the program cannot hold, which leaves the nest in memory untouched.
#include "experiments/situation/nest_file.h"

#include "experiments/manager/platform.h"
#include "foundations/display.h"
#include "foundations/temp_dir.h"
#include "kernel/grid_fixture.h"
#include "kernel/places/nest_layout.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace volmi {
namespace {

using kerneltest::SavedNest;
using test::readFile;
using test::TempDir;
using test::writeFile;

const std::filesystem::path nests = std::filesystem::path(VOLMI_FIXTURES) / "nests";
// An 8 by 6 nest of two chambers with a light, a humidity source and two
// feeding places, as the program writes it on 14/5/2025.
const std::filesystem::path twoChambers = nests / "two_chambers.nst";

// Answers a fixed date while it lives.
class FixedDate : public Platform {
public:
    // The platform in force is kept before this one takes its place, so several FixedDates can be
    // stacked. They must go in the reverse order of their making, as scoped objects do, or a
    // platform already destroyed would be set again.
    explicit FixedDate(Date date) : date_(date), previous_(&platform()) { setPlatform(this); }
    ~FixedDate() override { setPlatform(previous_); }
    Date today() override { return date_; }

private:
    Date date_;
    Platform* previous_;
};

using Points = std::vector<std::pair<int, int>>;

// Place lists count from 1: the entries are p[1] to p[n] and slot 0 is passed over. The order is
// kept, so comparing two results also compares the order in which the places were entered.
Points pointsOf(const PlaceList& list) {
    Points points;
    for (int i = 1; i <= list.n; ++i)
        points.emplace_back(list.p[i].x, list.p[i].y);
    return points;
}

void setList(PlaceList& list, const Points& points) {
    // Emptying the list sets n back to 0, so the pre-increment below puts the first point in p[1].
    // Nothing here checks the capacity: the points given must fit in the list.
    list = {};
    for (const auto& [x, y] : points)
        list.p[++list.n] = {x, y};
}

// Everything a nest section sets.
struct NestState {
    int height, width;
    Tenvir codes;
    Points light, humid, food;
    // Compares the whole code array, not just the height by width part in use. Two states are
    // equal only if the codes outside the nest match too, which is why the tests clear the nest
    // before reading it back.
    bool operator==(const NestState&) const = default;
};

NestState nestInMemory() {
    // The values follow the member order of NestState. The three lists have the same type, so
    // swapping two of them would still compile and would mix up light, humidity and food. The
    // codes are copied, so the state stays as it was when the globals change later.
    return {The_Display.envirHeight, The_Display.envirWidth, environ,
            pointsOf(lightPlaces),   pointsOf(humidPlaces),  pointsOf(foodPlaces)};
}

// Called before a nest is read back, so that a reader that sets nothing cannot pass on what the
// globals still hold.
void clearNest() {
    The_Display.envirHeight = The_Display.envirWidth = 0;
    environ = {};
    lightPlaces = humidPlaces = foodPlaces = {};
}

// Writing is not a pure read of the globals: fileOutNest also puts the places of the lists into
// environ, as APlaceInTwoListsIsWrittenWithTheLaterListsCode checks.
std::string written(bool comment) {
    std::ostringstream out;
    fileOutNest(out, comment);
    return out.str();
}

bool readText(const std::string& text, std::string* error = nullptr) {
    std::istringstream in(text);
    LineReader lines(in);
    return fileInNest(lines, "test.nst", error);
}

// The last line gets its line end too, as in a written nest section.
std::string crlfLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

class NestFile : public ::testing::Test {
protected:
    // Runs before each test, once the members below are constructed, so `saved` is in place before
    // the globals are cleared.
    void SetUp() override { clearNest(); }

    SavedNest saved;
    // The same day as in two_chambers.nst. The test that saves that nest again compares the files
    // byte for byte, so another date here would make it fail.
    FixedDate date{{2025, 5, 14}};
};

TEST_F(NestFile, WritesTheCommentLinesAndRowsExactly) {
    // 2 rows of 3 columns, a wall in the middle of the first row.
    The_Display.envirHeight = 2;
    The_Display.envirWidth = 3;
    // The column comes first: this is x = 2, y = 1, which shows as the second code of the first
    // row, "0 1 0 ".
    environ[2][1] = wallCode;
    // Stands in for the fixture's date until the test ends. With day 9 and month 2, the expected
    // "9/2/2031" shows that the day comes first and that neither is padded with a zero.
    FixedDate otherDay({2031, 2, 9});

    EXPECT_EQ(written(true),
              crlfLines({
                  "/AUTHOR: ",
                  "/DATE: 9/2/2031",
                  "/The first two numbers give the dimension of the nest.",
                  "/First, its height:",
                  "Height = 2",
                  "/",
                  "/Second, its width:",
                  "Width = 3",
                  "/",
                  "/The nest is then depicted as follows, each place being labelled by a number:",
                  "/",
                  "/    \"1\" means the place is an obstacle",
                  "/    \"2\" means that light comes from this place (number between 0 AND 20)",
                  "/    \"3\" means that a gradient of humidity comes from this place ( \" )",
                  "/    \"4\" means it is one of the places where to add food ( \" )",
                  "",
                  "BEGIN NEST",
                  "0 1 0 ",
                  "0 0 0 ",
                  "END NEST",
              }));
    // Without comments, the empty line before "BEGIN NEST" goes as well as the lines starting with
    // "/".
    EXPECT_EQ(written(false),
              crlfLines({"Height = 2", "Width = 3", "BEGIN NEST", "0 1 0 ", "0 0 0 ", "END NEST"}));
}

TEST_F(NestFile, ANestReadsBackTheSameWrittenWithOrWithoutComments) {
    std::string error;
    ASSERT_TRUE(loadNestFile(twoChambers, &error)) << error;
    EXPECT_EQ(The_Display.envirHeight, 6);
    EXPECT_EQ(The_Display.envirWidth, 8);
    EXPECT_EQ(environ[5][3], wallCode);
    EXPECT_EQ(environ[5][4], openCode);
    EXPECT_EQ(pointsOf(lightPlaces), (Points{{2, 2}}));
    EXPECT_EQ(pointsOf(humidPlaces), (Points{{7, 2}}));
    EXPECT_EQ(pointsOf(foodPlaces), (Points{{2, 5}, {7, 5}})); // in file order
    const NestState loaded = nestInMemory();

    for (bool comment : {true, false}) {
        SCOPED_TRACE(comment ? "with comments" : "without comments");
        // The text must be taken before the nest is cleared, or an empty nest would be written.
        const std::string text = written(comment);
        clearNest();
        ASSERT_TRUE(readText(text, &error)) << error;
        EXPECT_EQ(nestInMemory(), loaded);
    }

    // Saved again, the file is the very file read.
    TempDir dir;
    ASSERT_TRUE(saveNestFile(dir.path() / "again.nst"));
    EXPECT_EQ(readFile(dir.path() / "again.nst"), readFile(twoChambers));
    // The saved nest is the only entry, so saving leaves no helper file behind.
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"again.nst"}));
}

TEST_F(NestFile, RowsBrokenAnywhereAcrossLinesReadTheSame) {
    ASSERT_TRUE(loadNestFile(twoChambers, nullptr));
    const NestState loaded = nestInMemory();

    std::string allOnOneLine;
    // Rows are the outer loop although the array is indexed column first, because the file lists
    // the codes row by row. All 6 x 8 = 48 codes land on one line.
    for (int y = 1; y <= loaded.height; ++y)
        for (int x = 1; x <= loaded.width; ++x)
            allOnOneLine += std::to_string(loaded.codes[x][y]) + " ";
    TempDir dir;
    // These lines end in a bare "\n", so the test also needs the reader to accept files without
    // "\r".
    writeFile(dir.path() / "one_line.nst",
              "Height = 6\nWidth = 8\nBEGIN NEST\n" + allOnOneLine + "\nEND NEST\n");

    for (const auto& file : {nests / "two_chambers_rows_broken.nst", dir.path() / "one_line.nst"}) {
        SCOPED_TRACE(file.filename().string());
        clearNest();
        std::string error;
        ASSERT_TRUE(loadNestFile(file, &error)) << error;
        EXPECT_EQ(nestInMemory(), loaded);
    }
}

TEST_F(NestFile, APlaceInTwoListsIsWrittenWithTheLaterListsCode) {
    The_Display.envirHeight = 3;
    The_Display.envirWidth = 6;
    // Three places stand in two lists each: (2,3) in light and food, (6,1) in light and humidity,
    // (1,3) in humidity and food. Food wins over humidity and humidity over light, so they are
    // written as 4, 3 and 4. Only (5,2) keeps the light code 2.
    setList(lightPlaces, {{5, 2}, {2, 3}, {6, 1}});
    setList(humidPlaces, {{6, 1}, {1, 3}});
    setList(foodPlaces, {{2, 3}, {1, 3}});

    const std::string text = written(false);
    EXPECT_NE(text.find("\r\n0 0 0 0 2 0 \r\n4 4 0 0 0 0 \r\n"), std::string::npos) << text;
    EXPECT_EQ(environ[2][3], foodCode); // written back into the codes
    EXPECT_EQ(environ[6][1], humidityCode);

    clearNest();
    ASSERT_TRUE(readText(text));
    // Each place comes back only in the list whose code was written, so light keeps one of its
    // three places. Food returns as (1,3), (2,3), the order of the rows, not the order in which
    // the list was filled.
    EXPECT_EQ(pointsOf(lightPlaces), (Points{{5, 2}}));
    EXPECT_EQ(pointsOf(humidPlaces), (Points{{6, 1}}));
    EXPECT_EQ(pointsOf(foodPlaces), (Points{{1, 3}, {2, 3}}));
}

TEST_F(NestFile, CodesBeyondTheNestReadKeepTheirValues) {
    // Walls everywhere make an untouched place differ from the open ones read below. The last two
    // checks look one column and one row beyond the 10 by 10 nest.
    for (auto& column : environ)
        column.fill(wallCode);
    std::string rows;
    for (int y = 1; y <= 10; ++y)
        rows += "0 0 0 0 0 0 0 0 0 0 \r\n";
    ASSERT_TRUE(readText("Height = 10\r\nWidth = 10\r\nBEGIN NEST\r\n" + rows + "END NEST\r\n"));
    EXPECT_EQ(environ[10][10], openCode);
    EXPECT_EQ(environ[11][1], wallCode);
    EXPECT_EQ(environ[1][11], wallCode);
}

std::string nestText(const std::string& height, const std::string& width,
                     const std::string& codes) {
    return "Height = " + height + "\r\nWidth = " + width + "\r\nBEGIN NEST\r\n" + codes +
           "END NEST\r\n";
}

std::string repeated(const std::string& code, int times) {
    std::string codes;
    for (int i = 0; i < times; ++i)
        codes += code + " ";
    return codes + "\r\n";
}

TEST_F(NestFile, ANestTheProgramCannotHoldIsRefusedAndTheNestInMemoryStays) {
    struct Case {
        const char* what;
        std::string text;
        std::string problem; // the message after the file's name
    };
    const std::vector<Case> cases = {
        {"more than 30 rows", nestText("31", "3", repeated("0", 93)),
         ", line 1: the nest's height must be a whole number from 1 to 30, not \"31\""},
        {"more than 30 columns", nestText("3", "40", repeated("0", 120)),
         ", line 2: the nest's width must be a whole number from 1 to 30, not \"40\""},
        {"no rows", nestText("0", "3", ""),
         ", line 1: the nest's height must be a whole number from 1 to 30, not \"0\""},
        {"a negative width", nestText("2", "-3", ""),
         ", line 2: the nest's width must be a whole number from 1 to 30, not \"-3\""},
        {"an empty line for the width", "Height = 2\r\n\r\nWidth = 2\r\nBEGIN NEST\r\n",
         ", line 2: the nest's width must be a whole number from 1 to 30, not \"\""},
        {"a code above 4", nestText("2", "2", "0 0\r\n5 0\r\n"),
         ", line 5: place code \"5\" at column 1, row 2 is not one of 0 to 4"},
        {"a negative code", nestText("1", "2", "0 -1\r\n"),
         ", line 4: place code \"-1\" at column 2, row 1 is not one of 0 to 4"},
        {"a word for a code", nestText("1", "2", "0 x\r\n"),
         ", line 4: place code \"x\" at column 2, row 1 is not one of 0 to 4"},
        {"21 light places", nestText("1", "21", repeated("2", 21)),
         ", line 4: more than 20 light places (the next one at column 21, row 1)"},
        {"21 humidity places", nestText("1", "21", repeated("3", 21)),
         ", line 4: more than 20 humidity places (the next one at column 21, row 1)"},
        {"21 feeding places", nestText("3", "7", repeated("4", 7) + repeated("4", 14)),
         ", line 5: more than 20 feeding places (the next one at column 7, row 3)"},
        {"an empty file", "", ", line 1: the file ends before the nest's height"},
        {"the end before the width", "/A comment\r\nHeight = 3\r\n/Another\r\n",
         ", line 4: the file ends before the nest's width"},
        {"the end before \"BEGIN NEST\"", "Height = 3\r\nWidth = 3\r\n/\r\nBEGIN\r\n",
         ", line 5: the file ends before \"BEGIN NEST\""},
        {"the end before all codes",
         "Height = 3\r\nWidth = 3\r\nBEGIN NEST\r\n0 0 0\r\n0 0 0\r\n0 0",
         ", line 7: the file ends after 8 of the 9 place codes"},
        {"a row with a code too many", nestText("3", "3", "0 0 0\r\n0 0 0 1\r\n0 0 0\r\n"),
         ", line 5: more place codes than the nest's 3 rows of 3"},
        {"a code too many on the last row", nestText("2", "3", "0 0 0\r\n0 0 0 0\r\n"),
         ", line 5: more place codes than the nest's 2 rows of 3"},
        {"a code too many on one line", nestText("2", "2", "0 0 0 0 1\r\n"),
         ", line 4: more place codes than the nest's 2 rows of 2"},
        {"a line without end", "Height = 2\r\n" + std::string(70000, '0'),
         ", line 2: the line is longer than 65536 characters"},
        {"a line too long among the codes",
         nestText("2", "2", "0 0\r\n" + std::string(70000, ' ') + "0 0\r\n"),
         ", line 5: the line is longer than 65536 characters"},
        {"\"END NEST\" before all codes", nestText("3", "3", repeated("0", 6)),
         ", line 5: place code \"END\" at column 1, row 3 is not one of 0 to 4"},
    };
    // A real nest is loaded first. With an empty one, a reader that cleared the globals before
    // refusing a file would go unnoticed.
    ASSERT_TRUE(loadNestFile(twoChambers, nullptr));
    const NestState before = nestInMemory();
    TempDir dir;
    const std::filesystem::path file = dir.path() / "bad.nst";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(file, c.text);
        std::string error;
        EXPECT_FALSE(loadNestFile(file, &error));
        EXPECT_EQ(error, file.string() + c.problem);
        // Many cases fail only after the height, the width or some codes have been read, so the
        // reader may set the globals only once the whole nest is accepted.
        EXPECT_EQ(nestInMemory(), before);
    }
}

TEST_F(NestFile, AFileThatCannotBeReadIsReportedByName) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "folder.nst");
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {dir.path() / "missing.nst", ": the file cannot be opened"},
        {dir.path() / "folder.nst", ": this is a directory, not a file"},
    };
    for (const auto& [path, problem] : cases) {
        std::string error;
        EXPECT_FALSE(loadNestFile(path, &error));
        EXPECT_EQ(error, path.string() + problem);
        // SetUp left the width at 0, so 0 here means that nothing was set.
        EXPECT_EQ(The_Display.envirWidth, 0);
    }
}

TEST_F(NestFile, ReadingStopsBeforeTheEndOfTheSection) {
    // A situation file goes on after its nest section.
    std::istringstream in("/A prolog line\r\nHeight = 1\r\nWidth = 2\r\nBEGIN NEST\r\n0 1 \r\n"
                          "END NEST\r\nnext section\r\n");
    // The same reader serves the nest and what follows it. fileInNest leaves "END NEST" unread, so
    // the caller must take that line itself before going on to the next section.
    LineReader lines(in);
    ASSERT_TRUE(fileInNest(lines, "situation.exp", nullptr));
    EXPECT_EQ(lines.next(), "END NEST");
    EXPECT_EQ(environ[2][1], wallCode);
}

} // namespace
} // namespace volmi
