/*
 * Reads the recorded data files of an experiment and passes their contents, one record at a time,
 * to a callback. RecordLines supplies the lines and stores the first problem met with its line
 * number, fieldsOf splits them at ";", and Numbers converts the fields. Records are handed over as
 * they are read, so when a reader returns false its callback may already have received the earlier
 * ones. The starting demography is the exception: it fills one record from a situation file,
 * without a callback.
 */
#include "experiments/records/data_file_readers.h"

#include "foundations/text_file.h"

#include <charconv>
#include <fstream>
#include <optional>
#include <string_view>

namespace volmi {

std::string DataFileError::message() const {
    return file.string() + (line > 0 ? ", line " + std::to_string(line) : std::string()) + ": " +
           what;
}

// The error is written only on failure, so a caller must look at the result and not at the error.
bool openToRead(const std::filesystem::path& file, std::ifstream& in, DataFileError& error) {
    std::string problem;
    if (openForReading(in, file, problem))
        return true;
    error = {file, 0, problem};
    return false;
}

namespace {

namespace fs = std::filesystem;

// Nests are at most this many places wide and high.
constexpr long maxNestSide = 30;

// A task-frequency row holds one column per agent that ever lived: far
// longer lines than the default limit of the line reader.
constexpr std::size_t maxRecordLine = std::size_t{1} << 26;

// The lines of a data file, its comment lines (those beginning with "/")
// passed over, each numbered for messages.
class RecordLines {
public:
    RecordLines(const fs::path& file, DataFileError& error)
        : file_(file), error_(error), reader_(in_, maxRecordLine) {
        // Opening happens here and cannot be reported by a return value, so users of the class ask
        // opened() before reading.
        std::string problem;
        if (!openForReading(in_, file, problem))
            fail(problem, 0);
    }

    // Turns false after a later failure too, because fail() clears it.
    bool opened() const { return opened_; }

    // The next line that is not a comment; false at the end of the file, or
    // at a line too long (then failed() says so).
    bool next(std::string& line) {
        // An empty line is returned like any other, since it separates the records of the
        // task-frequency file.
        while (reader_.readLine(line))
            if (line.empty() || line[0] != '/')
                return true;
        // A false from readLine can mean a long line, a read error or the plain end of the file.
        // Only the first two are recorded as failures, so callers check failed() once their loop
        // ends.
        if (reader_.stoppedAtLongLine())
            fail(reader_.longLineProblem());
        else if (in_.bad())
            fail("the file cannot be read", 0);
        return false;
    }
    // The next line, comment or not; false at the end of the file.
    bool nextAny(std::string& line) { return reader_.readLine(line); }

    // Returns false so that a reader can report a problem and leave in one statement. The number
    // given is that of the last line read.
    bool fail(const std::string& what) { return fail(what, reader_.lineNumber()); }
    bool failed() const { return failed_; }

private:
    bool fail(const std::string& what, int line) {
        error_ = {file_, line, what};
        opened_ = false;
        failed_ = true;
        return false;
    }

    fs::path file_;
    DataFileError& error_;
    // Must stay declared before the reader, which is constructed on this stream.
    std::ifstream in_;
    LineReader reader_;
    bool opened_ = true;
    bool failed_ = false;
};

// The fields of a record line, separated by ";".
std::vector<std::string_view> fieldsOf(std::string_view line) {
    // The result has at least one field, so fields[0] exists even for an empty line. Empty fields
    // are kept: "a;;b" gives three and "a;" gives two. The views point into the line passed in and
    // are no longer valid once it changes.
    std::vector<std::string_view> fields;
    for (std::size_t at = 0;;) {
        const std::size_t end = line.find(';', at);
        fields.push_back(line.substr(at, end == std::string_view::npos ? end : end - at));
        if (end == std::string_view::npos)
            return fields;
        at = end + 1;
    }
}

// A whole number written alone in `text`, with an optional minus sign.
std::optional<long> wholeNumber(std::string_view text) {
    long value = 0;
    const char* end = text.data() + text.size();
    // Accepts the text only if the number uses all of it, so "12 " and "+5" are refused, as is a
    // number too large for a long.
    const auto [stop, problem] = std::from_chars(text.data(), end, value);
    if (text.empty() || problem != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

// Reads whole numbers from fields, failing on `lines` at the first that is
// not one.
class Numbers {
public:
    Numbers(RecordLines& lines, const char* what) : lines_(lines), what_(what) {}
    bool read(std::string_view field, long& value) {
        // The value is changed only on success. Otherwise what_ opens the message, as in: the
        // count "x" is not a whole number.
        const std::optional<long> number = wholeNumber(field);
        if (number) {
            value = *number;
            return true;
        }
        return lines_.fail(std::string(what_) + " \"" + std::string(field) +
                           "\" is not a whole number");
    }

private:
    RecordLines& lines_;
    const char* what_;
};

// The nest width that the position file's prolog gives: "... I = (Y-1) * W + X ...".
std::optional<long> widthInProlog(const std::string& line) {
    const std::string marker = "I = (Y-1) * ";
    const std::size_t at = line.find(marker);
    if (at == std::string::npos)
        return std::nullopt;
    // Takes the characters up to the next space: "I = (Y-1) * 20 + X" gives 20. Anything but a
    // whole number there counts as no width.
    const std::string_view rest = std::string_view(line).substr(at + marker.size());
    return wholeNumber(rest.substr(0, rest.find(' ')));
}

// "ant12" -> ("ant", 12); "dead5" -> ("", 5).
bool readColumn(std::string_view label, FrequencyColumn& column) {
    // Walks back over the digits at the end, so "ant12" splits after three characters. A label
    // without a type ("12"), without an index ("ant") or with index 0 is refused. A type whose own
    // name ended in a digit would have that digit read as part of the index.
    std::size_t digits = label.size();
    while (digits > 0 && label[digits - 1] >= '0' && label[digits - 1] <= '9')
        --digits;
    const std::optional<long> agent = wholeNumber(label.substr(digits));
    if (digits == 0 || !agent || *agent < 1)
        return false;
    column.agent = static_cast<int>(*agent);
    column.type = label.substr(0, digits) == "dead" ? "" : std::string(label.substr(0, digits));
    return true;
}

bool readPeriodLine(RecordLines& lines, const std::string& line, FrequencyPeriod& period) {
    const std::string from = "PERIOD FROM ", to = " TO ";
    const std::size_t toAt = line.find(to);
    // The quoted text is cut to 40 characters, because lines of this file can be very long.
    if (line.rfind(from, 0) != 0 || toAt == std::string::npos)
        return lines.fail("a record begins with \"PERIOD FROM XXX TO YYY\", not \"" +
                          line.substr(0, 40) + "\"");
    Numbers numbers(lines, "the period's cycle");
    // In "PERIOD FROM 100 TO 200" the first number starts after the 12 characters of the prefix
    // and ends at " TO " (position 15); the second starts at position 19.
    return numbers.read(std::string_view(line).substr(from.size(), toAt - from.size()),
                        period.from) &&
           numbers.read(std::string_view(line).substr(toAt + to.size()), period.to);
}

bool readHeaderLine(RecordLines& lines, const std::string& line, FrequencyPeriod& period) {
    const std::vector<std::string_view> fields = fieldsOf(line);
    if (fields[0] != "TASKS")
        return lines.fail("the line after the period begins with \"TASKS\"");
    // The first field is the word "TASKS", so field c describes column c - 1: "TASKS;ant1;dead2"
    // gives two columns.
    period.columns.resize(fields.size() - 1);
    for (std::size_t c = 1; c < fields.size(); ++c)
        if (!readColumn(fields[c], period.columns[c - 1]))
            return lines.fail("\"" + std::string(fields[c]) +
                              "\" is not an agent's column (a type and an index, or dead and "
                              "an index)");
    return true;
}

bool readCountLine(RecordLines& lines, const std::string& line, FrequencyPeriod& period) {
    const std::vector<std::string_view> fields = fieldsOf(line);
    // Each row must match the header's columns; the loop below relies on this when it stores into
    // counts[c - 1].
    if (fields.size() != period.columns.size() + 1)
        return lines.fail("the task row has " + std::to_string(fields.size() - 1) + " counts for " +
                          std::to_string(period.columns.size()) + " agents");
    if (fields[0].empty())
        return lines.fail("a task row begins with the task's name");
    // A name and a row of counts are added together, so that tasks[i] belongs to counts[i]. A
    // count that cannot be read leaves a partial row behind, but the caller then fails without
    // handing the period over.
    period.tasks.emplace_back(fields[0]);
    std::vector<long>& counts = period.counts.emplace_back(period.columns.size());
    Numbers numbers(lines, "the count");
    for (std::size_t c = 1; c < fields.size(); ++c)
        if (!numbers.read(fields[c], counts[c - 1]))
            return false;
    return true;
}

// Lines of whole numbers, `count` fields each.
template <class Take>
bool readNumberLines(const fs::path& file, std::size_t count, const char* what, Take take,
                     DataFileError& error) {
    // The values vector is reused for each line, so the callback must copy what it wants to keep.
    // An empty line has one field, so it is refused whenever more are expected.
    RecordLines lines(file, error);
    if (!lines.opened())
        return false;
    std::vector<long> values(count);
    Numbers numbers(lines, what);
    for (std::string line; lines.next(line);) {
        const std::vector<std::string_view> fields = fieldsOf(line);
        if (fields.size() != count)
            return lines.fail("a record holds " + std::to_string(count) +
                              " fields separated by "
                              "\";\", not " +
                              std::to_string(fields.size()));
        for (std::size_t i = 0; i < count; ++i)
            if (!numbers.read(fields[i], values[i]))
                return false;
        take(values);
    }
    // The loop also ends at a line too long or a read error, which must not pass for the end of
    // the file.
    return !lines.failed();
}

} // namespace

bool readDemographyFile(const fs::path& file,
                        const std::function<void(const DemographyRecord&)>& take,
                        DataFileError& error) {
    // The six values are handed over by position, so the order of the record's members has to
    // match the order of the fields in the file.
    return readNumberLines(
        file, 6, "the value",
        [&](const std::vector<long>& v) {
            take({v[0], v[1], v[2], v[3], v[4], v[5]});
        },
        error);
}

bool readHierarchyFile(const fs::path& file,
                       const std::function<void(const HierarchyRecord&)>& take,
                       DataFileError& error) {
    // Values go by position here as well; the second and fifth are narrowed to int.
    return readNumberLines(
        file, 6, "the value",
        [&](const std::vector<long>& v) {
            take({v[0], static_cast<int>(v[1]), v[2], v[3], static_cast<int>(v[4]), v[5]});
        },
        error);
}

bool readPositionRecords(const fs::path& file,
                         const std::function<void(const PositionRecord&)>& take,
                         DataFileError& error) {
    // Reads the nest width from the prolog, then turns each line into a cycle and one place per
    // agent. The record is reused between lines, so the callback must copy what it keeps.
    RecordLines lines(file, error);
    if (!lines.opened())
        return false;
    std::optional<long> width;
    std::string line;
    // The width is in the prolog, among the comment lines.
    while (!width && lines.nextAny(line) && (line.empty() || line[0] == '/'))
        width = widthInProlog(line);
    // The search stops at the first line that is not a comment and uses it up. No record is lost
    // by that, because without a width the read fails here. A width below 1 must also be refused,
    // since the codes are divided by it.
    if (!width || *width < 1)
        return lines.fail("the prolog does not give the nest's width (\"I = (Y-1) * W + X\")");
    if (*width > maxNestSide)
        return lines.fail("the prolog gives a nest " + std::to_string(*width) +
                          " wide; a nest is at most " + std::to_string(maxNestSide) + " wide");
    Numbers numbers(lines, "the position");
    PositionRecord record;
    for (; lines.next(line);) {
        const std::vector<std::string_view> fields = fieldsOf(line);
        if (!numbers.read(fields[0], record.cycle))
            return false;
        // Resets all places, so nothing remains from the line before. Field i belongs to agent i,
        // stored at places[i - 1].
        record.places.assign(fields.size() - 1, {});
        for (std::size_t i = 1; i < fields.size(); ++i) {
            long code = 0;
            if (!numbers.read(fields[i], code))
                return false;
            // The prolog gives no height, so the largest allowed one sets the limit: with a width
            // of 20, codes up to 600 pass.
            if (code < 0 || code > *width * maxNestSide)
                return lines.fail("the position " + std::to_string(code) + " lies outside a nest " +
                                  std::to_string(*width) + " wide");
            // Code 0 gives no place, and the entry keeps its default. For other codes, 40 in a
            // nest 20 wide gives 39 % 20 + 1 = 20 for x and 39 / 20 + 1 = 2 for y.
            if (code == 0)
                continue;
            // I = (y - 1) W + x with x from 1 to W: the last column gives a
            // multiple of W, so I - 1 is what divides into row and column.
            record.places[i - 1] = {static_cast<int>((code - 1) % *width + 1),
                                    static_cast<int>((code - 1) / *width + 1)};
        }
        take(record);
    }
    return !lines.failed();
}

bool readPositionFile(const fs::path& file, const std::function<void(const AgentPosition&)>& take,
                      DataFileError& error) {
    // Splits each record into one call per agent that has a place. Agents are numbered by column,
    // so those left out do not shift the numbers of the others.
    return readPositionRecords(
        file,
        [&](const PositionRecord& record) {
            for (std::size_t i = 0; i < record.places.size(); ++i)
                if (record.places[i].x > 0)
                    take({record.cycle, static_cast<int>(i + 1), record.places[i].x,
                          record.places[i].y});
        },
        error);
}

bool readTaskRecords(const fs::path& file, const std::function<void(const TaskRecord&)>& take,
                     DataFileError& error) {
    RecordLines lines(file, error);
    if (!lines.opened())
        return false;
    Numbers numbers(lines, "the time");
    TaskRecord record;
    for (std::string line; lines.next(line);) {
        const std::vector<std::string_view> fields = fieldsOf(line);
        if (!numbers.read(fields[0], record.cycle))
            return false;
        // The cycle is followed by one task per agent. A line with the cycle alone is accepted and
        // gives no tasks, whereas "100;" has one empty task and is refused below.
        record.tasks.assign(fields.begin() + 1, fields.end());
        for (std::size_t i = 0; i < record.tasks.size(); ++i)
            if (record.tasks[i].empty())
                return lines.fail("the task of agent " + std::to_string(i + 1) + " is empty");
        take(record);
    }
    return !lines.failed();
}

bool readCurrentTaskFile(const fs::path& file, const std::function<void(const AgentTask&)>& take,
                         DataFileError& error) {
    // Dead agents are passed over but still counted: "100;forage;dead;rest" reports agents 1 and
    // 3.
    return readTaskRecords(
        file,
        [&](const TaskRecord& record) {
            for (std::size_t i = 0; i < record.tasks.size(); ++i)
                if (record.tasks[i] != "dead")
                    take({record.cycle, static_cast<int>(i + 1), record.tasks[i]});
        },
        error);
}

bool readTaskFrequencyFile(const fs::path& file,
                           const std::function<void(const FrequencyPeriod&)>& take,
                           DataFileError& error) {
    RecordLines lines(file, error);
    if (!lines.opened())
        return false;
    // A record: an empty line, the period, the header, one row per task.
    FrequencyPeriod period;
    // Tells what the next line that is not empty must be: a period, its header or a task row. An
    // empty line closes the record in progress, and several in a row do no harm.
    enum { betweenRecords, header, rows } at = betweenRecords;
    for (std::string line; lines.next(line);) {
        if (line.empty()) {
            if (at == header)
                return lines.fail("a period without its \"TASKS\" line");
            // A period with a header but no task rows is handed over too, with its task list
            // empty.
            if (at == rows)
                take(period);
            at = betweenRecords;
            continue;
        }
        if (at == betweenRecords) {
            // Clears the columns, tasks and counts of the period before, since the row reader only
            // appends.
            period = {};
            if (!readPeriodLine(lines, line, period))
                return false;
            at = header;
        } else if (at == header) {
            if (!readHeaderLine(lines, line, period))
                return false;
            at = rows;
        } else if (!readCountLine(lines, line, period)) {
            return false;
        }
    }
    // Has to come before the last period is handed over; otherwise one cut short by a read problem
    // would be passed on as complete.
    if (lines.failed())
        return false;
    if (at == header)
        return lines.fail("the last period has no \"TASKS\" line");
    // No empty line need follow the last record, so it is handed over here.
    if (at == rows)
        take(period);
    return true;
}

bool readHistoryFile(const fs::path& file, const std::function<void(const HistoryRecord&)>& take,
                     DataFileError& error) {
    RecordLines lines(file, error);
    if (!lines.opened())
        return false;
    const std::string_view at = "At ", cycles = " cycles: ";
    HistoryRecord record;
    for (std::string line; lines.next(line);) {
        // The first " cycles: " ends the number, and a later one stays in the text. In "At 120
        // cycles: WHAT" it is found at position 6, the number is the three characters from
        // position 3, and the text starts at position 15.
        const std::size_t end = line.find(cycles);
        const std::optional<long> cycle =
            line.rfind(at, 0) == 0 && end != std::string::npos
                ? wholeNumber(std::string_view(line).substr(at.size(), end - at.size()))
                : std::nullopt;
        if (!cycle)
            return lines.fail("a line reads \"At CYCLE cycles: WHAT HAPPENED\"");
        record.cycle = *cycle;
        record.text = line.substr(end + cycles.size());
        take(record);
    }
    return !lines.failed();
}

// Finds two marker lines in a situation file and reads the numbers after them: the cycle, then
// five counts. The record is filled step by step, so after a failure it may be partly changed.
bool readStartingDemography(const fs::path& situation, DemographyRecord& start,
                            DataFileError& error) {
    RecordLines lines(situation, error);
    if (!lines.opened())
        return false;
    // "Time 0" under BEGIN GLOBAL VARS; "Queen(s): 1", ... under BEGIN NUMBER OF AGENTS.
    std::string line;
    auto lastNumber = [&](long& value) {
        if (!lines.next(line))
            return lines.fail("the situation ends before its number of agents");
        // Takes what follows the last space, so "Queen(s): 1" gives 1; a line without a space is
        // taken whole. The label is not checked.
        const std::optional<long> number = wholeNumber(line.substr(line.rfind(' ') + 1));
        if (!number)
            return lines.fail("\"" + line + "\" does not end with a whole number");
        value = *number;
        return true;
    };
    // Stops on the marker, leaving the line after it for lastNumber. If the marker is missing, the
    // file runs out here and lastNumber reports the failure.
    while (lines.next(line) && line != "BEGIN GLOBAL VARS") {
    }
    if (!lastNumber(start.cycle))
        return false;
    while (lines.next(line) && line != "BEGIN NUMBER OF AGENTS") {
    }
    // The labels are not compared, so this order must be the order of the lines in the file.
    for (long* count : {&start.queens, &start.workers, &start.cocoons, &start.larvae, &start.eggs})
        if (!lastNumber(*count))
            return false;
    return true;
}

} // namespace volmi
