#include "foundations/text_file.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace volmi {
namespace {

struct ReadCase {
    std::string bytes;
    std::vector<std::string> lines;
};

TEST(LineReader, ReadsCrLfAndLfLinesAndStopsAtTheEnd) {
    const std::vector<ReadCase> cases = {
        {"first\r\nsecond\r\n", {"first", "second"}},
        {"first\nsecond\nthird", {"first", "second", "third"}},
        {"crlf\r\nlf\nlast\r", {"crlf", "lf", "last"}},
        {"\r\n\n", {"", ""}},
        {"cr twice\r\r\n", {"cr twice\r"}},
        {"", {}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE("file \"" + c.bytes + "\"");
        std::istringstream in(c.bytes);
        LineReader reader(in);
        std::vector<std::string> lines;
        std::string line;
        while (reader.readLine(line)) {
            lines.push_back(line);
            EXPECT_EQ(reader.lineNumber(), static_cast<int>(lines.size()));
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(line, "");
        EXPECT_TRUE(reader.atEnd());

        line = "stale";
        EXPECT_FALSE(reader.readLine(line));
        EXPECT_EQ(line, "");
        EXPECT_EQ(reader.next(), "");
        EXPECT_EQ(reader.lineNumber(), static_cast<int>(c.lines.size()));
    }
}

TEST(LineReader, NextAnswersLinesInOrder) {
    std::istringstream in("BEGIN CLASSES\r\nname\r\n");
    LineReader reader(in);
    EXPECT_FALSE(reader.atEnd());
    EXPECT_EQ(reader.next(), "BEGIN CLASSES");
    EXPECT_EQ(reader.next(), "name");
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(reader.lineNumber(), 2);
}

void writeNewContent(std::ostream& out) {
    putLine(out, "new");
    putLine(out, "content");
}

TEST(SaveAtomically, WritesTheWholeFileAndLeavesNoTemporary) {
    test::TempDir dir;
    const auto path = dir.path() / "seed.exp";
    ASSERT_TRUE(saveAtomically(path, writeNewContent));
    EXPECT_EQ(test::readFile(path), "new\r\ncontent\r\n");

    test::writeFile(path, "old\r\n");
    ASSERT_TRUE(saveAtomically(path, writeNewContent));
    EXPECT_EQ(test::readFile(path), "new\r\ncontent\r\n");
    EXPECT_EQ(dir.entries(), std::set<std::string>{"seed.exp"});
}

TEST(SaveAtomically, FailedWriteAnswersFalseAndLeavesTheOldFileUntouched) {
    test::TempDir dir;
    const auto path = dir.path() / "seed.exp";
    test::writeFile(path, "old\r\n");
    // A writer whose stream fails half-way, as on a full disk.
    auto failingWriter = [](std::ostream& out) {
        putLine(out, "partial");
        out.setstate(std::ios::badbit);
    };

    EXPECT_FALSE(saveAtomically(path, failingWriter));
    EXPECT_EQ(test::readFile(path), "old\r\n");
    EXPECT_EQ(dir.entries(), std::set<std::string>{"seed.exp"});
}

TEST(SaveAtomically, MissingDirectoryAnswersFalseAndCreatesNothing) {
    test::TempDir dir;
    EXPECT_FALSE(saveAtomically(dir.path() / "missing" / "seed.exp", writeNewContent));
    EXPECT_TRUE(dir.entries().empty());
}

} // namespace
} // namespace volmi
