// Division-of-labour indices from worker x task counts, and the reading of
// task-frequency records.
#include "batch/tables/labour_division.h"
#include "foundations/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace volmi::batch {
namespace {

// Checks the division-of-labour indices on small count tables whose results can be worked out by
// hand, then the ways such tables are made. This helper turns rows of counts into a LabourCounts,
// with run 1 and workers numbered from 1, which labourIndices reduces to the indices. Workers are
// keyed by run and number together, which is what lets pool join several runs without merging
// their ants. The last tests drop the idle task and read counts from record files written to a
// temporary folder.
LabourCounts counts(std::vector<std::vector<double>> rows) {
    LabourCounts c;
    c.tasks = {"eat", "moveLarva", "default"};
    int worker = 1;
    for (auto& row : rows) c.workers[{1, worker++}] = row;
    return c;
}

TEST(LabourIndices, RangeFromGeneralistsToSpecialists) {
    struct Case {
        const char* what;
        std::vector<std::vector<double>> rows;
        // dol divides the mutual information of workers and tasks by the entropy of the tasks,
        // dolWorkers by that of the workers.
        double dol, dolWorkers;
    };
    const Case cases[] = {
        {"each worker at one task of its own", {{10, 0, 0}, {0, 10, 0}, {0, 0, 10}}, 1, 1},
        {"every worker shares its time alike", {{4, 4, 2}, {4, 4, 2}}, 0, 0},
        // Two workers at one task, one at the other: H_t = ln 3 - 2/3 ln 2.
        {"two specialists of one task", {{5, 0, 0}, {5, 0, 0}, {0, 5, 0}},
         1, (std::log(3.0) - 2.0 / 3 * std::log(2.0)) / std::log(3.0)},
    };
    for (const Case& c : cases) {
        LabourIndices indices = labourIndices(counts(c.rows));
        EXPECT_NEAR(indices.dol, c.dol, 1e-9) << c.what;
        EXPECT_NEAR(indices.dolWorkers, c.dolWorkers, 1e-9) << c.what;
        // I / sqrt(Hw Ht) is the geometric mean of the other two indices, so it needs no expected
        // value of its own.
        EXPECT_NEAR(indices.dolBoth, std::sqrt(c.dol * c.dolWorkers), 1e-9) << c.what;
    }
}

TEST(LabourIndices, CountWorkersByTheirMostFrequentTaskAndSkipIdleOnes) {
    // The third worker has 3 counts at each of two tasks, and the tie goes to eat, the earlier
    // one. The fourth has no counts and is left out, giving 3 workers. A task without specialists
    // has no entry in the map, not a 0.
    LabourIndices indices = labourIndices(counts({{9, 1, 0}, {0, 2, 7}, {3, 3, 1}, {0, 0, 0}}));
    EXPECT_EQ(indices.workers, 3);
    EXPECT_EQ(indices.specialists, (std::map<std::string, int>{{"eat", 2}, {"default", 1}}));
}

TEST(LabourReport, PrintsADashForAnIndexWhoseEntropyIsZero) {
    struct Case {
        const char* what;
        std::vector<std::vector<double>> rows;
        const char* printed;
    };
    // With all workers at one task, Ht is 0 and a division by it has no value, hence the dashes;
    // Hw is above 0 with two active workers, so I/Hw is a true 0.000. Without counts both
    // entropies are 0.
    const Case cases[] = {
        {"no counts at all", {}, "DOL I/Ht -, I/Hw -, I/sqrt(Hw Ht) -"},
        {"all workers at one task",
         {{6, 0, 0}, {3, 0, 0}},
         "DOL I/Ht -, I/Hw 0.000, I/sqrt(Hw Ht) -"},
        {"one specialist of each task",
         {{10, 0, 0}, {0, 10, 0}},
         "DOL I/Ht 1.000, I/Hw 1.000, I/sqrt(Hw Ht) 1.000"},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        printLabour(out, "run 1", labourIndices(counts(c.rows)));
        EXPECT_NE(out.str().find(c.printed), std::string::npos) << c.what << ": " << out.str();
    }
}

TEST(PooledRuns, KeepTheWorkersOfEachRunApartWhateverTheirIndices) {
    // Under keys offset by 1000 per run, worker 1001 of run 1 and worker 1 of
    // run 2 were one worker.
    LabourCounts first, second, series;
    first.tasks = second.tasks = {"eat", "moveLarva"};
    first.workers[{1, 1001}] = {10, 0};
    second.workers[{2, 1}] = {0, 10};
    pool(series, first);
    pool(series, second);
    const LabourIndices pooled = labourIndices(series);
    EXPECT_EQ(pooled.workers, 2);
    EXPECT_NEAR(pooled.dol, 1, 1e-9);
    test::TempDir dir;
    const auto file = dir.path() / "taskfreq.001";
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before it is read. Binary mode keeps the CR LF line ends as written.
    std::ofstream(file, std::ios::binary)
        << "\r\nPERIOD FROM 0 TO 100\r\nTASKS;ant1;ant1001\r\neat;5;0\r\nmoveLarva;0;5\r\n";
    LabourCounts fromFiles;
    // The same file read as run 1 and as run 2 must give 2 + 2 workers, since only the run in the
    // key tells them apart.
    for (int run : {1, 2})
        pool(fromFiles, *readTaskFrequencies(file, 0, run));
    EXPECT_EQ(labourIndices(fromFiles).workers, 4);
}

TEST(IdleTask, IsLeftOutOfTheCountsWithoutIt) {
    const LabourCounts busy = withoutTask(counts({{9, 1, 5}, {0, 2, 7}}), idleTask);
    // The task's name and its column go together: {0, 2, 7} becomes {0, 2}, with the counts still
    // lined up with the tasks.
    EXPECT_EQ(busy.tasks, (std::vector<std::string>{"eat", "moveLarva"}));
    EXPECT_EQ(busy.workers.at({1, 2}), (std::vector<double>{0, 2}));
    EXPECT_NEAR(labourIndices(busy).dol, labourIndices(counts({{9, 1}, {0, 2}})).dol, 1e-12);
}

TEST(TaskFrequencyRecords, AreSummedFromTheFirstPeriodKept) {
    test::TempDir dir;
    const auto file = dir.path() / "taskfreq.001";
    std::ofstream(file, std::ios::binary)
        << "/Experiment:t, x\r\n/Format of the File:\r\n"
           "\r\nPERIOD FROM 0 TO 100\r\nTASKS;ant1;queen2;dead3\r\neat;5;1;0\r\nmoveLarva;0;0;0\r\n"
           "\r\nPERIOD FROM 100 TO 200\r\nTASKS;ant1;queen2;dead3\r\neat;2;4;0\r\nmoveLarva;7;0;0\r\n"
           "\r\nPERIOD FROM 200 TO 300\r\nTASKS;ant1;queen2;ant3\r\neat;1;4;6\r\nmoveLarva;0;0;1\r\n";
    // Only periods starting at 100 or later count: ant1 eats 2 + 1 = 3 times, where the first
    // period would have made it 8. No run is given, so the workers are keyed under run 0.
    auto read = readTaskFrequencies(file, 100);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->tasks, (std::vector<std::string>{"eat", "moveLarva"}));
    EXPECT_EQ(read->workers.at({0, 1}), (std::vector<double>{3, 7}));
    // The third column is dead3 in the earlier periods and ant3 in the last, so a column's worker
    // has to be taken from the header of its own period.
    EXPECT_EQ(read->workers.at({0, 3}), (std::vector<double>{6, 1}));
    EXPECT_EQ(read->workers.count({0, 2}), 0u); // queens are not workers
    EXPECT_FALSE(readTaskFrequencies(dir.path() / "missing", 0));
}

} // namespace
} // namespace volmi::batch
