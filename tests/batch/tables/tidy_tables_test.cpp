// The tidy tables that a run leaves beside its data files: every record of
// every data file is in them, value for value, positions decoded to the
// column and row of their place, and nothing else is.
#include "batch/tables/table_file.h"
#include "batch/batch_tool.h"
#include "experiments/records/data_file_readers.h"
#include "foundations/data_records.h"

#include <gtest/gtest.h>

namespace volmi::batch {
namespace {

using namespace testing;

// Checks the comma-separated tables of a run against the raw data files that the same run wrote.
// For each test the fixture runs the tool on one experiment; the test then reads a table with
// tableOf, narrows it to one run with rowsOfRun, reads the matching data file with recordsOf and
// compares the two. Both sides are brought to the same strings in the same order first, so that a
// missing, extra or changed record shows as an inequality. The two plain tests at the end check
// the decoding of positions and the text of days on fixed inputs, without running the tool.
struct Table {
    std::vector<std::string> header;
    std::vector<std::map<std::string, std::string>> rows;
};

// Rows are keyed by column name, so the tests do not depend on the order of columns unless they
// compare the header itself. A file that cannot be opened gives a table without rows and no error
// here; the callers' size checks have to notice it.
Table tableOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    Table table;
    std::string line;
    std::getline(in, line);
    table.header = fieldsOf(line);
    while (std::getline(in, line)) {
        std::vector<std::string> fields = fieldsOf(line);
        // A comma at the end of a line means an empty last field, which fieldsOf is expected to
        // leave out: "1,2," has to count as three fields.
        if (!line.empty() && line.back() == ',')
            fields.emplace_back();
        EXPECT_EQ(fields.size(), table.header.size()) << file << ": " << line;
        auto& row = table.rows.emplace_back();
        // Bounded by both sizes, because the check above reports a mismatch and goes on. A short
        // row lacks its last columns, and at() on one of them throws.
        for (std::size_t i = 0; i < fields.size() && i < table.header.size(); ++i)
            row[table.header[i]] = fields[i];
    }
    return table;
}

using test::recordsOf;

// The rows of a table that belong to a run.
std::vector<std::map<std::string, std::string>> rowsOfRun(const Table& table, int run) {
    // Keeps the order of the table, on which the tests rely when they compare row i with record i.
    std::vector<std::map<std::string, std::string>> rows;
    for (const auto& row : table.rows)
        if (row.at("run") == std::to_string(run))
            rows.push_back(row);
    return rows;
}

// The name serves as folder of the experiment and as suffix of the test's name, so it has to be
// made of characters that GoogleTest accepts there. The duration is text because it goes straight
// to the command line.
struct Experiment {
    const char* file;
    const char* name;
    const char* duration;
};

// GoogleTest finds this by its name and uses it to show the parameter; without it a failure would
// print the raw bytes of the struct.
void PrintTo(const Experiment& e, std::ostream* out) {
    *out << e.file;
}

class TidyTables : public ::testing::TestWithParam<Experiment> {
protected:
    // More than one, so that the rows of different runs have to be told apart.
    static constexpr int runs = 2;
    void SetUp() override {
        const Outcome outcome =
            runTool(dir, {"--seed", "3", "run", std::string("private/") + GetParam().file, "--name",
                          GetParam().name, "--runs", std::to_string(runs), "--duration",
                          GetParam().duration, "--record",
                          "demography=1000,position=50,currtask=100,taskfreq=1000,hierarchy=1000,"
                          "history=1"});
        // A fatal failure in SetUp keeps the test body from running, so no test reads the tables
        // of a failed run.
        ASSERT_EQ(outcome.status, 0) << outcome.err;
    }
    fs::path folder() const { return dir.experiment(GetParam().name); }
    // The prefix brings its own dot: "position." and run 2 give "position.002". The fixed "00"
    // makes three digits for runs 1 to 9 only.
    fs::path dataFile(const char* prefix, int run) const {
        return folder() / (prefix + std::string("00") + std::to_string(run));
    }

    ProgramDir dir;
};

TEST_P(TidyTables, HoldEveryDemographyAndHierarchyRecordAndTheStartingColony) {
    const Table demography = tableOf(folder() / "demography.csv");
    const Table hierarchy = tableOf(folder() / "hierarchy.csv");
    EXPECT_EQ(demography.header,
              (std::vector<std::string>{"run", "cycle", "day", "queens", "workers", "cocoons",
                                        "larvae", "eggs"}));
    const std::string seed = test::readFile(folder() / "seed.exp");
    // The number of queens is the text between the label, 10 characters long, and the carriage
    // return that ends its line.
    const std::string queensAtStart =
        seed.substr(seed.find("Queen(s): ") + 10,
                    seed.find('\r', seed.find("Queen(s): ")) - seed.find("Queen(s): ") - 10);
    for (int run = 1; run <= runs; ++run) {
        const auto records = recordsOf(dataFile("demograp.", run));
        const auto rows = rowsOfRun(demography, run);
        // One row more than the file has records: the starting colony at cycle 0, which is in the
        // table only. Record i therefore stands in row i + 1.
        ASSERT_EQ(rows.size(), records.size() + 1);
        EXPECT_EQ(rows[0].at("cycle"), "0");
        EXPECT_EQ(rows[0].at("queens"), queensAtStart);
        for (std::size_t i = 0; i < records.size(); ++i) {
            const auto& row = rows[i + 1];
            const std::vector<std::string> values = {row.at("cycle"),   row.at("queens"),
                                                     row.at("workers"), row.at("cocoons"),
                                                     row.at("larvae"),  row.at("eggs")};
            EXPECT_EQ(values, records[i]);
            // A day has 12500 cycles, so a record of cycle 1000 belongs to day 0.08. The data file
            // has no such column, hence the separate check.
            EXPECT_DOUBLE_EQ(std::stod(row.at("day")), std::stod(records[i][0]) / 12500);
        }
        const auto queens = recordsOf(dataFile("hierarch.", run));
        const auto queenRows = rowsOfRun(hierarchy, run);
        // No starting row here: rows and records match one to one.
        ASSERT_EQ(queenRows.size(), queens.size());
        for (std::size_t i = 0; i < queens.size(); ++i) {
            const auto& r = queenRows[i];
            EXPECT_EQ((std::vector<std::string>{r.at("time"), r.at("index"),
                                                r.at("laying_interval"), r.at("ovarian_state"),
                                                r.at("fecondated"), r.at("lineage")}),
                      queens[i]);
        }
    }
}

TEST_P(TidyTables, HoldEveryPositionOfAnAgentOnAPlaceAndEveryTaskOfALivingAgent) {
    const Table positions = tableOf(folder() / "positions.csv");
    const Table tasks = tableOf(folder() / "tasks.csv");
    const long width = 30; // the bundled nests
    for (int run = 1; run <= runs; ++run) {
        // Each entry is "cycle agent value". Comparing whole vectors also catches a wrong order
        // and a row written twice.
        std::vector<std::string> expected, got;
        // Field 0 is the cycle and field n belongs to agent n. A "0" is no place, and the table
        // must have no row for it.
        for (const auto& record : recordsOf(dataFile("position.", run)))
            for (std::size_t agent = 1; agent < record.size(); ++agent)
                if (record[agent] != "0")
                    expected.push_back(record[0] + " " + std::to_string(agent) + " " +
                                       record[agent]);
        for (const auto& row : rowsOfRun(positions, run)) {
            const long x = std::stol(row.at("x")), y = std::stol(row.at("y"));
            // Needed beside the comparison of codes: column 35 of row 1 would give the same code,
            // 35, as column 5 of row 2.
            EXPECT_TRUE(x >= 1 && x <= width && y >= 1 && y <= 30) << x << "," << y;
            got.push_back(row.at("cycle") + " " + row.at("agent") + " " +
                          std::to_string((y - 1) * width + x));
            EXPECT_TRUE(row.at("type") == "ant" || row.at("type") == "queen") << row.at("type");
        }
        EXPECT_EQ(got, expected);
        // Two empty lists would be equal too.
        EXPECT_FALSE(got.empty());

        expected.clear();
        got.clear();
        for (const auto& record : recordsOf(dataFile("currTask.", run)))
            for (std::size_t agent = 1; agent < record.size(); ++agent)
                if (record[agent] != "dead")
                    expected.push_back(record[0] + " " + std::to_string(agent) + " " +
                                       record[agent]);
        for (const auto& row : rowsOfRun(tasks, run))
            got.push_back(row.at("cycle") + " " + row.at("agent") + " " + row.at("task"));
        EXPECT_EQ(got, expected);
    }
}

TEST_P(TidyTables, HoldEveryCountAboveZeroOfTheTaskFrequenciesAndEveryHistoryLine) {
    const Table frequencies = tableOf(folder() / "taskfreq.csv");
    const Table history = tableOf(folder() / "history.csv");
    for (int run = 1; run <= runs; ++run) {
        std::vector<std::string> expected, got;
        std::string period;
        std::vector<std::string> columns;
        for (const auto& record : recordsOf(dataFile("taskfreq.", run))) {
            // "PERIOD FROM 0 TO 1000" becomes "0 1000": the number starts after 12 characters, and
            // " TO " takes 4. The period holds for the lines below it until the next such line.
            if (record[0].rfind("PERIOD FROM ", 0) == 0) {
                const std::size_t to = record[0].find(" TO ");
                period = record[0].substr(12, to - 12) + ' ' + record[0].substr(to + 4);
            } else if (record[0] == "TASKS") {
                columns = record;
            } else {
                // Each further line is a task: its name comes first, then one count for each
                // heading of the last TASKS line.
                for (std::size_t c = 1; c < record.size(); ++c)
                    if (record[c] != "0")
                        expected.push_back(period + " " + columns[c] + " " + record[0] + " " +
                                           record[c]);
            }
        }
        for (const auto& row : rowsOfRun(frequencies, run)) {
            // Type and agent are joined without a space to match the heading of the agent's column
            // in the file.
            got.push_back(row.at("from") + " " + row.at("to") + " " + row.at("type") +
                          row.at("agent") + " " + row.at("task") + " " + row.at("count"));
        }
        // The table lists a period agent by agent, the file task by task.
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(got, expected);
        EXPECT_FALSE(got.empty());

        const auto lines = recordsOf(dataFile("history.", run));
        const auto rows = rowsOfRun(history, run);
        ASSERT_EQ(rows.size(), lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ("At " + rows[i].at("cycle") + " cycles: " + rows[i].at("event"), lines[i][0]);
            // The event is checked against its own parts as well, so agent and kind must agree
            // with the sentence they were taken from.
            EXPECT_EQ(rows[i].at("event"),
                      "an agent " + rows[i].at("agent") + " is " + rows[i].at("kind") + ".");
        }
    }
}

TEST_P(TidyTables, SayOfEachRunWhatItsManifestRowSays) {
    const Table runsTable = tableOf(folder() / "runs.csv");
    const auto manifest = manifestOf(folder());
    ASSERT_EQ(runsTable.rows.size(), manifest.size());
    for (const auto& row : runsTable.rows) {
        const auto& expected = manifest.at(std::stoi(row.at("run")));
        // Goes by the manifest's columns: each must be in the table under the same name, while the
        // table may have more.
        for (const auto& [column, value] : expected)
            EXPECT_EQ(row.at(column), value) << column;
        EXPECT_EQ(row.at("experiment"), GetParam().name);
        EXPECT_EQ(row.at("point"), "");
        EXPECT_EQ(row.at("seed").substr(0, 1), "s");
    }
    const Table series = tableOf(folder() / "series.csv");
    // One row stands for the whole series, whatever its number of runs. Its seed is the 3 given to
    // the tool in SetUp.
    ASSERT_EQ(series.rows.size(), 1u);
    EXPECT_EQ(series.rows[0].at("runs"), std::to_string(runs));
    EXPECT_EQ(series.rows[0].at("series_seed"), "s3");
}

// Runs each of the four parameterized tests on both experiments, eight tests in all.
INSTANTIATE_TEST_SUITE_P(BundledExperiments, TidyTables,
                         ::testing::Values(Experiment{"mature.exp", "mature", "3000"},
                                           Experiment{"dominanc.exp", "dom", "3000"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PositionCodes, DecodeToTheColumnAndRowOfTheirPlaceUpToTheLastColumn) {
    test::TempDir dir;
    const fs::path file = dir.path() / "position.001";
    // The width reaches the reader through this header text alone. Codes 5, 10 and 25 are
    // multiples of it, where a plain remainder would give column 0 instead of 5. The final 0 is no
    // place, so six codes give five positions.
    test::writeFile(file, "/Format of the File:\r\n/Its position (X,Y) is saved as an integer I = "
                          "(Y-1) * 5 + X, where 5 is the width of the nest\r\n"
                          "50;1;5;6;10;25;0\r\n");
    std::vector<std::pair<int, int>> places;
    DataFileError error;
    ASSERT_TRUE(readPositionFile(
        file, [&](const AgentPosition& p) { places.emplace_back(p.x, p.y); }, error))
        << error.message();
    EXPECT_EQ(places, (std::vector<std::pair<int, int>>{{1, 1}, {5, 1}, {1, 2}, {5, 2}, {5, 5}}));
}

TEST(DaysText, IsTheExactDecimalDayOfACycle) {
    // One cycle is 1/12500 = 0.00008 of a day, so five decimals are enough for any cycle. The text
    // has neither trailing zeros nor an exponent: 18750 cycles are "1.5".
    const std::pair<long, const char*> cases[] = {{0, "0"},     {1, "0.00008"}, {1000, "0.08"},
                                                  {12500, "1"}, {18750, "1.5"}, {1250000, "100"}};
    for (const auto& [cycles, text] : cases)
        EXPECT_EQ(daysText(cycles), text) << cycles;
}

} // namespace
} // namespace volmi::batch
