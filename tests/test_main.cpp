#include "foundations/trace.h"
#include "kernel/tasks/stimulus.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

// Every test program starts as the program does: a fresh trace in the
// working directory and the default stimulus. The working directory is one
// of the process's own, so that tests run in parallel never share a trace.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const std::filesystem::path own =
        std::filesystem::temp_directory_path() / ("volmi-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(own);
    std::filesystem::current_path(own);
    volmi::startTrace(".");
    volmi::initDefaultStimulus();
    const int result = RUN_ALL_TESTS();
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::error_code ignored;
    std::filesystem::remove_all(own, ignored);
    return result;
}
