// The estimate that the settings window shows before a run, against what a
// run of the bundled default colony really writes over one simulated day.
#include "experiments/manager/recording_estimate.h"

#include "batch/batch_tool.h"

#include <gtest/gtest.h>

namespace volmi::batch::testing {
namespace {

TEST(RecordingEstimate, ComesWithinAFifthOfWhatADayOfTheDefaultColonyWrites) {
    ProgramDir dir;
    const fs::path seed = dir.experiment("default") / "seed.exp";
    RunningTool tool(dir, {"run", seed.string(), "--runs", "1", "--duration", "12500", "--seed",
                           "3", "--quiet", "--record",
                           "demography=100,position=50,currtask=50,taskfreq=2500"});
    ASSERT_EQ(tool.wait().status, 0);
    const char* files[] = {"demograp.001", "position.001", "currTask.001", "taskfreq.001"};
    double written = 0;
    for (const char* file : files)
        written += static_cast<double>(fs::file_size(dir.experiment("default") / file));

    RecordingChoice choice;
    choice.frequencies = {0, 0, 100, 50, 50, 2500, 0};
    choice.duration = 12500;
    choice.movingAgents = 41; // the seed's queen and 40 workers
    choice.queens = 1;
    const RecordingEstimate estimate = estimateRecording(choice);
    EXPECT_NEAR(estimate.bytesPerRun, written, written / 5);
    EXPECT_DOUBLE_EQ(estimate.bytesPerDay, estimate.bytesPerRun);
}

TEST(RecordingEstimate, SizesAreWrittenInTheirUnit) {
    EXPECT_EQ(sizeText(512), "512 bytes");
    EXPECT_EQ(sizeText(1234), "1.2 kB");
    EXPECT_EQ(sizeText(577e6), "577 MB");
    EXPECT_EQ(sizeText(3.4e9), "3.4 GB");
}

} // namespace
} // namespace volmi::batch::testing
