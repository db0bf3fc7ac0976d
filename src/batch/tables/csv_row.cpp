/*
 * Writes rows of comma-separated values and reads them back. A CsvRow grows one string, each added
 * field first passing through separate(), which places the commas. In the other direction
 * readTableFile takes a file line by line, has splitCsvLine undo the quoting and hands the fields
 * to the caller's callback, whose first complaint ends the reading.
 */
#include "batch/tables/csv_row.h"

#include "foundations/text_file.h"
#include "foundations/text_utils.h"

#include <charconv>
#include <cstdio>

namespace volmi::batch {

namespace {

// A spreadsheet takes a cell that begins so for a formula (=HYPERLINK(...)),
// unless it is a number (-0.5).
bool readsAsFormula(std::string_view value) {
    return !value.empty() && std::string_view("=+-@").find(value.front()) != std::string_view::npos &&
           !realValue(std::string(value));
}

} // namespace

// A flag of its own is needed because a first field may be empty: empty() and then number(5) must
// give ",5", which a test for an empty `fields_` would turn into "5".
void CsvRow::separate() {
    if (started_)
        fields_ += ',';
    started_ = true;
}

void CsvRow::clear() {
    fields_.clear();
    started_ = false;
}

CsvRow& CsvRow::text(std::string_view value) {
    separate();
    const bool formula = readsAsFormula(value);
    if (!formula && value.find_first_of(",\"\r\n") == std::string_view::npos) {
        fields_ += value;
        return *this;
    }
    // An apostrophe before it, in quotes, makes spreadsheets take it as text.
    fields_ += formula ? "\"'" : "\"";
    for (char c : value) {
        // A quote inside a quoted field is doubled: a "b" is written as "a ""b""".
        if (c == '"')
            fields_ += '"';
        fields_ += c;
    }
    fields_ += '"';
    return *this;
}

CsvRow& CsvRow::number(long value) {
    separate();
    // The longest 64-bit number takes 20 characters with its sign, so the conversion has room.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    fields_.append(digits, end);
    return *this;
}

CsvRow& CsvRow::number(double value) {
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.6f", value);
    std::string shown = digits;
    // 2.500000 becomes 2.5, and 100.000000 becomes "100." and then 100: the decimal point stops
    // the erasing before the zeros of the whole part.
    shown.erase(shown.find_last_not_of('0') + 1);
    if (shown.back() == '.')
        shown.pop_back();
    // A tiny negative number such as -0.0000001 is rounded to -0.000000 and would be left as "-0".
    if (shown == "-0")
        shown = "0";
    // text() puts the comma, so separate() must not be called here as well.
    return text(shown);
}

CsvRow& CsvRow::empty() {
    separate();
    return *this;
}

std::string csvRowOf(const std::vector<std::string>& texts) {
    CsvRow row;
    for (const std::string& text : texts)
        row.text(text);
    return row.fields();
}

bool splitCsvLine(std::string_view line, std::vector<std::string>& fields) {
    // There is a field from the start, so an empty line gives one empty field and "a," gives two.
    fields.assign(1, std::string());
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        std::string& field = fields.back();
        // Tested before the closing quote, as a doubled quote inside a quoted field stands for one
        // quote and does not end it.
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            field += '"';
            ++i;
        } else if (c == '"') {
            // A quote opens a field or closes it before a comma or the end.
            const bool opens = !quoted && field.empty() && (i == 0 || line[i - 1] == ',');
            const bool closes = quoted && (i + 1 == line.size() || line[i + 1] == ',');
            if (!opens && !closes)
                return false;
            quoted = opens;
        } else if (c == ',' && !quoted) {
            fields.emplace_back();
        } else {
            field += c;
        }
    }
    return !quoted;
}

bool readTableFile(
    const std::filesystem::path& file,
    const std::function<std::string(int line, const std::vector<std::string>& fields)>& take,
    DataFileError& error) {
    std::ifstream in;
    if (!openToRead(file, in, error))
        return false;
    LineReader reader(in);
    std::vector<std::string> fields;
    for (std::string line; reader.readLine(line);) {
        if (line.empty() && reader.lineNumber() > 1)
            continue;
        // The callback sees no fields for such a line, so the error carries its own wording of
        // what a row should hold.
        if (!splitCsvLine(line, fields))
            fields.clear();
        const std::string wrong = take(reader.lineNumber(), fields);
        if (!wrong.empty()) {
            error = {file, reader.lineNumber(), wrong};
            return false;
        }
    }
    // An overlong line ends the loop just as the end of the file does; without this check a table
    // cut short would pass as whole.
    if (reader.stoppedAtLongLine()) {
        error = {file, reader.lineNumber(), reader.longLineProblem()};
        return false;
    }
    return true;
}

} // namespace volmi::batch
