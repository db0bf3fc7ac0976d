/*
 * Tests reading text line by line, opening files with a reason on failure, and replacing a file as
 * a whole. The reader tests mostly run on string streams, so each table row gives the exact bytes,
 * line ends included. The opening and saving tests work in a TempDir of their own and look at the
 * directory afterwards, since a leftover temporary file would be a failure too.
 */
#include "foundations/text_file.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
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

// One CR before the LF, or at the end of the file, belongs to the line end; a second CR stays in
// the text. A last line without a line end still counts as a line, but nothing follows a final
// line end.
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
            // The number is that of the line just read, counted from 1.
            EXPECT_EQ(reader.lineNumber(), static_cast<int>(lines.size()));
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(line, "");
        EXPECT_TRUE(reader.atEnd());

        // A failed read must clear the caller's string, so an old line cannot be taken for a new
        // one, and must leave the line number as it was.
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

// The limit of 8 counts the text without its line end, so 8 characters plus CR LF still pass. With
// two CRs one remains as text, which makes 9 and stops the reading.
TEST(LineReader, StopsAtALineLongerThanItsLimitAndNamesIt) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines; // read before the reading stops
        bool stopped;
    };
    const std::vector<Case> cases = {
        {"12345678\r\nnext\r\n", {"12345678", "next"}, false},
        {"12345678", {"12345678"}, false},
        {"first\n123456789\nnever read\n", {"first"}, true},
        {"123456789\r\n", {}, true},
        {"first\n12345678\r\r\n", {"first"}, true},
        {std::string(100, '\0'), {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("file \"" + c.bytes + "\"");
        std::istringstream in(c.bytes);
        LineReader reader(in, 8);
        std::vector<std::string> lines;
        std::string line;
        while (reader.readLine(line))
            lines.push_back(line);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(reader.stoppedAtLongLine(), c.stopped);
        // The line that was too long is counted although it was not delivered, so the number
        // points at it.
        EXPECT_EQ(reader.lineNumber(), static_cast<int>(c.lines.size()) + (c.stopped ? 1 : 0));
        // After a stop the reader reports the end even if the stream holds more, so loops that
        // test atEnd finish.
        EXPECT_TRUE(reader.atEnd());
        EXPECT_FALSE(reader.readLine(line));
    }
    std::istringstream in("123456789");
    EXPECT_EQ(LineReader(in, 8).longLineProblem(), "the line is longer than 8 characters");
}

// The device gives zero bytes without end, so this test returns only if the reader gives up by
// itself. The 2 extra bytes allowed leave room for a line end after a line of full length.
TEST(LineReader, AFileWithoutLineEndsIsReadNoFurtherThanTheLimit) {
    std::ifstream zeros("/dev/zero", std::ios::binary);
    ASSERT_TRUE(zeros);
    LineReader reader(zeros);
    std::string line;
    EXPECT_FALSE(reader.readLine(line));
    EXPECT_TRUE(reader.stoppedAtLongLine());
    EXPECT_EQ(reader.lineNumber(), 1);
    EXPECT_LE(zeros.tellg(), static_cast<std::streamoff>(LineReader::defaultMaxLength + 2));
}

// A directory opens as a file on this system; reading it fails at once.
TEST(LineReader, ADirectoryOpenedAsAFileReadsAsAnEmptyFile) {
    test::TempDir dir;
    std::ifstream in(dir.path(), std::ios::binary);
    ASSERT_TRUE(in.is_open());
    LineReader reader(in);
    std::string line;
    // Asked before any read, so atEnd has to find out by itself that nothing can be read.
    EXPECT_TRUE(reader.atEnd());
    EXPECT_FALSE(reader.readLine(line));
    EXPECT_EQ(reader.lineNumber(), 0);
}

TEST(OpenForReading, SaysWhyAFileCannotBeRead) {
    test::TempDir dir;
    std::filesystem::create_directory(dir.path() / "folder");
    test::writeFile(dir.path() / "file", "text\r\n");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"file", ""},
        {"missing", "the file cannot be opened"},
        {"folder", "this is a directory, not a file"},
    };
    for (const auto& [name, expected] : cases) {
        std::ifstream in;
        std::string problem;
        // The answer is true just when no problem is expected, so the flag and the message cannot
        // disagree.
        EXPECT_EQ(openForReading(in, dir.path() / name, problem), expected.empty()) << name;
        EXPECT_EQ(problem, expected) << name;
    }
}

// Writes bare LF-free text through putLine, which adds CR LF to each line.
void writeNewContent(std::ostream& out) {
    putLine(out, "new");
    putLine(out, "content");
}

TEST(SaveAtomically, WritesTheWholeFileAndLeavesNoTemporary) {
    test::TempDir dir;
    const auto path = dir.path() / "seed.exp";
    ASSERT_TRUE(saveAtomically(path, writeNewContent));
    EXPECT_EQ(test::readFile(path), "new\r\ncontent\r\n");

    // The second round saves over an existing file, which must be replaced in full and not
    // appended to.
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
        // Some output goes out before the failure, so a save that wrote straight into the target
        // would already have damaged it.
        putLine(out, "partial");
        out.setstate(std::ios::badbit);
    };

    EXPECT_FALSE(saveAtomically(path, failingWriter));
    EXPECT_EQ(test::readFile(path), "old\r\n");
    EXPECT_EQ(dir.entries(), std::set<std::string>{"seed.exp"});
}

// The missing parent directory is not created on the way.
TEST(SaveAtomically, MissingDirectoryAnswersFalseAndCreatesNothing) {
    test::TempDir dir;
    EXPECT_FALSE(saveAtomically(dir.path() / "missing" / "seed.exp", writeNewContent));
    EXPECT_TRUE(dir.entries().empty());
}

} // namespace
} // namespace volmi
