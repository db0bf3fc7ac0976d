#include "experiments/situation/nest_file.h"

#include "experiments/manager/platform.h"
#include "foundations/display.h"
#include "foundations/text_utils.h"
#include "kernel/places/nest_layout.h"

#include <fstream>
#include <sstream>

namespace volmi {

namespace {

const std::string beginNest = "BEGIN NEST";
const std::string endNest = "END NEST";

void install(const NestSection& nest) {
    The_Display.envirHeight = nest.height;
    The_Display.envirWidth = nest.width;
    environ = nest.codes;
    lightPlaces = nest.light;
    humidPlaces = nest.humid;
    foodPlaces = nest.food;
}

// ---- Writing ----

void markPlaces(const PlaceList& list, int code) {
    for (int i = 1; i <= list.n; ++i)
        environ[list.p[i].x][list.p[i].y] = code;
}

void putDateLine(std::ostream& out) {
    const Date date = platform().today();
    putLine(out, "/DATE: " + Si(date.day) + "/" + Si(date.month) + "/" + Si(date.year));
}

void putLines(std::ostream& out, std::initializer_list<const char*> lines) {
    for (const char* line : lines)
        putLine(out, line);
}

// ---- Reading ----

// Reads a nest section line by line and code by code, stopping at the first
// fault with a message that names the file and the line. A nest the program
// cannot hold (more than 30 rows or columns, a code outside 0 to 4, more than
// 20 places of one kind) is refused rather than clipped, as is a file that
// ends before its last code or holds codes after it (a row with a code too
// many would shift every later place).
class NestReader {
public:
    NestReader(LineReader& in, const std::string& fileName) : in_(in), fileName_(fileName) {}

    bool read(NestSection& nest) {
        return readSize("height", nest.height) && readSize("width", nest.width) &&
               findBeginNest() && readCodes(nest);
    }

    const std::string& error() const { return error_; }

private:
    bool failAtLine(const std::string& problem) { return failAt(in_.lineNumber(), problem); }
    bool failAt(int line, const std::string& problem) {
        error_ = fileName_ + ", line " + Si(line) + ": " + problem;
        return false;
    }
    // The reading stopped before what was expected: at the end of the file,
    // or at a line too long to be one of a nest.
    bool failAtEnd(const std::string& problem) {
        if (in_.stoppedAtLongLine())
            return failAtLine(in_.longLineProblem());
        return failAt(in_.lineNumber() + 1, problem);
    }

    // The next line that is not a comment; false at the end of the file.
    bool nextHeaderLine(std::string& line) {
        while (in_.readLine(line))
            if (line.empty() || line[0] != '/')
                return true;
        return false;
    }

    // The header lines are known by their position: only their last word,
    // the number, is read. An empty line counts as a header line, and so
    // gives no size.
    bool readSize(const std::string& what, int& size) {
        std::string line;
        if (!nextHeaderLine(line))
            return failAtEnd("the file ends before the nest's " + what);
        const std::string word = lastWord(line);
        size = ivalue(word);
        if (size < 1 || size > TPlace::maxSide)
            return failAtLine("the nest's " + what + " must be a whole number from 1 to " +
                              Si(TPlace::maxSide) + ", not \"" + word + "\"");
        return true;
    }

    bool findBeginNest() {
        std::string line;
        while (in_.readLine(line))
            if (line == beginNest)
                return true;
        return failAtEnd("the file ends before \"" + beginNest + "\"");
    }

    // The codes are counted across line ends, so the line structure of the
    // rows does not matter.
    bool readCodes(NestSection& nest) {
        const int total = nest.width * nest.height;
        int count = 0;
        for (int y = 1; y <= nest.height; ++y)
            for (int x = 1; x <= nest.width; ++x, ++count) {
                std::string word;
                if (!nextWord(nest.width, word))
                    return failAtEnd("the file ends after " + Si(count) + " of the " + Si(total) +
                                     " place codes");
                int code = 0;
                if (!parseCode(word, code))
                    return failAtLine("place code \"" + word + "\" at column " + Si(x) + ", row " +
                                      Si(y) + " is not one of 0 to 4");
                nest.codes[x][y] = code;
                if (!listPlace(nest, code, {x, y}))
                    return false;
            }
        // The next line is left unread: it ends the section.
        std::string extra;
        if (!(words_ >> extra))
            return true;
        const int line = longRowLine_ != 0 ? longRowLine_ : in_.lineNumber();
        return failAt(line, "more place codes than the nest's " + Si(nest.height) + " rows of " +
                                Si(nest.width));
    }

    // The next code, across line ends. The first line that holds more codes
    // than a row is remembered: with rows one per line, a code too many lies
    // there.
    bool nextWord(int width, std::string& word) {
        while (!(words_ >> word)) {
            std::string line;
            if (!in_.readLine(line))
                return false;
            words_.clear();
            words_.str(line);
            lineCodes_ = 0;
        }
        if (++lineCodes_ > width && longRowLine_ == 0)
            longRowLine_ = in_.lineNumber();
        return true;
    }

    static bool parseCode(const std::string& word, int& code) {
        return parseWhole(word, code) && code >= openCode && code <= foodCode;
    }

    bool listPlace(NestSection& nest, int code, point where) {
        switch (code) {
        case lightCode:
            return append(nest.light, where, "light");
        case humidityCode:
            return append(nest.humid, where, "humidity");
        case foodCode:
            return append(nest.food, where, "feeding");
        default:
            return true;
        }
    }

    bool append(PlaceList& list, point where, const std::string& kind) {
        if (list.n == PlaceList::maxPlaces)
            return failAtLine("more than " + Si(PlaceList::maxPlaces) + " " + kind +
                              " places (the next one at column " + Si(where.x) + ", row " +
                              Si(where.y) + ")");
        list.p[++list.n] = where;
        return true;
    }

    LineReader& in_;
    const std::string& fileName_;
    std::istringstream words_;
    int lineCodes_ = 0;
    int longRowLine_ = 0;
    std::string error_;
};

} // namespace

void fileOutNest(std::ostream& out, bool comment) {
    if (comment) {
        putLine(out, "/AUTHOR: ");
        putDateLine(out);
        putLines(out,
                 {"/The first two numbers give the dimension of the nest.", "/First, its height:"});
    }
    putLine(out, "Height = " + Si(The_Display.envirHeight));
    if (comment)
        putLines(out, {"/", "/Second, its width:"});
    putLine(out, "Width = " + Si(The_Display.envirWidth));
    if (comment)
        putLines(out,
                 {"/",
                  "/The nest is then depicted as follows, each place being labelled by a number:",
                  "/", "/    \"1\" means the place is an obstacle",
                  "/    \"2\" means that light comes from this place (number between 0 AND 20)",
                  "/    \"3\" means that a gradient of humidity comes from this place ( \" )",
                  "/    \"4\" means it is one of the places where to add food ( \" )", ""});
    putLine(out, beginNest);
    // A place in two lists ends with the code of the later one.
    markPlaces(lightPlaces, lightCode);
    markPlaces(humidPlaces, humidityCode);
    markPlaces(foodPlaces, foodCode);
    for (int y = 1; y <= The_Display.envirHeight; ++y) {
        std::string row;
        for (int x = 1; x <= The_Display.envirWidth; ++x)
            row += Si(environ[x][y]) + " ";
        putLine(out, row);
    }
    putLine(out, endNest);
}

bool readNestSection(LineReader& in, const std::string& fileName, NestSection& nest,
                     std::string* error) {
    NestReader reader(in, fileName);
    if (reader.read(nest))
        return true;
    if (error)
        *error = reader.error();
    return false;
}

bool fileInNest(LineReader& in, const std::string& fileName, std::string* error) {
    // Read into a copy first, so that a refused file leaves the nest in
    // memory as it was; codes outside the nest read keep the values they had.
    NestSection nest;
    nest.codes = environ;
    if (!readNestSection(in, fileName, nest, error))
        return false;
    install(nest);
    return true;
}

bool saveNestFile(const std::filesystem::path& path) {
    return saveAtomically(path, [](std::ostream& out) { fileOutNest(out, true); });
}

bool loadNestFile(const std::filesystem::path& path, std::string* error) {
    std::ifstream file;
    std::string problem;
    if (!openForReading(file, path, problem)) {
        if (error)
            *error = path.string() + ": " + problem;
        return false;
    }
    LineReader in(file);
    return fileInNest(in, path.string(), error);
}

} // namespace volmi
