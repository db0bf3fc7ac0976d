/*
 * Writes the nest in memory as text and reads such text back. The text gives the height, then the
 * width, then one code per place, row by row, between two marker lines. Writing first copies the
 * lists of light, humidity and food places into the global grid; reading rebuilds those lists from
 * the codes. A read fills a separate ReadNest, and the globals change only after the whole grid
 * has been accepted.
 */
#include "experiments/nest_file.h"

#include "experiments/platform.h"
#include "foundations/display.h"
#include "foundations/text_utils.h"
#include "kernel/nest_layout.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <initializer_list>
#include <system_error>

namespace volmi {

namespace {

// The reader compares whole lines with this marker, so changing it makes files already saved
// unreadable.
const std::string beginNest = "BEGIN NEST";
const std::string endNest = "END NEST";

// ---- Writing ----

// Every listed place gets the code of its list; a place in two lists ends
// with the code of the later one.
void writeBackPlaceLists() {
    // Places and coordinates both count from 1. The count is capped at the list's capacity, and a
    // point such as (0, 5) is skipped because it lies outside the grid.
    auto mark = [](const PlaceList& list, int code) {
        for (int i = 1; i <= std::min(list.n, PlaceList::maxPlaces); ++i) {
            const point& p = list.p[i];
            if (p.x >= 1 && p.x <= TPlace::maxSide && p.y >= 1 && p.y <= TPlace::maxSide)
                environ[p.x][p.y] = code;
        }
    };
    // The order decides what a shared place becomes: one listed for both light and food is written
    // as food, and reading the file back puts it in the food list only.
    mark(lightPlaces, lightCode);
    mark(humidPlaces, humidityCode);
    mark(foodPlaces, foodCode);
}

// Goes along x within each y, although the grid is indexed [x][y]; readCodes relies on the same
// order. The sides are capped at maxSide to keep the indexes within the grid. Each code is
// followed by a space, the last of a row included, which RowWords skips.
void writeRows(std::ostream& out) {
    const int width = std::min(The_Display.envirWidth, TPlace::maxSide);
    const int height = std::min(The_Display.envirHeight, TPlace::maxSide);
    for (int y = 1; y <= height; ++y) {
        std::string row;
        for (int x = 1; x <= width; ++x)
            row += Si(environ[x][y]) + " ";
        putLine(out, row);
    }
}

void writeLines(std::ostream& out, std::initializer_list<std::string> lines) {
    for (const std::string& line : lines)
        putLine(out, line);
}

// ---- Reading ----

// A nest read from a file, applied to memory only once it is complete.
struct ReadNest {
    int height = 0;
    int width = 0;
    Tenvir codes = environ; // codes outside the nest read keep their values
    PlaceList light, humid, food;
};

// The words of the rows, taken across line ends.
class RowWords {
public:
    explicit RowWords(LineReader& in) : in_(in) {}

    // The next word; false at the end of the file.
    bool next(std::string& word) {
        // The position is npos once the last word of a line is taken; the search then finds
        // nothing and the next line is read. The same happens on the first call, when the line is
        // still empty. Line ends therefore carry no meaning, and a row may be spread over several
        // lines.
        for (;;) {
            const std::size_t start = line_.find_first_not_of(" \t", position_);
            if (start != std::string::npos) {
                position_ = line_.find_first_of(" \t", start);
                word = line_.substr(start, position_ - start);
                return true;
            }
            if (!in_.readLine(line_))
                return false;
            position_ = 0;
        }
    }

private:
    LineReader& in_;
    std::string line_;
    std::size_t position_ = 0;
};

// Parses one nest in fixed order and stops at the first problem. It keeps references to the line
// reader and the file name, so both must outlive it. The error pointer may be null, in which case
// only the false result tells of the failure.
class NestReader {
public:
    NestReader(LineReader& in, const std::string& fileName, std::string* error)
        : in_(in), fileName_(fileName), error_(error) {}

    bool read(ReadNest& nest) {
        std::string line;
        // The same line variable passes through the steps: findBegin starts by testing the line
        // that gave the width.
        return readSide(line, "height", "rows", nest.height) &&
               readSide(line, "width", "columns", nest.width) && findBegin(line) && readCodes(nest);
    }

private:
    bool fail(const std::string& problem) {
        if (error_)
            *error_ = fileName_ + ", line " + Si(in_.lineNumber()) + ": " + problem;
        return false;
    }
    bool endsBefore(const std::string& what) {
        if (error_)
            *error_ = fileName_ + ": the file ends before " + what;
        return false;
    }

    // The number ending the next line that is not a comment.
    bool readSide(std::string& line, const std::string& side, const std::string& unit, int& value) {
        // Only lines beginning with "/" are passed over; an empty line is taken as the one holding
        // the number. The writer puts its empty line after the width, where findBegin skips it.
        do {
            if (!in_.readLine(line))
                return endsBefore("the nest's " + side);
        } while (!line.empty() && line[0] == '/');
        // Just the last word counts, so "Height = 12" gives 12 and the label is not checked.
        // Height must therefore come before width.
        value = ivalue(lastWord(line));
        if (value < 1 || value > TPlace::maxSide)
            return fail("a nest of " + Si(value) + " " + unit + " cannot be held: its " + side +
                        " must be 1 to " + Si(TPlace::maxSide));
        return true;
    }

    bool findBegin(std::string& line) {
        while (line != beginNest)
            if (!in_.readLine(line))
                return endsBefore("\"" + beginNest + "\"");
        return true;
    }

    bool readCodes(ReadNest& nest) {
        RowWords words(in_);
        std::string word;
        for (int y = 1; y <= nest.height; ++y)
            for (int x = 1; x <= nest.width; ++x) {
                const std::string where = " at column " + Si(x) + ", row " + Si(y);
                if (!words.next(word))
                    return endsBefore("the place code" + where);
                // The whole word must be a number: "3x" leaves end before the end of the word and
                // is refused, as are "-1" and "5".
                int code = -1;
                const auto [end, status] =
                    std::from_chars(word.data(), word.data() + word.size(), code);
                if (status != std::errc{} || end != word.data() + word.size() || code < 0 ||
                    code > foodCode)
                    return fail("the place code \"" + word + "\"" + where + " is not 0 to 4");
                nest.codes[x][y] = code;
                if (!listPlace(nest, code, {x, y}))
                    return false;
            }
        return true;
    }

    // Rebuilds the place lists from the codes. A code that is none of the three listed kinds needs
    // no entry and succeeds at once.
    bool listPlace(ReadNest& nest, int code, point p) {
        PlaceList* list = code == lightCode      ? &nest.light
                          : code == humidityCode ? &nest.humid
                          : code == foodCode     ? &nest.food
                                                 : nullptr;
        if (!list)
            return true;
        if (list->n == PlaceList::maxPlaces) {
            const char* kind = code == lightCode      ? "light"
                               : code == humidityCode ? "humidity"
                                                      : "feeding";
            return fail("more than " + Si(PlaceList::maxPlaces) + " " + kind + " places");
        }
        // The count is raised before storing, so the first place goes to p[1] and n is the index
        // of the last one used.
        list->p[++list->n] = p;
        return true;
    }

    LineReader& in_;
    const std::string& fileName_;
    std::string* error_;
};

} // namespace

// With comment false only the sizes, the markers and the rows are written. Comment lines begin
// with "/" so that readSide passes over them. Writing also changes memory, since the place lists
// are marked in the grid.
void fileOutNest(std::ostream& out, bool comment) {
    if (comment) {
        const Date today = platform().today();
        writeLines(
            out,
            {"/AUTHOR: ", "/DATE: " + Si(today.day) + "/" + Si(today.month) + "/" + Si(today.year),
             "/The first two numbers give the dimension of the nest.", "/First, its height:"});
    }
    putLine(out, "Height = " + Si(The_Display.envirHeight));
    if (comment)
        writeLines(out, {"/", "/Second, its width:"});
    putLine(out, "Width = " + Si(The_Display.envirWidth));
    if (comment)
        writeLines(out,
                   {"/",
                    "/The nest is then depicted as follows, each place being labelled by a number:",
                    "/", "/    \"1\" means the place is an obstacle",
                    "/    \"2\" means that light comes from this place (number between 0 AND 20)",
                    "/    \"3\" means that a gradient of humidity comes from this place ( \" )",
                    "/    \"4\" means it is one of the places where to add food ( \" )", ""});
    putLine(out, beginNest);
    // Must come before the rows, which print the grid and know nothing of the lists.
    writeBackPlaceLists();
    writeRows(out);
    putLine(out, endNest);
}

// The reader takes whole lines: it stops after the line that holds the last
// code, so that "END NEST" is the next line read.
bool fileInNest(LineReader& in, const std::string& fileName, std::string* error) {
    ReadNest nest;
    if (!NestReader(in, fileName, error).read(nest))
        return false;
    // Everything was accepted, so sizes, grid and lists are replaced together; they have to agree
    // with each other.
    The_Display.envirHeight = nest.height;
    The_Display.envirWidth = nest.width;
    environ = nest.codes;
    lightPlaces = nest.light;
    humidPlaces = nest.humid;
    foodPlaces = nest.food;
    return true;
}

bool saveNestFile(const std::filesystem::path& path) {
    return saveAtomically(path, [](std::ostream& out) { fileOutNest(out, true); });
}

// The error may be null. A file that cannot be opened is reported without a line number, and the
// nest in memory stays as it was.
bool loadNestFile(const std::filesystem::path& path, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        if (error)
            *error = path.string() + ": the file cannot be opened";
        return false;
    }
    LineReader in(file);
    return fileInNest(in, path.string(), error);
}

} // namespace volmi
