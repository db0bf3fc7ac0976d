// Nest files and the nest section of situation files: written with and
// without comments, read back whatever the line breaks of the rows, and bad
// nests refused without touching the nest in memory.
#include "experiments/nest_file.h"
#include "experiments/platform.h"
#include "foundations/display.h"
#include "foundations/temp_dir.h"
#include "kernel/nest_layout.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace volmi {
namespace {

class FixedDate : public Platform {
public:
    Date today() override { return {2026, 7, 3}; }
};

// A place list as (column, row) pairs, in list order.
using Places = std::vector<std::pair<int, int>>;

// Everything a nest reading may change.
struct NestInMemory {
    int height, width;
    Tenvir codes;
    Places light, humid, food;

    static Places listed(const PlaceList& list) {
        Places places;
        for (int i = 1; i <= list.n; ++i)
            places.emplace_back(list.p[i].x, list.p[i].y);
        return places;
    }
    static NestInMemory now() {
        return {The_Display.envirHeight, The_Display.envirWidth, environ,
                listed(lightPlaces),     listed(humidPlaces),    listed(foodPlaces)};
    }
};

bool operator==(const NestInMemory& a, const NestInMemory& b) {
    return a.height == b.height && a.width == b.width && a.codes == b.codes && a.light == b.light &&
           a.humid == b.humid && a.food == b.food;
}

void PrintTo(const NestInMemory& nest, std::ostream* out) {
    *out << nest.height << " rows of " << nest.width << ":";
    for (int y = 1; y <= nest.height; ++y) {
        *out << " ";
        for (int x = 1; x <= nest.width; ++x)
            *out << nest.codes[x][y];
    }
    for (const Places* list : {&nest.light, &nest.humid, &nest.food}) {
        *out << " |";
        for (const auto& [x, y] : *list)
            *out << " " << x << "@" << y;
    }
}

const std::string fixtures = std::string(VOLMI_FIXTURES) + "/nests/";

class NestFile : public ::testing::Test {
protected:
    void SetUp() override { setPlatform(&date_); }
    void TearDown() override {
        setPlatform(nullptr);
        The_Display = savedDisplay_;
        environ = saved_.codes;
        lightPlaces = savedLight_;
        humidPlaces = savedHumid_;
        foodPlaces = savedFood_;
    }

    // Puts a nest given as rows of codes in memory, with empty place lists.
    static void setNest(const std::vector<std::string>& rows) {
        The_Display.envirHeight = static_cast<int>(rows.size());
        The_Display.envirWidth = static_cast<int>(rows[0].size());
        environ = {};
        for (int y = 1; y <= The_Display.envirHeight; ++y)
            for (int x = 1; x <= The_Display.envirWidth; ++x)
                environ[x][y] = rows[y - 1][x - 1] - '0';
        lightPlaces.n = humidPlaces.n = foodPlaces.n = 0;
    }
    static void addPlace(PlaceList& list, int x, int y) { list.p[++list.n] = {x, y}; }

    static std::string written(bool comment) {
        std::ostringstream out;
        fileOutNest(out, comment);
        return out.str();
    }
    static bool read(const std::string& text, std::string* error = nullptr,
                     std::string* nextLine = nullptr) {
        std::istringstream in(text);
        LineReader reader(in);
        std::string ignored;
        const bool ok = fileInNest(reader, "test.nst", error ? error : &ignored);
        if (nextLine)
            *nextLine = reader.next();
        return ok;
    }
    static bool readFixture(const std::string& name, std::string* error = nullptr) {
        return loadNestFile(fixtures + name, error);
    }

private:
    FixedDate date_;
    TDisplay savedDisplay_ = The_Display;
    NestInMemory saved_ = NestInMemory::now();
    PlaceList savedLight_ = lightPlaces, savedHumid_ = humidPlaces, savedFood_ = foodPlaces;
};

TEST_F(NestFile, IsWrittenLineForLineWithItsCommentsOrWithout) {
    setNest({"010", "000"});
    EXPECT_EQ(written(false),
              "Height = 2\r\nWidth = 3\r\nBEGIN NEST\r\n0 1 0 \r\n0 0 0 \r\nEND NEST\r\n");
    EXPECT_EQ(written(true),
              "/AUTHOR: \r\n"
              "/DATE: 3/7/2026\r\n"
              "/The first two numbers give the dimension of the nest.\r\n"
              "/First, its height:\r\n"
              "Height = 2\r\n"
              "/\r\n"
              "/Second, its width:\r\n"
              "Width = 3\r\n"
              "/\r\n"
              "/The nest is then depicted as follows, each place being labelled by a number:\r\n"
              "/\r\n"
              "/    \"1\" means the place is an obstacle\r\n"
              "/    \"2\" means that light comes from this place (number between 0 AND 20)\r\n"
              "/    \"3\" means that a gradient of humidity comes from this place ( \" )\r\n"
              "/    \"4\" means it is one of the places where to add food ( \" )\r\n"
              "\r\n"
              "BEGIN NEST\r\n"
              "0 1 0 \r\n"
              "0 0 0 \r\n"
              "END NEST\r\n");
}

TEST_F(NestFile, ANestFileIsReadInFileOrderAndLeftBeforeItsEndLine) {
    std::string error, next;
    std::ifstream file(fixtures + "chamber.nst", std::ios::binary);
    LineReader reader(file);
    ASSERT_TRUE(fileInNest(reader, "chamber.nst", &error)) << error;
    EXPECT_EQ(reader.next(), "END NEST");
    const NestInMemory chamber = NestInMemory::now();
    EXPECT_EQ(chamber.height, 5);
    EXPECT_EQ(chamber.width, 6);
    EXPECT_EQ(chamber.light, (Places{{5, 2}}));
    EXPECT_EQ(chamber.humid, (Places{{2, 3}}));
    EXPECT_EQ(chamber.food, (Places{{4, 4}, {5, 5}}));
    EXPECT_EQ(environ[3][3], 1);
    EXPECT_EQ(environ[4][3], 0);
    EXPECT_EQ(environ[6][5], 1);

    // The same codes broken anywhere across lines, after other headers.
    ASSERT_TRUE(readFixture("chamber_rows_broken.nst", &error)) << error;
    EXPECT_EQ(NestInMemory::now(), chamber);
}

TEST_F(NestFile, WrittenWithOrWithoutCommentsItReadsBackTheSame) {
    setNest({"02000", "01120", "00310", "40020"});
    for (point p : {point{2, 1}, point{4, 2}, point{4, 4}})
        addPlace(lightPlaces, p.x, p.y);
    addPlace(humidPlaces, 3, 3);
    addPlace(foodPlaces, 1, 4);
    const NestInMemory original = NestInMemory::now();
    const std::string withComments = written(true), without = written(false);

    setNest({"1"});
    std::string next;
    ASSERT_TRUE(read(withComments, nullptr, &next));
    EXPECT_EQ(next, "END NEST");
    EXPECT_EQ(NestInMemory::now(), original);

    // A situation file: its prolog lines, then the section without comments.
    setNest({"1"});
    ASSERT_TRUE(read("/Situation\r\n/DATE: 7/3/2026\r\n" + without, nullptr, &next));
    EXPECT_EQ(next, "END NEST");
    EXPECT_EQ(NestInMemory::now(), original);
}

TEST_F(NestFile, APlaceInTwoListsIsWrittenWithTheLaterListsCode) {
    setNest({"000", "000"});
    addPlace(lightPlaces, 2, 1);
    addPlace(foodPlaces, 2, 1);
    addPlace(humidPlaces, 3, 2);
    addPlace(foodPlaces, 3, 2);
    EXPECT_NE(written(false).find("0 4 0 \r\n0 0 4 \r\n"), std::string::npos);
    ASSERT_TRUE(read(written(false)));
    EXPECT_EQ(lightPlaces.n, 0);
    EXPECT_EQ(humidPlaces.n, 0);
    EXPECT_EQ(NestInMemory::now().food, (Places{{2, 1}, {3, 2}}));
}

TEST_F(NestFile, ASmallerNestLeavesTheCodesBeyondItAsTheyWere) {
    setNest(std::vector<std::string>(12, std::string(12, '1')));
    ASSERT_TRUE(read("Height = 2\r\nWidth = 2\r\nBEGIN NEST\r\n0 0 \r\n0 2 \r\nEND NEST\r\n"));
    EXPECT_EQ(environ[2][2], 2);
    EXPECT_EQ(environ[3][1], 1);
    EXPECT_EQ(environ[1][3], 1);
    EXPECT_EQ(environ[12][12], 1);
}

// A nest section of `height` x `width` followed by the given codes.
std::string section(const std::string& height, const std::string& width, const std::string& codes) {
    return "Height = " + height + "\r\nWidth = " + width + "\r\nBEGIN NEST\r\n" + codes;
}

std::string codes(int count, const std::string& code) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += code + " ";
    return text + "\r\nEND NEST\r\n";
}

struct BadNest {
    const char* what;
    std::string text;
    std::string problem;
};

TEST_F(NestFile, ABadNestIsRefusedWithItsProblemAndTheNestInMemoryKept) {
    const BadNest cases[] = {
        {"too many rows", section("31", "2", codes(62, "0")),
         "test.nst, line 1: a nest of 31 rows cannot be held: its height must be 1 to 30"},
        {"too many columns", section("2", "31", codes(62, "0")),
         "test.nst, line 2: a nest of 31 columns cannot be held: its width must be 1 to 30"},
        {"no rows", section("0", "3", "END NEST\r\n"),
         "test.nst, line 1: a nest of 0 rows cannot be held: its height must be 1 to 30"},
        {"an empty line for the width", "Height = 2\r\n\r\nWidth = 2\r\n",
         "test.nst, line 2: a nest of 0 columns cannot be held: its width must be 1 to 30"},
        {"a code above 4", section("1", "3", "0 7 0 \r\nEND NEST\r\n"),
         "test.nst, line 4: the place code \"7\" at column 2, row 1 is not 0 to 4"},
        {"a negative code", section("2", "1", "0 \r\n-1 \r\n"),
         "test.nst, line 5: the place code \"-1\" at column 1, row 2 is not 0 to 4"},
        {"a word among the codes", section("2", "2", "0 0 \r\nEND NEST\r\n"),
         "test.nst, line 5: the place code \"END\" at column 1, row 2 is not 0 to 4"},
        {"a huge code", section("1", "1", "99999999999\r\n"),
         "test.nst, line 4: the place code \"99999999999\" at column 1, row 1 is not 0 to 4"},
        {"21 light places", section("3", "7", codes(21, "2")),
         "test.nst, line 4: more than 20 light places"},
        {"21 humidity places", section("1", "21", codes(21, "3")),
         "test.nst, line 4: more than 20 humidity places"},
        {"21 feeding places", section("21", "1", codes(21, "4")),
         "test.nst, line 4: more than 20 feeding places"},
        {"ends before its height", "/only a comment\r\n",
         "test.nst: the file ends before the nest's height"},
        {"ends before its width", "Height = 3\r\n/\r\n",
         "test.nst: the file ends before the nest's width"},
        {"ends before BEGIN NEST", "Height = 3\r\nWidth = 3\r\n/\r\n",
         "test.nst: the file ends before \"BEGIN NEST\""},
        {"ends before all codes", section("2", "3", "0 0 0 \r\n0 0 "),
         "test.nst: the file ends before the place code at column 3, row 2"},
    };
    setNest({"0102", "0304"});
    addPlace(lightPlaces, 2, 1);
    addPlace(humidPlaces, 2, 2);
    addPlace(foodPlaces, 4, 2);
    const NestInMemory before = NestInMemory::now();
    for (const BadNest& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(read(c.text, &error));
        EXPECT_EQ(error, c.problem);
        EXPECT_EQ(NestInMemory::now(), before);
    }
}

TEST_F(NestFile, ASavedNestFileReplacesTheOldOneWhole) {
    test::TempDir dir;
    const auto path = dir.path() / "chamber.nst";
    test::writeFile(path, "an older nest\r\n");
    ASSERT_TRUE(readFixture("chamber.nst"));
    ASSERT_TRUE(saveNestFile(path));
    EXPECT_EQ(test::readFile(path), test::readFile(fixtures + "chamber.nst"));
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"chamber.nst"}));

    std::string error;
    EXPECT_FALSE(loadNestFile(dir.path() / "missing.nst", &error));
    EXPECT_EQ(error, (dir.path() / "missing.nst").string() + ": the file cannot be opened");
}

} // namespace
} // namespace volmi
